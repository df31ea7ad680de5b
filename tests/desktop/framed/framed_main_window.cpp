// The main window as a player meets it on a desktop: a screen of 1024x768 and a window manager,
// so that the window is fitted and scaled past its designed size, and workspaces, from which a
// second start brings the program's windows. framed_boxes.sh runs this program on a screen of
// its own with openbox.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QListWidget>
#include <QScreen>
#include <QStyleOptionHeader>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "app/main_window/frmmain.h"
#include "common/state.h"
#include "desktop/bring_forward.h"
#include "desktop/geometry.h"
#include "desktop/x11_desktop.h"
#include "storage/program_folder.h"
#include "storage/settings_store.h"
#include "support/history_download.h"
#include "support/history_fixture.h"
#include "support/http_test_server.h"
#include "support/scripted_ui.h"

namespace {

// Each column's width, and the headings their columns cut.
struct Columns {
    std::vector<int> widths;
    QStringList cut;
};

Columns columnsOf(const QTableView& grid) {
    const QHeaderView& header = *grid.horizontalHeader();
    const QFontMetrics metrics(header.font());
    Columns columns;
    for (int c = 0; c < header.count(); ++c) {
        columns.widths.push_back(header.sectionSize(c));
        QStyleOptionHeader option;
        option.initFrom(&header);
        option.rect = QRect(0, 0, header.sectionSize(c), header.height());
        option.text = grid.model()->headerData(c, Qt::Horizontal).toString();
        // Without elision a heading runs on into the section's margins, up to its edges.
        const int room =
            header.textElideMode() == Qt::ElideNone
                ? option.rect.width()
                : header.style()->subElementRect(QStyle::SE_HeaderLabel, &option, &header).width();
        const int needs = metrics.horizontalAdvance(option.text);
        if (needs > room)
            columns.cut << QString("%1 (%2 of %3 px)").arg(option.text).arg(needs).arg(room);
    }
    return columns;
}

// After an online update the window loads the new history as at a start: the grid's columns
// keep the widths the start gave them, every heading whole. The server ends one issue before
// the draw the player typed last, and the box names that draw.
TEST(FramedMainWindow, TheGridKeepsItsColumnsAfterAnUpdate) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run by framed_boxes.sh, on X";
    ASSERT_EQ(QGuiApplication::primaryScreen()->size(), QSize(1024, 768));
    ScriptedUi ui;
    TestUser user;
    ASSERT_TRUE(user.valid());
    user.storeHistory({{2004001, {1, 2, 3}}, {2004002, {4, 5, 6}}});
    TestServer server;
    QTemporaryDir scratch;
    const QString game = "体育全国联网排列3";
    server.routes["/download/lshm/" + game + ".mdb"] = {
        200, historyDatabaseBytes(scratch.path(), {{2004001, 1, 2, 3}}), false};
    settings().set("NVRTK3D", "Addresses", "DownloadServer", server.base().toString());

    Frmmain window;
    ASSERT_FALSE(window.mustEnd());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 30000));
    QTableView& grid = *window.historyGrid();
    const Columns started = columnsOf(grid);
    ASSERT_GT(started.widths[0], twipsToPixels(1700)) << "the window was not scaled up";
    EXPECT_TRUE(started.cut.isEmpty()) << started.cut.join(' ').toStdString();

    ui.onModal = [](QDialog& dialog) {
        dialog.findChild<QListWidget*>("List1")->setCurrentRow(1);
        return dialog.result();
    };
    ui.messageAnswers = {MsgResult::Ok, MsgResult::Ok, MsgResult::Ok};
    window.findChild<QAction*>("mnuNewol")->trigger();
    ASSERT_EQ(g.DrawCount, 1) << ui.lastMessage().toStdString();
    EXPECT_TRUE(ui.lastMessage().contains("（第 2004002 期）")) << ui.lastMessage().toStdString();

    const Columns updated = columnsOf(grid);
    EXPECT_EQ(updated.widths, started.widths);
    EXPECT_TRUE(updated.cut.isEmpty()) << updated.cut.join(' ').toStdString();
}

// A window manager on a busy processor is given this long to follow a request.
constexpr int kFollowsWithinMs = 10000;

// The workspaces as a pager sees them: the player switches to another with it.
class Workspaces {
  public:
    Workspaces() : desktop_(X11Desktop::ofApplication()) {}
    bool present() const { return desktop_.has_value(); }
    bool switchTo(uint32_t workspace) const {
        desktop_->askOfRoot("_NET_CURRENT_DESKTOP", {workspace, 0, 0});
        desktop_->flush();
        return QTest::qWaitFor([&] { return shown() == std::vector<uint32_t>{workspace}; },
                               kFollowsWithinMs);
    }
    std::vector<uint32_t> shown() const { return desktop_->rootProperty("_NET_CURRENT_DESKTOP"); }
    std::vector<uint32_t> of(const QWidget& window) const {
        return desktop_->property(window.winId(), "_NET_WM_DESKTOP");
    }
    std::string named(const QWidget& window) const {
        const std::vector<uint32_t> on = of(window);
        return on.size() == 1 ? std::to_string(on[0]) : "no workspace";
    }
    bool demandsAttention(const QWidget& window) const {
        const std::vector<uint32_t> state = desktop_->property(window.winId(), "_NET_WM_STATE");
        return std::count(state.begin(), state.end(),
                          desktop_->atom("_NET_WM_STATE_DEMANDS_ATTENTION")) > 0;
    }

  private:
    std::optional<X11Desktop> desktop_;
};

// A window left on another workspace, with a box up over it, comes to the one the player looks
// at when a second start asks for it, and the box takes the keys; a window the window manager
// will not activate there is marked as demanding attention instead, so the task bar shows it.
TEST(FramedMainWindow, ASecondStartBringsTheWindowsToTheWorkspaceShown) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run by framed_boxes.sh, on X";
    const Workspaces workspaces;
    ASSERT_TRUE(workspaces.present());
    ASSERT_TRUE(workspaces.switchTo(0));
    QWidget main;
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main, kFollowsWithinMs));
    QDialog box(&main);
    box.open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box, kFollowsWithinMs));
    QWidget unfocusable;
    unfocusable.setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    unfocusable.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&unfocusable, kFollowsWithinMs));

    ASSERT_TRUE(workspaces.switchTo(2));
    ASSERT_TRUE(QTest::qWaitFor([] { return !QGuiApplication::focusWindow(); }, kFollowsWithinMs))
        << "the program kept the keys on another workspace";
    raiseProgramWindows();
    const std::vector<uint32_t> shown{2};
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return workspaces.of(main) == shown && workspaces.of(box) == shown &&
                   box.isActiveWindow();
        },
        kFollowsWithinMs))
        << "the main window on " << workspaces.named(main) << ", the box on "
        << workspaces.named(box) << (box.isActiveWindow() ? ", active" : ", not active");
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&main, kFollowsWithinMs));
    EXPECT_FALSE(workspaces.demandsAttention(box));

    box.close();
    main.close();
    ASSERT_TRUE(QTest::qWaitFor([] { return !QGuiApplication::focusWindow(); }, kFollowsWithinMs));
    ASSERT_TRUE(workspaces.switchTo(1));
    raiseProgramWindows();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return workspaces.of(unfocusable) == std::vector<uint32_t>{1} &&
                   workspaces.demandsAttention(unfocusable);
        },
        kActivationWaitMs + kFollowsWithinMs))
        << "on " << workspaces.named(unfocusable);
}

}  // namespace
