// The Qt dialogs of the dialog service as the user meets them: real widgets, with Qt's own
// texts and formats in Chinese as the application is created in the program and the tests.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QFontDialog>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QWindow>
#include <algorithm>
#include <clocale>
#include <functional>
#include <map>
#include <optional>

#include "desktop/file_dialog_list.h"
#include "desktop/geometry.h"
#include "desktop/qt_boxes.h"
#include "desktop/qt_translation.h"
#include "desktop/ui_service.h"
#include "storage/shown_name.h"
#include "support/when_shown.h"

namespace {

QStringList buttonTexts(const QWidget& dialog) {
    QStringList texts;
    for (const QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->isVisible()) texts << button->text();
    texts.sort();
    return texts;
}

QStringList labelTexts(const QWidget& dialog) {
    QStringList texts;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        if (label->isVisible() && !label->text().isEmpty()) texts << label->text();
    return texts;
}

class QtDialogs : public ::testing::Test {
  protected:
    // In each test, so that a translation that cannot be read fails every one of them.
    void SetUp() override {
        ASSERT_TRUE(loadQtChineseTranslation())
            << "Qt's Chinese translation is missing: install the Debian package "
               "qt6-translations-l10n (scripts/install-deps does)";
    }
};

TEST_F(QtDialogs, MessageAndInputBoxesHaveChineseButtons) {
    QStringList okCancel, yesNo, input;
    whenShown<QMessageBox>([&](QMessageBox& box) {
        okCancel = buttonTexts(box);
        box.reject();
    });
    EXPECT_EQ(ui().message("文字", "标题", MsgIcon::None, MsgButtons::OkCancel), MsgResult::Cancel);
    whenShown<QMessageBox>([&](QMessageBox& box) {
        yesNo = buttonTexts(box);
        box.button(QMessageBox::Yes)->click();
    });
    EXPECT_EQ(ui().message("文字", "标题", MsgIcon::Question, MsgButtons::YesNo), MsgResult::Yes);
    whenShown<QInputDialog>([&](QInputDialog& box) {
        input = buttonTexts(box);
        box.setTextValue("答");
        box.accept();
    });
    EXPECT_EQ(ui().input("问", "标题", "默认"), "答");

    EXPECT_EQ(okCancel, QStringList({"取消", "确定"}));
    EXPECT_EQ(yesNo, QStringList({"否(&N)", "是(&Y)"}));
    EXPECT_EQ(input, QStringList({"取消", "确定"}));
}

// A box the program's end closes was not answered: what it tells stays to be told at the next
// start. The program ends while the box is up by a quit (closing the main window), a quit event
// as the session manager sends at a logout, or an exit; a box shown after that returns at once,
// unanswered too. A box the user closes, with its button or Escape, is answered.
TEST_F(QtDialogs, ABoxTheProgramsEndClosesIsUnanswered) {
    const struct {
        const char* name;
        std::function<void(QMessageBox&)> close;
        MsgResult answer;
    } cases[] = {
        {"OK", [](QMessageBox& box) { box.button(QMessageBox::Ok)->click(); }, MsgResult::Ok},
        {"Escape", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }, MsgResult::Ok},
        {"the application quits", [](QMessageBox&) { QCoreApplication::quit(); },
         MsgResult::Unanswered},
        {"the session ends",
         [](QMessageBox&) {
             QEvent quit(QEvent::Quit);
             QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
         },
         MsgResult::Unanswered},
        {"the application exits", [](QMessageBox&) { QCoreApplication::exit(1); },
         MsgResult::Unanswered},
    };
    for (const auto& [name, close, answer] : cases) {
        SCOPED_TRACE(name);
        const bool ending = answer == MsgResult::Unanswered;
        std::optional<MsgResult> first, after;
        whenShown<QMessageBox>(close);
        QTimer::singleShot(0, [&] {
            first = ui().message("历史号码已另存", QString(), MsgIcon::Warning, MsgButtons::Ok);
            if (ending) after = ui().message("还有一个提示", QString(), MsgIcon::Warning);
            QCoreApplication::exit(0);
        });
        QApplication::exec();
        EXPECT_EQ(first, answer);
        if (ending) {
            EXPECT_EQ(after, MsgResult::Unanswered);
        }
    }
}

// A long default answer is shown whole: its first character at the box's left edge and its
// end inside the box.
TEST_F(QtDialogs, InputBoxIsAsWideAsItsDefaultAnswer) {
    const QString answer = "过滤设置保存于26-12-12日15.19.14秒过滤设置保存于26-12-12日15.19.14秒";
    for (const QString& text : {answer.left(29), answer}) {
        int atLeft = -1, atRight = -1;
        whenShown<QInputDialog>([&](QInputDialog& box) {
            QLineEdit& edit = *box.findChild<QLineEdit*>();
            const QRect inside = edit.contentsRect();
            atLeft = edit.cursorPositionAt(QPoint(inside.left() + 1, inside.center().y()));
            atRight = edit.cursorPositionAt(QPoint(inside.right() - 1, inside.center().y()));
            box.reject();
        });
        ui().input("请输入名字：", "保存", text);
        EXPECT_EQ(atLeft, 0) << text.size();
        EXPECT_EQ(atRight, text.size()) << text.size();
    }
}

// On a work area smaller than the screen Qt sizes a box for, the box stays whole inside it,
// buttons included, and its text shows every line: a prompt breaks into lines, and a path,
// which has no place to break a line, breaks anywhere, marked or not.
TEST_F(QtDialogs, BoxesStayWholeInsideASmallWorkArea) {
    const QRect area(0, 0, 640, 480);
    setWorkAreaOverride(area);
    const QString path = "/home/" + QString(150, 'x') + "/filnum.mdb";
    const QString prompt =
        QString("请输入过滤检索历史号码的期数，所填数字表示最近前若干期。").repeated(4);
    std::unique_ptr<QDialog> boxes[] = {
        makeMessageBox("无法写入文件：" + path, "导出", MsgIcon::Warning, MsgButtons::OkCancel,
                       nullptr),
        makeMessageBox("无法写入文件：" + shownPath(path), "导出", MsgIcon::Warning,
                       MsgButtons::OkCancel, nullptr),
        makeInputBox(prompt, "历史过滤", path, nullptr)};
    for (const std::unique_ptr<QDialog>& box : boxes) {
        SCOPED_TRACE(box->objectName().toStdString());
        box->show();
        QTest::qWait(20);
        EXPECT_TRUE(area.contains(box->frameGeometry())) << box->width() << "x" << box->height();
        for (const QAbstractButton* button : box->findChildren<QAbstractButton*>())
            EXPECT_TRUE(area.contains(QRect(button->mapToGlobal(QPoint()), button->size())))
                << button->text().toStdString();
        const QLabel& text = *box->findChildren<QLabel*>().constLast();
        EXPECT_LE(text.heightForWidth(text.width()), text.height());
        EXPECT_TRUE(box->rect().contains(text.geometry())) << text.width();
        EXPECT_GE(text.width(), text.minimumWidth());
    }
    setWorkAreaOverride(std::nullopt);
}

// Every box the service shows stands centred over the window it was opened from, as far as
// the opener's work area allows: a box wider than the room beside its opener stands flush
// with the area's edge, never past it. Qt centres a box at the size it first gives it, which
// the service then grows to the box's lines.
TEST_F(QtDialogs, BoxStandsCentredOverItsOpener) {
    const QRect area(0, 0, 1920, 1080);
    setWorkAreaOverride(area);
    const QString longHome = "/home/" + QString("数据分析员").repeated(24) +
                             "/.local/share/lotto3d/数字历史号码/新用户1 3D号码.TXT";
    const QString notice = "较新的历史号码曾于读取历史时从 " + shownPath(longHome) +
                           " 读入，这个文本已不在或已改动，未能读回；如仍保存着，请用“读取历史”"
                           "再次读入。";
    const std::pair<const char*, std::function<void()>> calls[] = {
        {"long notice", [&] { ui().message(notice, "历史号码", MsgIcon::Warning); }},
        {"short notice", [] { ui().message("已保存。"); }},
        {"input", [] { ui().input("请输入名字：", "保存", "新用户1"); }},
    };
    const std::pair<const char*, QRect> openers[] = {
        {"in the middle", QRect(660, 340, 600, 400)},
        {"at the right edge", QRect(1500, 700, 420, 300)},
        {"at the top left", QRect(0, 0, 300, 200)},
    };
    for (const auto& [where, placed] : openers) {
        QWidget opener;
        opener.setWindowTitle("打开者");
        opener.setGeometry(placed);
        opener.show();
        opener.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&opener));
        for (const auto& [what, call] : calls) {
            SCOPED_TRACE(std::string(what) + ", opener " + where);
            QRect box;
            whenShown<QDialog>([&](QDialog& dialog) {
                QTest::qWait(20);  // any later layout of the box
                box = dialog.frameGeometry();
                dialog.reject();
            });
            call();
            QRect centred(QPoint(), box.size());
            centred.moveCenter(opener.frameGeometry().center());
            centred.moveLeft(
                std::clamp(centred.left(), area.left(), area.right() + 1 - box.width()));
            centred.moveTop(
                std::clamp(centred.top(), area.top(), area.bottom() + 1 - box.height()));
            EXPECT_TRUE(area.contains(box))
                << box.x() << "," << box.y() << " " << box.width() << "x" << box.height();
            EXPECT_LE((box.topLeft() - centred.topLeft()).manhattanLength(), 1)
                << "at " << box.x() << "," << box.y() << ", centred " << centred.x() << ","
                << centred.y() << " (" << box.width() << "x" << box.height() << ")";
        }
    }
    setWorkAreaOverride(std::nullopt);
}

// A window manager frames a box a while after it is shown. Meanwhile the box's frame may read
// a pixel at its corner or stand where the box is without being around it yet, a late report
// may give the box back the size it was made with, and the box lays itself out again: through
// all of that it keeps the size and the place it was shown at, centred over its opener and
// inside the work area, as the window manager left it at 1024x768.
TEST_F(QtDialogs, BoxKeepsItsPlaceWhileTheWindowManagerFramesIt) {
    const QRect area(0, 0, 1024, 768);
    setWorkAreaOverride(area);
    QWidget opener;
    opener.setWindowTitle("打开者");
    opener.setGeometry(area.marginsRemoved(QMargins(2, 20, 2, 2)));
    opener.show();
    opener.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&opener));
    const std::pair<const char*, std::function<void()>> calls[] = {
        {"read question",
         [] {
             ui().message(
                 QString("确实要读入追加历史号码吗？读入后将追加到原来的历史号后面！").repeated(3),
                 "读入历史", MsgIcon::Question, MsgButtons::OkCancel);
         }},
        {"input", [] { ui().input("请输入名字：", "保存", "新用户1"); }},
    };
    const std::pair<const char*, std::function<QRect(const QRect&)>> frames[] = {
        {"a pixel at its corner",
         [](const QRect& box) { return QRect(box.topLeft(), QSize(1, 1)); }},
        {"not yet around it",
         [](const QRect& box) { return QRect(box.topLeft(), box.size() + QSize(2, 21)); }},
    };
    for (const auto& [what, call] : calls) {
        for (const auto& [framing, frame] : frames) {
            SCOPED_TRACE(std::string(what) + ", its frame " + framing);
            QRect shown, framed, kept;
            whenShown<QDialog>([&](QDialog& dialog) {
                shown = dialog.geometry();
                setFrameOverride([&, frame = frame](const QWidget& window) {
                    return &window == &dialog ? frame(window.geometry()) : window.frameGeometry();
                });
                dialog.windowHandle()->resize(100, 30);
                QCoreApplication::postEvent(&dialog, new QEvent(QEvent::LayoutRequest));
                QTest::qWait(20);
                framed = dialog.geometry();
                setFrameOverride({});
                QCoreApplication::postEvent(&dialog, new QEvent(QEvent::LayoutRequest));
                QTest::qWait(20);
                kept = dialog.frameGeometry();
                dialog.reject();
            });
            call();
            QRect centred = shown.marginsAdded(frameMargins(opener));
            centred.moveCenter(opener.frameGeometry().center());
            EXPECT_LE((shown.marginsAdded(frameMargins(opener)).topLeft() - centred.topLeft())
                          .manhattanLength(),
                      1)
                << "shown at " << shown.x() << "," << shown.y();
            EXPECT_EQ(framed, shown) << framed.x() << "," << framed.y() << " " << framed.width()
                                     << "x" << framed.height();
            EXPECT_TRUE(area.contains(kept))
                << kept.x() << "," << kept.y() << " " << kept.width() << "x" << kept.height();
        }
    }
    setWorkAreaOverride(std::nullopt);
}

TEST_F(QtDialogs, FileFontAndPrintDialogsSpeakChinese) {
    QTemporaryDir dir;
    QStringList labels, buttons;
    QString fontTitle;
    whenShown<QFileDialog>([&](QFileDialog& dialog) {
        labels = labelTexts(dialog);
        buttons = buttonTexts(dialog);
        dialog.reject();
    });
    EXPECT_EQ(ui().openFile(QString(), dir.path(), "文本文件 (*.txt)"), QString());
    whenShown<QFontDialog>([&](QFontDialog& dialog) {
        fontTitle = dialog.windowTitle();
        dialog.reject();
    });
    EXPECT_EQ(ui().chooseFont(QFont()), std::nullopt);
    QString printTitle;
    whenShown<QPrintDialog>([&](QPrintDialog& dialog) {
        printTitle = dialog.windowTitle();
        dialog.reject();
    });
    QPrinter printer;
    EXPECT_FALSE(ui().choosePrinter(printer));

    EXPECT_EQ(labels, QStringList({"查找范围：", "文件名称(&N)：", "文件类型："}));
    EXPECT_EQ(buttons, QStringList({"取消", "打开(&O)"}));
    EXPECT_EQ(fontTitle, "选择字体");
    EXPECT_EQ(printTitle, "打印");
}

// The file dialog's list on a system without a Chinese locale (the tests' main starts every
// test program so): type names and dates as Chinese (China) gives them, sizes in Chinese
// units whatever their size, none cut.
TEST_F(QtDialogs, FileDialogListsInChineseWithNothingCut) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("历史"));
    for (const auto& [name, size] : {std::pair("短.txt", 50), std::pair("长.txt", 5000)}) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(size, 'x'));
    }
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    const auto dateOf = [&](const char* name) {
        return chinese.toString(QFileInfo(dir.filePath(name)).lastModified(), QLocale::ShortFormat);
    };
    std::map<QString, QStringList> rows;  // name: size, type, date
    QStringList cut;
    whenShown<QFileDialog>([&](QFileDialog& dialog) {
        auto* list = dialog.findChild<QTreeView*>("treeView");
        const QAbstractItemModel& model = *list->model();
        EXPECT_TRUE(QTest::qWaitFor([&] { return model.rowCount(list->rootIndex()) == 3; }, 5000));
        QApplication::processEvents();
        const QHeaderView& header = *list->header();
        const QAbstractItemView& view = *list;  // the width each column's texts need
        for (int row = 0; row < model.rowCount(list->rootIndex()); ++row) {
            const auto text = [&](int column) {
                return model.index(row, column, list->rootIndex()).data().toString();
            };
            rows[text(0)] = {text(1), text(2), text(3)};
        }
        for (int column = 0; column < header.count(); ++column) {
            const int right = header.sectionViewportPosition(column) + header.sectionSize(column);
            if (header.sectionSize(column) < view.sizeHintForColumn(column) ||
                right > list->viewport()->width())
                cut << model.headerData(column, Qt::Horizontal).toString();
        }
        dialog.reject();
    });
    ui().openFile(QString(), dir.path(), "所有文件 (*)");

    EXPECT_EQ(rows["历史"], QStringList({"", "文件夹", dateOf("历史")}));
    EXPECT_EQ(rows["短.txt"], QStringList({"50 字节", "纯文本文档", dateOf("短.txt")}));
    EXPECT_EQ(rows["长.txt"], QStringList({"4.88 千字节", "纯文本文档", dateOf("长.txt")}));
    EXPECT_TRUE(cut.isEmpty()) << cut.join(", ").toStdString();
}

// At 1024x768 the reads' file dialog shows whole the names of a long-named user's kept files,
// backups and replaced copies, in a history folder and in the folder of the replaced copies,
// and stays inside the work area: the words a player looks for ("保留", "替换") stand in the
// middle of those names.
TEST_F(QtDialogs, FileDialogShowsLongNamesWholeAt1024x768) {
    const QRect area(0, 0, 1024, 768);
    setWorkAreaOverride(area);
    QWidget opener;
    opener.setGeometry(area.marginsRemoved(QMargins(2, 20, 2, 2)));
    opener.show();
    opener.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&opener));
    QTemporaryDir dir;
    const QString user = "王 小明的 三位数 号码";
    const std::pair<const char*, QStringList> folders[] = {
        {"数字历史号码",
         {user + " 3D号码.TXT", user + " 保留 20240101-154722.TXT",
          user + " 保留 20240101-154722-2.TXT", user + " 2024-03-07日前 3D号码 2.TXT",
          user + " 3D号码.TXT By " + user + ".TXT"}},
        {"已替换", {user + " 替换 20240101-154722.TXT", user + " 替换 20240101-154722 第12份.TXT"}},
    };
    for (const auto& [folder, names] : folders) {
        SCOPED_TRACE(folder);
        const QString path = dir.filePath(folder);
        ASSERT_TRUE(QDir().mkpath(path));
        for (const QString& name : names) {
            QFile file(QDir(path).filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("2004001 123\r\n");
        }
        QStringList cut;
        QRect placed;
        whenShown<QFileDialog>([&](QFileDialog& dialog) {
            auto* list = dialog.findChild<QTreeView*>("treeView");
            const QAbstractItemModel& model = *list->model();
            const QAbstractItemView& view = *list;
            // The texts of the list a user cannot read whole: narrower than they need, or
            // running out of the list.
            const auto cutTexts = [&] {
                QStringList texts;
                for (int row = 0; row < model.rowCount(list->rootIndex()); ++row)
                    for (int column = 0; column < model.columnCount(list->rootIndex()); ++column) {
                        const QModelIndex index = model.index(row, column, list->rootIndex());
                        const QRect cell = view.visualRect(index);
                        if (cell.width() < view.sizeHintForIndex(index).width() ||
                            cell.right() >= list->viewport()->width())
                            texts << index.data().toString();
                    }
                return texts;
            };
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    return model.rowCount(list->rootIndex()) == names.size() &&
                           cutTexts().isEmpty();
                },
                5000));
            cut = cutTexts();
            placed = dialog.frameGeometry();
            dialog.reject();
        });
        ui().openFile(QString(), path, "Text(*.txt)");
        EXPECT_TRUE(cut.isEmpty()) << cut.join(", ").toStdString();
        EXPECT_TRUE(area.contains(placed))
            << placed.x() << "," << placed.y() << " " << placed.width() << "x" << placed.height();
    }
    setWorkAreaOverride(std::nullopt);
}

// Sizes keep one language from a byte to the largest: Qt's Chinese locale itself would give
// "KiB", "MiB" beside "字节".
TEST(ChineseDataSize, EveryUnitIsChinese) {
    const std::pair<qint64, const char*> sizes[] = {
        {0, "0 字节"},
        {1023, "1,023 字节"},
        {1024, "1.00 千字节"},
        {53248, "52.00 千字节"},
        {5000000, "4.77 兆字节"},
        {qint64(3) << 30, "3.00 吉字节"},
        {qint64(5) << 40, "5.00 太字节"},
    };
    for (const auto& [bytes, shown] : sizes) EXPECT_EQ(chineseDataSize(bytes), shown) << bytes;
}

// Qt formats in Chinese while the environment stays the user's, so the programs the desktop
// opener starts keep the user's language, and so does the C library.
TEST(ChineseApplication, LeavesTheUsersEnvironmentAsItWas) {
    EXPECT_EQ(QLocale::system().name(), "zh_CN");
    EXPECT_EQ(QLocale().name(), "zh_CN");
    EXPECT_EQ(qgetenv("LANG"), "C.UTF-8");
    EXPECT_FALSE(qEnvironmentVariableIsSet("LC_ALL"));
    EXPECT_FALSE(qEnvironmentVariableIsSet("LANGUAGE"));
    EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C.UTF-8");
}

}  // namespace
