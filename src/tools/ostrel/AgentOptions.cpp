// The agent's options from its configuration file and its command line, the latter winning.
#include "AgentOptions.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QSettings>

#include <cstdio>
#include <cstdlib>

namespace ostrel {
namespace {

constexpr char kSystemConfigFile[] = "/etc/ostrel/ostrel.conf";

std::optional<QList<Subnet>> parseAllowList(const QStringList& items)
{
    QList<Subnet> list;
    for (const QString& item : items) {
        Subnet subnet = QHostAddress::parseSubnet(item);
        if (subnet.first.isNull()) {
            const QHostAddress single(item);
            if (single.isNull())
                return std::nullopt;
            subnet = {single, single.protocol() == QAbstractSocket::IPv6Protocol ? 128 : 32};
        }
        list.append(subnet);
    }
    return list;
}

std::optional<QList<QHostAddress>> parseAddresses(const QStringList& items)
{
    QList<QHostAddress> list;
    for (const QString& item : items) {
        const QHostAddress address(item);
        if (address.isNull())
            return std::nullopt;
        list.append(address);
    }
    return list;
}

std::optional<int> parseNumber(const QString& text, int low, int high)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok || n < low || n > high)
        return std::nullopt;
    return n;
}

// Comma-separated items, however many times the option was given; blanks around each dropped.
QStringList items(const QStringList& values)
{
    QStringList out;
    for (const QString& value : values) {
        for (const QString& item : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            if (!item.trimmed().isEmpty())
                out.append(item.trimmed());
        }
    }
    return out;
}

// The settings that both the file (under its key) and the command line (under its option) carry.
struct Setting {
    const char* option;
    const char* key;
    const char* valueName;
    const char* help;
};

constexpr Setting kSettings[] = {
    {"port", "Port", "port", "UDP port to listen on (1002; 0 takes any free port)."},
    {"listen", "Listen", "addresses",
     "Addresses to listen on, comma-separated (default: the loopback addresses while the allow-list "
     "names only those, else every address)."},
    {"allow", "Allow", "list",
     "Addresses or subnets (a.b.c.d/n) whose requests are served, comma-separated; replaces the "
     "default, the loopback addresses."},
    {"max-runs", "MaxRuns", "n", "Runs at once; more are refused (64)."},
    {"grace-ms", "GraceMs", "ms", "Wait between SIGTERM and SIGKILL on a stop (3000)."},
    {"allow-program", "AllowProgram", "pattern",
     "A program this agent may run: an absolute path, a path with * and ? wildcards, or a folder "
     "ending in /. May be repeated; every other program is refused, and until it is given every "
     "program is."},
};

// Applies one setting's values; false, with the reason in error, when they are not valid.
bool apply(AgentOptions& options, const Setting& setting, const QStringList& values, QString& error)
{
    const QString option = QString::fromLatin1(setting.option);
    const QStringList list = items(values);
    auto fail = [&](const char* what) {
        error = QString::fromLatin1(what);
        return false;
    };
    if (option == QLatin1String("port")) {
        const auto port = parseNumber(values.value(values.size() - 1), 0, 65535);
        if (!port)
            return fail("needs a number from 0 to 65535");
        options.port = static_cast<quint16>(*port);
    } else if (option == QLatin1String("listen")) {
        const auto addresses = parseAddresses(list);
        if (!addresses || addresses->isEmpty())
            return fail("needs IP addresses, comma-separated");
        options.listen = *addresses;
    } else if (option == QLatin1String("allow")) {
        const auto allowed = parseAllowList(list);
        if (!allowed)
            return fail("needs addresses or subnets, comma-separated");
        options.allowed = *allowed;
    } else if (option == QLatin1String("max-runs")) {
        const auto n = parseNumber(values.value(values.size() - 1), 1, 100000);
        if (!n)
            return fail("needs a number from 1 to 100000");
        options.maxRuns = *n;
    } else if (option == QLatin1String("grace-ms")) {
        const auto ms = parseNumber(values.value(values.size() - 1), 0, 3'600'000);
        if (!ms)
            return fail("needs a number of milliseconds");
        options.graceMs = *ms;
    } else if (option == QLatin1String("allow-program")) {
        for (const QString& pattern : list) {
            if (!pattern.startsWith(QLatin1Char('/')))
                return fail("needs absolute paths, wildcard paths or folders ending in /");
        }
        options.programPatterns = list;
    }
    return true;
}

// The file's values as text, a list written with commas (which QSettings splits) joined again.
QStringList fileValues(const QSettings& file, const QString& key)
{
    const QVariant value = file.value(key);
    return {value.toStringList().join(QLatin1Char(','))};
}

bool readFile(AgentOptions& options, QSettings& file)
{
    const QString name = file.fileName();
    for (const QString& key : file.allKeys()) {
        bool known = false;
        for (const Setting& s : kSettings)
            known = known || key.compare(QLatin1String(s.key), Qt::CaseInsensitive) == 0;
        if (!known) {
            std::fprintf(stderr, "ostrel: %s: unknown setting %s\n", qPrintable(name), qPrintable(key));
            return false;
        }
    }
    for (const Setting& s : kSettings) {
        QString present;
        for (const QString& key : file.allKeys())
            if (key.compare(QLatin1String(s.key), Qt::CaseInsensitive) == 0)
                present = key;
        if (present.isEmpty())
            continue;
        QString error;
        if (!apply(options, s, fileValues(file, present), error)) {
            std::fprintf(stderr, "ostrel: %s: %s %s\n", qPrintable(name), s.key, qPrintable(error));
            return false;
        }
    }
    return true;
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

QList<QHostAddress> listenAddresses(const AgentOptions& options)
{
    if (!options.listen.isEmpty())
        return options.listen;
    const QList<Subnet> loopback = loopbackOnly();
    bool onlyLoopback = true;
    for (const Subnet& subnet : options.allowed) {
        const QHostAddress first = unmapped(subnet.first);
        const bool inside = std::any_of(loopback.cbegin(), loopback.cend(), [&](const Subnet& l) {
            return first.isInSubnet(l) && subnet.second >= l.second;
        });
        onlyLoopback = onlyLoopback && inside;
    }
    if (onlyLoopback)
        return {QHostAddress::LocalHost, QHostAddress::LocalHostIPv6};
    return {QHostAddress::Any};
}

std::optional<AgentOptions> readOptions(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Runs the scheduler's remote tasks on this machine. Settings come from the configuration file "
                       "(--config, else the user's Skedo/Ostrel.conf, else /etc/ostrel/ostrel.conf) under the names "
                       "Port, Listen, Allow, MaxRuns, "
                       "GraceMs and AllowProgram; the command line overrides them. Under systemd socket activation "
                       "the socket passed in is used and Port and Listen are not."));
    parser.addHelpOption();
    const QCommandLineOption configOption(
        QStringLiteral("config"), QStringLiteral("The configuration file to read (INI form)."), QStringLiteral("file"));
    const QCommandLineOption rootOption(QStringLiteral("allow-root"),
                                        QStringLiteral("Run even as root (every task then runs as root)."));
    const QCommandLineOption numberedKeysOption(
        QStringLiteral("numbered-keys"),
        QStringLiteral("Number the run and stop keys 1, 2, ... instead of drawing them at random, as a simple agent "
                       "does (for testing schedulers; anyone allowed to send can then guess a stop key)."));
    parser.addOptions({configOption, rootOption, numberedKeysOption});
    QList<QCommandLineOption> settingOptions;
    for (const Setting& s : kSettings) {
        settingOptions.append(QCommandLineOption(QString::fromLatin1(s.option), QString::fromLatin1(s.help),
                                                 QString::fromLatin1(s.valueName)));
        parser.addOption(settingOptions.last());
    }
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

    AgentOptions options;
    options.allowed = loopbackOnly();
    if (parser.isSet(configOption)) {
        const QString path = parser.value(configOption);
        const QFileInfo info(path);
        if (!info.isFile() || !info.isReadable()) {
            std::fprintf(stderr, "ostrel: cannot read the configuration file %s\n", qPrintable(path));
            return std::nullopt;
        }
        QSettings file(path, QSettings::IniFormat);
        if (file.status() != QSettings::NoError) {
            std::fprintf(stderr, "ostrel: %s is not a valid configuration file\n", qPrintable(path));
            return std::nullopt;
        }
        if (!readFile(options, file))
            return std::nullopt;
        options.configFile = path;
    } else {
        QSettings stored(QStringLiteral("Skedo"), QStringLiteral("Ostrel"));
        if (!stored.allKeys().isEmpty()) {
            if (!readFile(options, stored))
                return std::nullopt;
            options.configFile = stored.fileName();
        } else if (QFileInfo(QLatin1String(kSystemConfigFile)).isFile()) {
            // The system service's settings; its account has no settings of its own.
            QSettings file(QLatin1String(kSystemConfigFile), QSettings::IniFormat);
            if (file.status() != QSettings::NoError || !readFile(options, file))
                return std::nullopt;
            options.configFile = QLatin1String(kSystemConfigFile);
        }
    }

    for (qsizetype i = 0; i < settingOptions.size(); ++i) {
        if (!parser.isSet(settingOptions.at(i)))
            continue;
        QString error;
        if (!apply(options, kSettings[i], parser.values(settingOptions.at(i)), error)) {
            std::fprintf(stderr, "ostrel: --%s %s\n", kSettings[i].option, qPrintable(error));
            return std::nullopt;
        }
    }
    options.allowRoot = parser.isSet(rootOption);
    options.numberedKeys = parser.isSet(numberedKeysOption);
    return options;
}

} // namespace ostrel
