// clsNetwork: the machines of the local network, as the machine browser lists them.
#pragma once

#include <QString>
#include <QStringList>
#include <atomic>

namespace skedo {

class clsNetwork {
public:
    // The host names announced over mDNS (avahi-browse, when it is on PATH), else the names of
    // hostsFile; this computer left out, in the order found, each followed by ";". Empty when none.
    QString listServers();

    // Where the fallback reads host names when avahi-browse is missing.
    QString hostsFile = QStringLiteral("/etc/hosts");
    // The longest wait for avahi-browse; it normally ends after one pass of the cache.
    int browseTimeoutMs = 10000;
    // Set from another thread to end a search early (the window that waited for it went away).
    const std::atomic<bool>* cancelled = nullptr;

private:
    bool isCancelled() const;
    QString list_;
};

// The host names of avahi-browse's parsable output (resolved "=" lines), in order, once each.
QStringList parseAvahiBrowse(const QByteArray& output);
// The host names of a hosts file: every name of every line whose address is not a loopback address.
QStringList parseHostsFile(const QByteArray& content);

} // namespace skedo
