// Boxes as the user meets them under a real window manager, which frames each window a while
// after it is shown: a box shown right after another dialog closed, while the window manager
// is still busy with that one, stands whole on the screen and centred over the window that
// opened it, as X itself reports its frame. framed_boxes.sh runs this program on a screen of
// its own with openbox on a busy processor; the boxes need a window manager to be framed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <iostream>
#include <optional>

#include "desktop/ui_service.h"
#include "storage/shown_name.h"
#include "support/when_shown.h"

namespace {

// A window's frame has settled once two readings of it this far apart agree. A window manager
// on a busy processor is given a while to frame a window, and from then on a while to stop
// moving it. The dialog before a box stands a moment before it is closed: a user's click
// comes later still.
constexpr int kReadingsApartMs = 250;
constexpr int kFramedWithinMs = 10000;
constexpr int kSettledWithinMs = 3000;
constexpr int kFirstStandsMs = 60;

QString xwininfo(const QStringList& args) {
    QProcess process;
    process.start(QStringLiteral("xwininfo"), args);
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        ADD_FAILURE() << "xwininfo " << args.join(' ').toStdString()
                      << " failed: " << process.readAllStandardError().toStdString();
        return QString();
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

QString field(const QString& info, const char* pattern) {
    return QRegularExpression(QString::fromLatin1(pattern)).match(info).captured(1);
}

// The frame the window manager put around window `id`, as X has it: the window right below
// the root that holds it. Nothing when no window manager has framed it.
std::optional<QRect> frameOnX(WId id) {
    QString window = QStringLiteral("0x%1").arg(id, 0, 16);
    const QString client = window;
    for (;;) {
        const QString tree = xwininfo({QStringLiteral("-tree"), QStringLiteral("-id"), window});
        const QString root = field(tree, R"(Root window id: (0x[0-9a-f]+))");
        const QString parent = field(tree, R"(Parent window id: (0x[0-9a-f]+))");
        if (root.isEmpty() || parent.isEmpty()) return std::nullopt;
        if (parent == root) break;
        window = parent;
    }
    if (window == client) return std::nullopt;
    const QString info = xwininfo({QStringLiteral("-id"), window});
    const int border = field(info, R"(Border width: (\d+))").toInt();
    return QRect(field(info, R"(Absolute upper-left X:\s+(-?\d+))").toInt(),
                 field(info, R"(Absolute upper-left Y:\s+(-?\d+))").toInt(),
                 field(info, R"(Width: (\d+))").toInt(), field(info, R"(Height: (\d+))").toInt())
        .adjusted(-border, -border, border, border);
}

// A window's frame as last read from X, and whether it had settled there.
struct Frame {
    std::optional<QRect> rect;
    bool settled = false;
};

// Where window `id` stands once the window manager has framed it and no longer moves it.
Frame settledFrame(WId id) {
    QDeadlineTimer deadline(kFramedWithinMs);
    bool framed = false;
    std::optional<QRect> last;
    for (;;) {
        const std::optional<QRect> now = frameOnX(id);
        if (now && now == last) return {now, true};
        if (now && !framed) {
            framed = true;
            deadline.setRemainingTime(kSettledWithinMs);
        }
        if (deadline.hasExpired()) return {now, false};
        last = now;
        QTest::qWait(kReadingsApartMs);
    }
}

// A frame as a failure tells of it.
QString shown(const Frame& frame) {
    if (!frame.rect) return QString("never framed within %1 s").arg(kFramedWithinMs / 1000);
    const QRect& rect = *frame.rect;
    return QString("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height()) +
           (frame.settled
                ? QString()
                : QString(", still moving %1 s after it was framed").arg(kSettledWithinMs / 1000));
}

// Shows a dialog the user closes a moment later.
void closedSoon(const std::function<void()>& show) {
    whenShown<QDialog>([](QDialog& dialog) {
        QTest::qWait(kFirstStandsMs);
        dialog.reject();
    });
    show();
}

// Where a box shown by `show` stands once the window manager is done with it.
Frame boxFrame(const std::function<void()>& show) {
    Frame frame;
    whenShown<QDialog>([&](QDialog& dialog) {
        frame = settledFrame(dialog.winId());
        dialog.reject();
    });
    show();
    return frame;
}

TEST(FramedBoxes, StandWholeOnTheScreenRightAfterAnotherDialogCloses) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run by framed_boxes.sh, on X";
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(QGuiApplication::primaryScreen()->size(), QSize(1024, 768));

    QWidget opener;  // the main window, as the program shows it
    opener.setWindowTitle("3D");
    opener.showMaximized();
    // A loaded machine may take a while to map and activate the first window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&opener, 30000));
    const Frame opened = settledFrame(opener.winId());
    ASSERT_TRUE(opened.settled) << "the window: " << shown(opened).toStdString();
    const QRect openerFrame = *opened.rect;

    QTemporaryDir dir;
    const QString folder = dir.path() + "/数字历史号码";
    const std::pair<const char*, std::function<void()>> before[] = {
        {"file dialog", [&] { ui().openFile("打开", dir.path(), "Text(*.txt)"); }},
        {"message box", [] { ui().message("已读入 12 期历史号码。", "读入历史"); }},
        {"input box", [] { ui().input("请输入期号：", "录入", "2026350"); }},
    };
    const std::pair<const char*, std::function<void()>> boxes[] = {
        {"read question",
         [] {
             ui().message(
                 "确实要读入追加历史号码吗？读入时只需要检索历史号码文本中没有灌装如电脑的"
                 "部分，已灌装期号之前部分将不读取，读取部分将追加到原来所输入/读入的"
                 "历史号后面！点击“确认”读入，点击“取消”放弃该操作。确要读入请保证安装"
                 "目录下存在历史号码的文本文件文件。读取时可能要花费一段时间，请耐心等候！",
                 "读入历史", MsgIcon::Question, MsgButtons::OkCancel);
         }},
        {"rename notice",
         [&] {
             ui().message("历史号码文本已整体读入。原来的历史号码文本已改名为 " +
                              shownPath(folder + "/新用户1 3D号码 20261214-001259.TXT") +
                              " 保存；如需要，请用“读取历史”整体读取这个文本。",
                          "读入历史", MsgIcon::Information);
         }},
        {"entry notice",
         [] {
             ui().message("期号 2026350 已在历史号码中，录入的号码没有保存。请检查期号后再录入。",
                          "录入", MsgIcon::Warning);
         }},
        {"input box", [] { ui().input("请输入追加的历史号码（每期3个数字）：", "录入", "123"); }},
    };

    constexpr int kShows = 72;
    QStringList unsettled, off, aside;
    for (int n = 0; n < kShows; ++n) {
        const auto& [firstName, first] = before[n % std::size(before)];
        const auto& [boxName, box] = boxes[(n / std::size(before)) % std::size(boxes)];
        closedSoon(first);
        const Frame frame = boxFrame(box);
        const QString seen = QString("%1 after a %2: ").arg(boxName, firstName) + shown(frame);
        if (!frame.settled)
            unsettled << seen;
        else if (!area.contains(*frame.rect))
            off << seen;
        // Centred over the opener's frame, as far as whole pixels allow.
        else if ((frame.rect->center() - openerFrame.center()).manhattanLength() > 2)
            aside << seen;
    }
    std::cout << off.size() << " of " << kShows << " boxes stood partly off the screen, "
              << aside.size() << " inside it but not centred over their opener, "
              << unsettled.size() << " never settled\n";
    EXPECT_TRUE(unsettled.isEmpty()) << unsettled.join('\n').toStdString();
    EXPECT_TRUE(off.isEmpty()) << off.join('\n').toStdString();
    EXPECT_TRUE(aside.isEmpty()) << aside.join('\n').toStdString();
}

}  // namespace
