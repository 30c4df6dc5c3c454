// Listing the machines of the network through Avahi's mDNS browser, or a hosts file without it.
#include "remote/Network.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QHostInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QSysInfo>

namespace skedo {

QStringList parseAvahiBrowse(const QByteArray& output)
{
    QStringList names;
    for (const QByteArray& raw : output.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (!line.startsWith(QLatin1Char('=')))
            continue;
        // =;interface;protocol;service name;type;domain;host name;address;port;txt
        const QStringList fields = line.split(QLatin1Char(';'));
        if (fields.size() < 7)
            continue;
        const QString host = fields.at(6).trimmed();
        if (!host.isEmpty() && !names.contains(host))
            names.append(host);
    }
    return names;
}

QStringList parseHostsFile(const QByteArray& content)
{
    QStringList names;
    for (const QByteArray& raw : content.split('\n')) {
        QString line = QString::fromUtf8(raw);
        const qsizetype hash = line.indexOf(QLatin1Char('#'));
        if (hash >= 0)
            line.truncate(hash);
        const QStringList words = line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.size() < 2)
            continue;
        const QHostAddress address(words.first());
        if (address.isNull() || address.isLoopback() || address.isMulticast() ||
            address.isEqual(QHostAddress::AnyIPv4) || address.isEqual(QHostAddress::AnyIPv6))
            continue;
        if (words.first().startsWith(QLatin1String("fe00"))) // ip6-localnet: a network, no host
            continue;
        for (qsizetype i = 1; i < words.size(); ++i) {
            if (!names.contains(words.at(i)))
                names.append(words.at(i));
        }
    }
    return names;
}

bool clsNetwork::isCancelled() const
{
    return cancelled && cancelled->load();
}

QString clsNetwork::listServers()
{
    list_.clear();
    const QString own = QSysInfo::machineHostName().trimmed();
    QStringList ownNames{own, own + QStringLiteral(".local")};
    const QString domain = QHostInfo::localDomainName();
    if (!domain.isEmpty())
        ownNames.append(own + QLatin1Char('.') + domain);

    QStringList names;
    const QString avahi = QStandardPaths::findExecutable(QStringLiteral("avahi-browse"));
    if (!avahi.isEmpty()) {
        QProcess browse;
        browse.setProcessChannelMode(QProcess::SeparateChannels);
        browse.setStandardInputFile(QProcess::nullDevice());
        browse.start(avahi, {QStringLiteral("--all"), QStringLiteral("--terminate"), QStringLiteral("--resolve"),
                             QStringLiteral("--parsable")});
        if (browse.waitForStarted()) {
            // Short slices, so that a cancelled search ends within one of them.
            QElapsedTimer waited;
            waited.start();
            bool finished = false;
            while (!finished && waited.elapsed() < browseTimeoutMs && !isCancelled()) {
                const int slice = static_cast<int>(qMin<qint64>(100, browseTimeoutMs - waited.elapsed()));
                finished = browse.waitForFinished(qMax(1, slice)) || browse.state() == QProcess::NotRunning;
            }
            if (!finished) {
                browse.kill();
                browse.waitForFinished();
            }
            if (isCancelled())
                return list_;
            names = parseAvahiBrowse(browse.readAllStandardOutput());
        }
    } else {
        QFile hosts(hostsFile);
        if (hosts.open(QIODevice::ReadOnly))
            names = parseHostsFile(hosts.readAll());
    }
    for (const QString& name : std::as_const(names)) {
        if (!ownNames.contains(name))
            list_ += name + QLatin1Char(';');
    }
    return list_;
}

} // namespace skedo
