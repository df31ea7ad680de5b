// The Qt dialogs of the dialog service as the user meets them: real widgets, with Qt's own
// texts and formats in Chinese as the application is created in the program and the tests.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <clocale>
#include <functional>
#include <map>
#include <tuple>

#include "desktop/box_lines.h"
#include "desktop/file_dialog_list.h"
#include "desktop/geometry.h"
#include "desktop/qt_boxes.h"
#include "desktop/qt_translation.h"
#include "desktop/ui_service.h"
#include "storage/shown_name.h"

namespace {

// Runs `look` on the next modal dialog of type D once it is shown; `look` closes it.
template <class D>
void whenShown(std::function<void(D&)> look) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, look] {
        auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        look(*dialog);
    });
    timer->start();
}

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

// The lines a label shows its text in, as Qt lays them out at the label's width, and whether
// any of them is wider than the label, which would cut it.
struct ShownLines {
    QStringList lines;
    bool cut = false;
};
ShownLines shownLines(const QLabel& label) {
    ShownLines shown;
    const int width = label.contentsRect().width();
    for (const QString& paragraph : label.text().split('\n')) {
        QTextLayout layout(paragraph, label.font());
        QTextOption option;
        option.setWrapMode(label.wordWrap() ? QTextOption::WordWrap : QTextOption::ManualWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            shown.lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
            shown.cut = shown.cut || line.naturalTextWidth() > width;
        }
        layout.endLayout();
    }
    return shown;
}

// The names a text marks, as the user reads them.
QStringList markedNames(const QString& text) {
    QStringList names;
    static const QRegularExpression marked(QStringLiteral("\u2068([^\u2069]*)\u2069"));
    for (const QRegularExpressionMatch& match : marked.globalMatch(text))
        names << match.captured(1);
    return names;
}

bool holdsMark(const QString& text) {
    return text.contains(QChar(0x2068)) || text.contains(QChar(0x2069));
}

// A box's text breaks between words only, at spaces, between Chinese characters and after
// closing marks, never inside a path or a name its writer marked, wherever the name falls in
// the prose: a name that fits a line is never cut by a line's end, a name longer than a line
// gets a line of its own, and only one longer than the box can grow breaks, there alone. No
// mark reaches what the box shows.
TEST_F(QtDialogs, BoxTextBreaksBetweenWordsOnly) {
    setWorkAreaOverride(QRect(0, 0, 1024, 768));
    const QString folder = "/home/张三/.local/share/lotto3d/新用户1";
    const QString kept = "新用户1.mdb.20261213-091632.bak";
    const QString notice = "用户数据库 " + shownPath(folder + "/新用户1.mdb") +
                           " 已损坏，已另存为同一文件夹中的 " + shownName(kept) +
                           "，并以空白数据库替换。";
    const QString longPath = "/home/" + QString(150, 'x') + "/filnum.mdb";
    const QString longHome = "/home/" + QString("数据分析员").repeated(12) +
                             "/.local/share/lotto3d/数字历史号码/新用户1 3D号码.TXT";
    struct Case {
        QString name;
        bool input;  // an input box's prompt, else a message box's text
        QString text;
        QString ownLine = {};  // longer than the box can grow: begins a line of its own
        bool alone = false;    // its marked name is longer than a line: a line of its own
    };
    std::vector<Case> cases = {
        {"notice", false, notice},
        {"prompt", true, notice + "请输入新的名字："},
        {"long path", false, "无法写入文件：" + shownPath(longPath) + " 请检查磁盘。", longPath},
        {"long home folder", false, "无法读取历史号码文本 " + shownPath(longHome) + " 。",
         longHome},
        {"long home folder (prompt)", true, "历史号码文本 " + shownPath(longHome) + " 已存在。",
         longHome},
    };
    // Names that a guess at where a name ends used to break, each placed after more and more
    // prose so that some line ends where the name stands, with and without blanks around it.
    const QString longUser = QString("北京体彩排列三号码分析").repeated(2);
    const QString longerUser = QString("北京体彩排列三号码分析").repeated(4);
    const std::tuple<const char*, QString, bool> names[] = {
        {"path with Chinese",
         shownPath("/home/张三/.local/share/lotto3d/数字历史号码/新用户1 3D号码.TXT"), false},
        {"name with a blank", shownName("新用户1 3D号码.TXT"), false},
        {"database", shownName("新用户1.mdb"), false},
        {"kept copy", shownName(longUser + ".mdb.20261213-091632.bak"), false},
        {"kept copy longer than a line", shownName(longerUser + ".mdb.20261213-091632.bak"), true},
    };
    const QString prose =
        "程序在读取用户文件夹中的历史号码文本与数据库时发现了问题，请先检查这些文件";
    for (const auto& [what, name, alone] : names) {
        for (qsizetype before = 0; before <= 40; before += 3) {
            const QString text =
                prose.left(before) + (before % 2 ? " " : "") + name +
                (before % 2 ? " 已损坏" : "，已损坏") +
                "。请检查这个文件和它所在文件夹的写入权限，以及磁盘是否已满，然后再试。";
            const QString tag = QString("%1 after %2").arg(what).arg(before);
            cases.push_back({tag, false, text, {}, alone});
            if (before % 9 == 0) cases.push_back({tag + " (prompt)", true, text, {}, alone});
        }
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString title = shownName("新用户1") + "的数据库";
        const std::unique_ptr<QDialog> box =
            c.input ? std::unique_ptr<QDialog>(makeInputBox(c.text, title, "新用户2", nullptr))
                    : makeMessageBox(c.text, title, MsgIcon::Warning, MsgButtons::Ok, nullptr);
        box->show();
        QTest::qWait(5);
        const QLabel& label =
            c.input ? *box->findChild<QLabel*>() : *box->findChild<QLabel*>("qt_msgbox_label");
        const ShownLines shown = shownLines(label);
        const std::string seen = shown.lines.join(" | ").toStdString();
        EXPECT_FALSE(shown.cut) << seen;
        EXPECT_GT(shown.lines.size(), 1) << seen;
        EXPECT_FALSE(holdsMark(label.text())) << seen;
        EXPECT_FALSE(holdsMark(box->windowTitle()));
        if (auto* message = qobject_cast<QMessageBox*>(box.get())) {
            EXPECT_FALSE(holdsMark(message->text()));
        } else {
            EXPECT_FALSE(holdsMark(static_cast<QInputDialog&>(*box).labelText()));
        }
        // Nothing lost or doubled: the lines hold the text, spaces aside.
        const QString plain = withoutNameMarks(c.text);
        EXPECT_EQ(shown.lines.join("").remove(' ').toStdString(),
                  QString(plain).remove(' ').toStdString());
        if (!c.ownLine.isEmpty()) {
            const auto first =
                std::find_if(shown.lines.begin(), shown.lines.end(),
                             [&](const QString& line) { return line.startsWith("/"); });
            EXPECT_TRUE(first != shown.lines.end() &&
                        QStringList(first, shown.lines.end()).join("").startsWith(c.ownLine))
                << seen;
            // Its lines end right after a "/", inside a folder or file name only where that
            // name is wider than the box.
            const QFontMetricsF metrics(label.font());
            const QString path = QString(c.ownLine).remove(' ');
            qsizetype at = 0;
            for (auto line = first; line != shown.lines.end() && at < path.size(); ++line) {
                at += QString(*line).remove(' ').size();
                if (at >= path.size() || path[at - 1] == '/') continue;
                const qsizetype from = path.lastIndexOf('/', at - 1) + 1;
                const qsizetype to = path.indexOf('/', at);
                const QString name = path.mid(from, to < 0 ? -1 : to - from);
                EXPECT_GT(metrics.horizontalAdvance(name), label.contentsRect().width())
                    << "cut inside " << name.toStdString() << ": " << seen;
            }
            continue;
        }
        const QFontMetricsF metrics(label.font());
        for (const QString& name : markedNames(c.text)) {
            const auto whole =
                std::find_if(shown.lines.begin(), shown.lines.end(),
                             [&](const QString& line) { return line.contains(name); });
            EXPECT_NE(whole, shown.lines.end()) << name.toStdString() << " is cut: " << seen;
            if (whole == shown.lines.end() || !c.alone) continue;
            // Longer than any line of prose, it stands alone, a closing mark aside.
            qreal widestProse = 0;
            for (const QString& line : shown.lines)
                if (line != *whole)
                    widestProse = std::max(widestProse, metrics.horizontalAdvance(line));
            EXPECT_GT(metrics.horizontalAdvance(name), widestProse) << seen;
            EXPECT_LE(QString(*whole).remove(name).size(), 1) << seen;
        }
    }
    setWorkAreaOverride(std::nullopt);
}

// A path wider than the box breaks right after a "/", each line as full as the width allows,
// so no folder or file name is cut that fits a line; a name longer than a line is cut where
// its lines end. Nothing is lost, and no line holds a "/" alone.
TEST(BoxLines, LongPathBreaksAfterASeparator) {
    const QFontMetricsF metrics(QApplication::font());
    const auto width = [&](const QString& text) { return metrics.horizontalAdvance(text); };
    const QString home = "/home/" + QString("数据分析员").repeated(6) + "/";
    const QString folders = ".local/share/lotto3d/数字历史号码/";
    const QString file = "新用户1 3D号码.TXT";
    const QString path = home + folders + file;
    const QString longHome = "/home/" + QString("数据分析员").repeated(16) + "/";
    const QString longName =
        QString("北京体彩排列三号码分析").repeated(4) + ".mdb.20261213-091632.bak";
    const QString longFolder = "/home/" + QString(150, 'x') + "/filnum.mdb";
    const QString slashFirst = "/" + QString(60, 'y') + "/filnum.mdb";
    struct Case {
        const char* name;
        QString text;  // a marked name
        qreal widest;
        QStringList lines = {};     // when known exactly
        bool atSeparators = false;  // every line but the last ends with "/"
    };
    const Case cases[] = {
        {"path at the limit", path, width(path), {path}},
        {"path a pixel too long", path, width(path) - 1, {home + folders, file}},
        {"long home folder",
         longHome + folders + file,
         width(longHome + "."),
         {longHome, folders + file}},
        {"path over several lines",
         "/home/张三/" + folders + file,
         width("/home/张三/.local/share/lotto3d/数字"),
         {},
         true},
        {"name longer than a line", longName, width(longName) / 3},
        {"folder longer than a line", longFolder, width(QString(150, 'x')) / 2},
        {"only a leading / fits before a name", slashFirst, width(slashFirst.mid(1, 61))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList lines = boxLines(shownPath(c.text), metrics, c.widest, c.widest);
        const std::string seen = lines.join(" | ").toStdString();
        EXPECT_EQ(lines.join(""), c.text) << seen;
        if (!c.lines.isEmpty()) {
            EXPECT_TRUE(lines == c.lines) << seen;
        }
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString& line = lines[i];
            EXPECT_LE(width(line), c.widest) << seen;
            EXPECT_NE(line, "/") << seen;
            if (i + 1 == lines.size()) continue;
            const QString& next = lines[i + 1];
            if (c.atSeparators) {
                EXPECT_TRUE(line.endsWith('/')) << seen;
            }
            // As full as it may be: the next line's first name, or where none fits whole its
            // first character, would not fit after it.
            const qsizetype slash = next.indexOf('/');
            const QString nextPiece =
                line.endsWith('/') ? next.left(slash < 0 ? -1 : slash + 1) : next.left(1);
            EXPECT_GT(width(line + nextPiece), c.widest) << seen;
        }
    }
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
