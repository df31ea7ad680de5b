/*
 * Reads window properties and sends client messages through plain xcb calls on the X connection
 * that Qt already holds. Reading waits for the server's reply, whereas ask only queues its
 * message, so a series of requests must end with flush. Names are turned into atoms anew on each
 * call, at the cost of a round trip.
 */
#include "desktop/x11_desktop.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdlib>
#include <cstring>

std::optional<X11Desktop> X11Desktop::ofApplication() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return std::nullopt;
    xcb_connection_t* connection = x11->connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen) return std::nullopt;
    return X11Desktop(connection, screen->root);
}

uint32_t X11Desktop::atom(const char* name) const {
    // The 0 lets the server create a name it does not know yet, so XCB_ATOM_NONE here means that
    // the request failed.
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection_, 0, uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection_, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

std::vector<uint32_t> X11Desktop::property(WId window, const char* name) const {
    // Counted in 32-bit units: a longer property is cut to its first 64 values.
    constexpr uint32_t kMostValues = 64;
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection_, 0, xcb_window_t(window), atom(name),
                         XCB_GET_PROPERTY_TYPE_ANY, 0, kMostValues);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection_, cookie, nullptr);
    std::vector<uint32_t> values;
    // An absent property comes back with format 0 and so gives an empty list, as do 8-bit and
    // 16-bit ones. The length is in bytes: 12 bytes make 3 values.
    if (reply && reply->format == 32) {
        const auto* first = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        values.assign(first, first + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}

void X11Desktop::ask(WId window, const char* type, std::array<uint32_t, 3> data) const {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = xcb_window_t(window);
    event.type = atom(type);
    std::memcpy(event.data.data32, data.data(), sizeof data);
    // The event goes to the root, where the window manager listens under these masks; event.window
    // tells it which window is meant.
    xcb_send_event(connection_, 0, xcb_window_t(root_),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
}

void X11Desktop::flush() const { xcb_flush(connection_); }
