// The skip-taskbar hint as _NET_WM_STATE_SKIP_TASKBAR on X11; other window systems have no hint.
#include "ui/SkipTaskbar.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace skedo {
namespace {

const char* const kRemembered = "skedoSkipTaskbar";

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// The window's own _NET_WM_STATE list with the hint added or taken out: what the window manager
// reads when the window is mapped.
void rewriteStateProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t state, xcb_atom_t hint,
                          bool skip)
{
    std::vector<xcb_atom_t> atoms;
    const xcb_get_property_cookie_t cookie = xcb_get_property(connection, 0, window, state, XCB_ATOM_ATOM, 0, 1024);
    if (xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr)) {
        if (reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
            const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
            const int count = xcb_get_property_value_length(reply) / 4;
            for (int i = 0; i < count; ++i) {
                if (values[i] != hint)
                    atoms.push_back(values[i]);
            }
        }
        std::free(reply);
    }
    if (skip)
        atoms.push_back(hint);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, state, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(atoms.size()), atoms.data());
}

// The request a mapped window sends to the window manager.
void askWindowManager(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t state, xcb_atom_t hint, bool skip)
{
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    if (!screens.rem)
        return;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = state;
    event.data.data32[0] = skip ? 1 : 0; // _NET_WM_STATE_ADD or _REMOVE
    event.data.data32[1] = hint;
    event.data.data32[3] = 1; // from an ordinary application
    xcb_send_event(connection, 0, screens.data->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
}

void applyHint(QWidget* window, bool skip)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_atom_t state = internAtom(connection, "_NET_WM_STATE");
    const xcb_atom_t hint = internAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    if (state == XCB_ATOM_NONE || hint == XCB_ATOM_NONE)
        return;
    rewriteStateProperty(connection, id, state, hint, skip);
    askWindowManager(connection, id, state, hint, skip);
    xcb_flush(connection);
}

} // namespace

void setSkipTaskbar(QWidget* window, bool skip)
{
    if (!window)
        return;
    window->setProperty(kRemembered, skip);
    applyHint(window, skip);
}

void applySkipTaskbar(QWidget* window)
{
    if (window && skipsTaskbar(window))
        applyHint(window, true);
}

bool skipsTaskbar(const QWidget* window)
{
    return window && window->property(kRemembered).toBool();
}

} // namespace skedo
