// Whether the user's session bus can be named without libdbus launching one of its own.
#pragma once

namespace skedo {

// True when DBUS_SESSION_BUS_ADDRESS is set, or $XDG_RUNTIME_DIR/bus is a socket. Without either,
// libdbus would try to launch a bus: start-up stalls for seconds and, with a display, leaves a bus
// daemon behind.
bool sessionBusNamed();

} // namespace skedo
