// Pictures of the range dialog, the saved-selection picker and the selection template window
// on the 4096-draw history, for looking at their layout on a real screen (see
// support/screenshots.h): tests/test_selection --gtest_filter='SelectionScreenshot*'
#include <QListWidget>

#include "selection/saved_selections.h"
#include "selection/selection_template.h"
#include "selection_fixture.h"
#include "support/screenshots.h"

namespace {

class SelectionScreenshot : public SelectionTest {
  protected:
    void SetUp() override {
        SKIP_UNLESS_SCREENSHOTS();
        SelectionTest::SetUp();
        store4096();
    }
};

TEST_F(SelectionScreenshot, RangeDialogPickerAndTemplateWindow) {
    saveScreenshot(frmXhfw::loaded(), "frmxhfw.png");

    pick(1, {7, 2, 5});
    pick(2, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    saveSelection(*g.dbSave, timestampedName(QStringLiteral("选号保存于"),
                                             QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9))));
    pick(3, {4, 8});
    saveSelection(*g.dbSave, QStringLiteral("常用"));
    saveScreenshot(frmnmFind::loaded(), "frmnmfind.png");

    for (const auto& [cmd, nmb] : std::vector<std::pair<int, int>>{{0, 2}, {2, 6}, {4, 1}, {9, 3}})
        appendStep(*g.dbFilnum, cmd, nmb);
    frmSltnum* window = frmSltnum::showWindow();
    ASSERT_NE(window, nullptr);
    window->findChild<QListWidget*>("List1")->setCurrentRow(2);
    saveScreenshot(*window, "frmsltnum.png");
}

}  // namespace
