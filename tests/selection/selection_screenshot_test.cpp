// Pictures of the range dialog, the saved-selection picker and the selection template window
// on the 4096-draw history, for looking at their layout on a real screen: runs only when
// LOTTO3D_SCREENSHOT_DIR names a folder, e.g. with LOTTO3D_SCREENSHOT_DIR=/tmp/shots
// QT_QPA_PLATFORM=xcb under xvfb-run -a -s "-screen 0 1920x1080x24"
// tests/test_selection --gtest_filter='SelectionScreenshot*'
#include <QDir>
#include <QListWidget>
#include <QTest>

#include "selection/saved_selections.h"
#include "selection/selection_template.h"
#include "selection_fixture.h"

namespace {

class SelectionScreenshot : public SelectionTest {
  protected:
    void SetUp() override {
        folder = qEnvironmentVariable("LOTTO3D_SCREENSHOT_DIR");
        if (folder.isEmpty()) GTEST_SKIP() << "LOTTO3D_SCREENSHOT_DIR not set";
        SelectionTest::SetUp();
        QDir().mkpath(folder);
        store4096();
    }
    void save(QWidget& window, const char* name) {
        window.show();
        QTest::qWait(300);
        EXPECT_TRUE(window.grab().save(QDir(folder).filePath(QString::fromUtf8(name))));
    }

    QString folder;
};

TEST_F(SelectionScreenshot, RangeDialogPickerAndTemplateWindow) {
    save(frmXhfw::loaded(), "frmxhfw.png");

    pick(1, {7, 2, 5});
    pick(2, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    saveSelection(*g.dbSave, timestampedName(QStringLiteral("选号保存于"),
                                             QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9))));
    pick(3, {4, 8});
    saveSelection(*g.dbSave, QStringLiteral("常用"));
    save(frmnmFind::loaded(), "frmnmfind.png");

    for (const auto& [cmd, nmb] : std::vector<std::pair<int, int>>{{0, 2}, {2, 6}, {4, 1}, {9, 3}})
        appendStep(*g.dbFilnum, cmd, nmb);
    frmSltnum* window = frmSltnum::showWindow();
    ASSERT_NE(window, nullptr);
    window->findChild<QListWidget*>("List1")->setCurrentRow(2);
    save(*window, "frmsltnum.png");
}

}  // namespace
