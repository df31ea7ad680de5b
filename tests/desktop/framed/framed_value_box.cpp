// A bound's box as a player meets it on a desktop: clicked and typed into with the pointer and
// the keyboard the X server has, while the window manager gives the window the keys and takes
// them away. Pointer and keys come from xdotool through the server's test extension, so each
// click reaches the window manager first, as a player's does. framed_boxes.sh runs this
// program on a screen of its own with openbox.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <functional>

#include "desktop/value_box.h"

namespace {

// A window manager on a busy processor is given this long to follow the player's input.
constexpr int kInputFollowsWithinMs = 10000;

bool xdotool(const QStringList& args) {
    QProcess process;
    process.start(QStringLiteral("xdotool"), args);
    if (process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit &&
        process.exitCode() == 0)
        return true;
    ADD_FAILURE() << "xdotool " << args.join(' ').toStdString()
                  << " failed: " << process.errorString().toStdString() << ' '
                  << process.readAllStandardError().toStdString();
    return false;
}

// Counts the button releases a widget gets: a click has arrived once its release has.
class Releases : public QObject {
  public:
    explicit Releases(QWidget& widget) : QObject(&widget) { widget.installEventFilter(this); }
    int count = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease) ++count;
        return QObject::eventFilter(watched, event);
    }
};

// A left click at `at` in `widget`, placed by X from the window's own origin.
bool clickAt(QWidget& widget, QPoint at) {
    const QPoint inWindow = widget.mapTo(widget.window(), at);
    return xdotool({"mousemove", "--window", QString::number(widget.window()->winId()),
                    QString::number(inWindow.x()), QString::number(inWindow.y()), "click", "1"});
}

// A window with a condition's two bounds, as the workbench has them, and another window to read
// meanwhile (another program's, say).
TEST(FramedValueBox, AClickSelectsABoundWhateverGaveItsWindowTheKeys) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run by framed_boxes.sh, on X";
    QWidget window;
    window.setWindowTitle("3D");
    window.setGeometry(40, 40, 240, 60);
    auto* low = new QLineEdit("10", &window);
    auto* high = new QLineEdit("27", &window);
    low->setGeometry(10, 15, 100, 30);
    high->setGeometry(130, 15, 100, 30);
    selectValueOnClick(*low);
    selectValueOnClick(*high);
    const Releases released(*high);
    QWidget other;
    other.setWindowTitle("README");
    other.setGeometry(440, 340, 300, 200);
    other.show();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 30000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other, kInputFollowsWithinMs));
    ASSERT_TRUE(low->hasFocus());

    // Each step in turn: what the player did since the box last had the keys, then a click
    // right of its digits, where the cursor goes when the value is not selected, and the keys:
    // they replace the value the click selected, or follow it.
    struct Step {
        const char* path;
        std::function<bool()> before;
        const char* typed;
        bool selects;
    };
    const auto nothing = [] { return true; };
    const Step steps[] = {
        {"a first click", nothing, "17", true},
        {"a click back from another window",
         [&] {
             return clickAt(other, other.rect().center()) &&
                    QTest::qWaitFor([&] { return other.isActiveWindow(); }, kInputFollowsWithinMs);
         },
         "15", true},
        {"a second click after typing", nothing, "0", false},
        {"a click after a dialog closed",
         [&] {
             QDialog dialog(&window);
             dialog.open();
             // A modal dialog counts as active with its opener; the keys reach it once its
             // own window has them.
             return QTest::qWaitFor(
                        [&] { return QGuiApplication::focusWindow() == dialog.windowHandle(); },
                        kInputFollowsWithinMs) &&
                    xdotool({"key", "Escape"}) &&
                    QTest::qWaitFor([&] { return !dialog.isVisible() && high->hasFocus(); },
                                    kInputFollowsWithinMs);
         },
         "16", true},
    };
    for (size_t n = 0; n < std::size(steps); ++n) {
        const Step& step = steps[n];
        SCOPED_TRACE(step.path);
        ASSERT_TRUE(step.before());
        // Each click a little left of the one before: two at one place within a moment are a
        // double click, which selects a word.
        const QPoint at(high->width() - 6 - 12 * int(n), high->height() / 2);
        ASSERT_EQ(high->cursorPositionAt(at), high->text().size()) << "not right of the digits";
        const QString shown = step.selects ? step.typed : high->text() + step.typed;
        const int releases = released.count;
        ASSERT_TRUE(clickAt(*high, at));
        ASSERT_TRUE(QTest::qWaitFor([&] { return released.count > releases && high->hasFocus(); },
                                    kInputFollowsWithinMs));
        ASSERT_TRUE(xdotool({"type", step.typed}));
        EXPECT_TRUE(QTest::qWaitFor([&] { return high->text() == shown; }, kInputFollowsWithinMs))
            << "typed " << step.typed << ", the box reads " << high->text().toStdString();
    }
}

}  // namespace
