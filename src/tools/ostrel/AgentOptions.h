// The agent's options: port, listen addresses, the senders and programs it serves, its limits.
#pragma once

#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QStringList>
#include <optional>

namespace ostrel {

using Subnet = QPair<QHostAddress, int>;

inline constexpr int kDefaultMaxRuns = 64;

struct AgentOptions {
    quint16 port = 1002;
    QList<Subnet> allowed;      // senders whose requests are served
    QList<QHostAddress> listen; // empty: chosen from the allow-list (listenAddresses)
    bool allowRoot = false;
    bool numberedKeys = false; // keys 1, 2, ... rather than random ones
    int graceMs = 3000;        // between SIGTERM and SIGKILL when a run is stopped
    int maxRuns = kDefaultMaxRuns;
    QStringList programPatterns; // the programs and folders it may run; empty: none
    QString configFile;          // the file the options were read from; empty for none
};

// The loopback addresses, the default allow-list.
QList<Subnet> loopbackOnly();

// An IPv4-mapped IPv6 address as its IPv4 form; any other address as it is.
QHostAddress unmapped(const QHostAddress& address);

// Whether address (an IPv4-mapped IPv6 address counts as its IPv4 form) is on the list.
bool isAllowed(const QList<Subnet>& allowed, const QHostAddress& address);

// The addresses to bind: those of --listen; else the loopback addresses while the allow-list
// names nothing else, and every address (IPv4 and IPv6) once it does.
QList<QHostAddress> listenAddresses(const AgentOptions& options);

// The configuration file (--config; else the user's settings file, else the system service's
// /etc/ostrel/ostrel.conf, when it exists), then the
// command line over it. Returns nothing after printing the reason when either is not valid.
std::optional<AgentOptions> readOptions(const QStringList& arguments);

} // namespace ostrel
