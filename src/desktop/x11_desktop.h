#pragma once
// The X11 desktop as its window manager publishes it (workspaces, a window's workspace and
// state), and requests to that window manager sent as the Extended Window Manager Hints have
// them sent: Qt sends some of them only as an application, which window managers may refuse.
#include <QWindow>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

struct xcb_connection_t;

class X11Desktop {
  public:
    // The desktop of the application's X connection; nothing on another platform.
    static std::optional<X11Desktop> ofApplication();

    // A window's 32-bit property (`_NET_WM_DESKTOP`, say): its values, empty where it has none.
    std::vector<uint32_t> property(WId window, const char* name) const;
    std::vector<uint32_t> rootProperty(const char* name) const { return property(root_, name); }
    // A request of type `type` about `window` (the root for the desktop's own).
    void ask(WId window, const char* type, std::array<uint32_t, 3> data) const;
    void askOfRoot(const char* type, std::array<uint32_t, 3> data) const { ask(root_, type, data); }
    uint32_t atom(const char* name) const;
    // Sends what was asked.
    void flush() const;

  private:
    X11Desktop(xcb_connection_t* connection, WId root) : connection_(connection), root_(root) {}
    xcb_connection_t* connection_;
    WId root_;
};

// The source of a request that a pager or the player's own click gives: window managers that
// prevent focus stealing refuse an application's request (1) for a window off the workspace
// shown.
constexpr uint32_t kSourceOfPager = 2;
// A window's workspace when it shows on every workspace.
constexpr uint32_t kOnEveryWorkspace = 0xFFFFFFFF;
