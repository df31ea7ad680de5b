// How a box breaks its text into lines, as the user sees it in the box: where Unicode's rules
// allow, paths and names whole where they fit, a path longer than a line after a "/".
#include "desktop/box_lines.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTest>
#include <QTextLayout>
#include <algorithm>
#include <tuple>
#include <vector>

#include "desktop/geometry.h"
#include "desktop/qt_boxes.h"
#include "storage/shown_name.h"
#include "support/box_rules.h"

namespace {

bool holdsMark(const QString& text) {
    return text.contains(QChar(0x2068)) || text.contains(QChar(0x2069));
}

// A box's text breaks between words only, where Unicode's rules allow, never inside a path
// or a name its writer marked, wherever the name falls in the prose: a name that fits a line
// is never cut by a line's end, a name longer than a line gets a line of its own, and only
// one longer than the box can grow breaks, there alone. No mark reaches what the box shows.
TEST(BoxLines, BreakBetweenWordsOnly) {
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

// Notices as the program words them, each after more and more prose so that a line of the box
// ends at every place in them, in the boxes of a 1024x768 and a 1920x1080 work area. No line
// ends with an opening mark or begins with a closing one; no quotation (the command
// “读取历史”, the button '确认', whichever quotation marks hold them), issue in brackets or
// marked name that fits a line is broken, and a path wider than a line breaks only right after
// a "/".
TEST(BoxLines, NoticesBreakByUnicodesRules) {
    const QString historyText = "/home/张三/.local/share/lotto3d/数字历史号码/新用户1 3D号码.TXT";
    const QString longHome = "/home/" + QString("数据分析员").repeated(12) +
                             "/.local/share/lotto3d/数字历史号码/新用户1 3D号码.TXT";
    const QString kept = "新用户1 保留 20261213-091632.TXT";
    const QString notices[] = {
        "筛选数据库中的历史号码副本中有 12 期历史号码是现在的历史号码中没有的（共 4096 期），"
        "已另存为《新用户1 保留》；如需要，请用“读取历史”整体读取历史号码文本。",
        "历史号码文本中有 3 期历史号码是现在的历史号码中没有的，已另存为 " + shownName(kept) +
            "；如需要，请用“读取历史”整体读取历史号码文本 " + shownName(kept) + "。",
        "较新的历史号码曾于读取历史时从 " + shownPath(longHome) +
            " 读入，这个文本已不在或已改动，未能读回；如仍保存着，请用“读取历史”再次读入。",
        "您将修改该用户原来读取历史号码文件的时候所生成的默认历史号码文本，文件名为：“" +
            shownPath(historyText) + "”修改之后如果需要加载到软件里面请使用“读取历史”功能！",
        "确实要读入追加历史号码吗？读入时只需要检索历史号码文本中没有灌装如电脑的部分，已灌装期号"
        "之前部分将不读取，读取部分将追加到原来所输入/读入的历史号后面！点击'确认'读入,点击'取消'"
        "放弃该操作。确要读入请保证安装目录下存在历史号码的文本文件文件。",
        "如需要，请用「读取历史」整体读取历史号码文本，或用『追加读取』、\"读取历史\"或‘录入’"
        "读入其余各期，再点击'确定'。",
        "文件中有 6 期历史号码（第 2030095 期至第 2031000 期）没有读入，读取时只能读入前 4096 "
        "期，其后的 1 期（第 2030096 期）不会读入。",
    };
    const QString prose =
        "程序在读取用户文件夹中的历史号码文本与数据库时发现了问题（请先检查这些文件）：";
    for (const QRect& area : {QRect(0, 0, 1024, 768), QRect(0, 0, 1920, 1080)}) {
        setWorkAreaOverride(area);
        for (const QString& notice : notices) {
            for (qsizetype before = 0; before <= prose.size(); ++before) {
                const QString text = prose.left(before) + notice;
                SCOPED_TRACE(QString("%1x%2: %3")
                                 .arg(area.width())
                                 .arg(area.height())
                                 .arg(withoutNameMarks(text))
                                 .toStdString());
                EXPECT_EQ(boxRuleBreaches(text).join('\n').toStdString(), "");
            }
        }
    }
    setWorkAreaOverride(std::nullopt);
}

// A notice too long for the screen in lines of a readable width (a rebuild that kept several
// copies) takes the whole width of the box instead, and is shown whole.
TEST(BoxLines, ANoticeTooLongForTheScreenTakesItsWholeWidth) {
    const QString kept =
        shownPath("/home/张三/.local/share/lotto3d/3D历史号码/张三 保留 20261214-001259.TXT");
    QString notice;
    for (int n = 0; n < 12; ++n)
        notice +=
            "读取历史时读入的文本中有 2 期历史号码是现在的历史号码中没有的，已与现在的历史号码"
            "合在一起另存为 " +
            kept + "。请用“读取历史”整体读取这个文本，即可读回这 6 期历史号码。\n";
    setWorkAreaOverride(QRect(0, 0, 1024, 768));
    EXPECT_EQ(boxRuleBreaches(notice).join('\n').toStdString(), "");
    setWorkAreaOverride(std::nullopt);
}

// Prose with no place to break where its line ends: a quotation wider than a line breaks
// where its own prose may, a word wider than a line is cut where the line ends, yet not
// before a closing mark, and an indent stays with the first word. An apostrophe is no
// quotation mark: the prose after it breaks where its line ends.
TEST(BoxLines, ProseWiderThanALine) {
    const QFontMetricsF metrics(QApplication::font());
    const auto width = [&](const QString& text) { return metrics.horizontalAdvance(text); };
    const QString quoted = "“" + QString("历史号码").repeated(6) + "”";
    struct Case {
        const char* name;
        QString text;
        qreal width;
        QStringList lines = {};  // when known exactly
    };
    const Case cases[] = {
        {"quotation wider than a line", "请用" + quoted + "读取", width("请用“历史号码历史号码")},
        {"word before a full stop",
         QString(40, 'x') + "。",
         width(QString(20, 'x')),
         {QString(20, 'x'), QString(19, 'x'), "x。"}},
        {"indent", "    缩进的一行文字", width("    缩进的一行"), {"    缩进的一行", "文字"}},
        {"apostrophes in words",
         "历史号码 don't 确认历史 it's 读入",
         width("历史号码 don't 确认"),
         {"历史号码 don't 确认", "历史 it's 读入"}},
        {"a mark that nothing closes",
         "历史号码 '确认 历史号码历史号码",
         width("历史号码 '确认 历史号码"),
         {"历史号码 '确认 历史号码", "历史号码"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList lines = boxLines(c.text, metrics, c.width, c.width);
        const std::string seen = lines.join(" | ").toStdString();
        EXPECT_EQ(lines.join(""), c.text) << seen;
        EXPECT_GT(lines.size(), 1) << seen;
        if (!c.lines.isEmpty()) {
            EXPECT_TRUE(lines == c.lines) << seen;
        }
        for (const QString& line : lines) {
            EXPECT_LE(width(line), c.width) << seen;
            EXPECT_FALSE(kOpeningMarks.contains(line.back())) << seen;
            EXPECT_FALSE(kClosingMarks.contains(line.front())) << seen;
        }
    }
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

}  // namespace
