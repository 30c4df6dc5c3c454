// The agent's command line and settings.
#include "AgentOptions.h"

#include <QCommandLineParser>
#include <QSettings>

#include <cstdio>
#include <cstdlib>

namespace ostrel {
namespace {

std::optional<QList<Subnet>> parseAllowList(const QStringList& items)
{
    QList<Subnet> list;
    for (const QString& raw : items) {
        for (const QString& item : raw.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QString text = item.trimmed();
            Subnet subnet = QHostAddress::parseSubnet(text);
            if (subnet.first.isNull()) {
                const QHostAddress single(text);
                if (single.isNull())
                    return std::nullopt;
                subnet = {single, single.protocol() == QAbstractSocket::IPv6Protocol ? 128 : 32};
            }
            list.append(subnet);
        }
    }
    return list;
}

// Port 0 takes any free port; the log line "listening on UDP port N" names it.
std::optional<quint16> parsePort(const QString& text)
{
    bool ok = false;
    const int port = text.toInt(&ok);
    if (!ok || port < 0 || port > 65535)
        return std::nullopt;
    return static_cast<quint16>(port);
}

} // namespace

QList<Subnet> loopbackOnly()
{
    return {QHostAddress::parseSubnet(QStringLiteral("127.0.0.0/8")), {QHostAddress::LocalHostIPv6, 128}};
}

QHostAddress unmapped(const QHostAddress& address)
{
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4) : address;
}

bool isAllowed(const QList<Subnet>& allowed, const QHostAddress& address)
{
    const QHostAddress plain = unmapped(address);
    for (const Subnet& subnet : allowed) {
        if (plain.isInSubnet(subnet))
            return true;
    }
    return false;
}

std::optional<AgentOptions> readOptions(const QStringList& arguments)
{
    AgentOptions options;
    options.allowed = loopbackOnly();

    QSettings stored(QStringLiteral("Skedo"), QStringLiteral("Ostrel"));
    if (stored.contains(QStringLiteral("Port"))) {
        const auto port = parsePort(stored.value(QStringLiteral("Port")).toString());
        if (!port) {
            std::fprintf(stderr, "ostrel: the stored Port setting is not a port number\n");
            return std::nullopt;
        }
        options.port = *port;
    }
    if (stored.contains(QStringLiteral("Allow"))) {
        const auto list = parseAllowList({stored.value(QStringLiteral("Allow")).toString()});
        if (!list) {
            std::fprintf(stderr, "ostrel: the stored Allow setting is not a list of addresses\n");
            return std::nullopt;
        }
        options.allowed = *list;
    }

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Runs the scheduler's remote tasks on this machine."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("UDP port to listen on (1002)."),
                                        QStringLiteral("port"));
    const QCommandLineOption allowOption(
        QStringLiteral("allow"),
        QStringLiteral("Addresses or subnets (a.b.c.d/n) whose requests are served, comma-separated; "
                       "replaces the default, the loopback addresses."),
        QStringLiteral("list"));
    const QCommandLineOption rootOption(QStringLiteral("allow-root"),
                                        QStringLiteral("Run even as root (every task then runs as root)."));
    const QCommandLineOption graceOption(QStringLiteral("grace-ms"),
                                         QStringLiteral("Wait between SIGTERM and SIGKILL on a stop (3000)."),
                                         QStringLiteral("ms"));
    parser.addOptions({portOption, allowOption, rootOption, graceOption});
    if (!parser.parse(arguments)) {
        std::fprintf(stderr, "ostrel: %s\n", qPrintable(parser.errorText()));
        return std::nullopt;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        std::fprintf(stdout, "%s", qPrintable(parser.helpText()));
        std::exit(0);
    }
    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "ostrel: unexpected argument %s\n", qPrintable(parser.positionalArguments().first()));
        return std::nullopt;
    }
    if (parser.isSet(portOption)) {
        const auto port = parsePort(parser.value(portOption));
        if (!port) {
            std::fprintf(stderr, "ostrel: --port needs a number from 0 to 65535\n");
            return std::nullopt;
        }
        options.port = *port;
    }
    if (parser.isSet(allowOption)) {
        const auto list = parseAllowList(parser.values(allowOption));
        if (!list) {
            std::fprintf(stderr, "ostrel: --allow needs addresses or subnets, comma-separated\n");
            return std::nullopt;
        }
        options.allowed = *list;
    }
    if (parser.isSet(graceOption)) {
        bool ok = false;
        const int grace = parser.value(graceOption).toInt(&ok);
        if (!ok || grace < 0) {
            std::fprintf(stderr, "ostrel: --grace-ms needs a number of milliseconds\n");
            return std::nullopt;
        }
        options.graceMs = grace;
    }
    options.allowRoot = parser.isSet(rootOption);
    return options;
}

} // namespace ostrel
