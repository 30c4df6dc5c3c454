// The agent's options: its port, the senders it serves, and whether it may run as root.
#pragma once

#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QStringList>
#include <optional>

namespace ostrel {

using Subnet = QPair<QHostAddress, int>;

struct AgentOptions {
    quint16 port = 1002;
    QList<Subnet> allowed; // senders whose requests are served
    bool allowRoot = false;
    int graceMs = 3000; // between SIGTERM and SIGKILL when a run is stopped
};

// The loopback addresses, the default allow-list.
QList<Subnet> loopbackOnly();

// An IPv4-mapped IPv6 address as its IPv4 form; any other address as it is.
QHostAddress unmapped(const QHostAddress& address);

// Whether address (an IPv4-mapped IPv6 address counts as its IPv4 form) is on the list.
bool isAllowed(const QList<Subnet>& allowed, const QHostAddress& address);

// Settings (QSettings "Skedo"/"Ostrel": Port, Allow) first, then the command line over them.
// Returns nothing after printing the reason when the command line is not valid.
std::optional<AgentOptions> readOptions(const QStringList& arguments);

} // namespace ostrel
