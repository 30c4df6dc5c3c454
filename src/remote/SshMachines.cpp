// The SSH machine list in the settings and the Host entries of an ssh client configuration.
#include "remote/SshMachines.h"

#include "core/Settings.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace skedo {
namespace {

const QString kGroup = QStringLiteral("SshMachines");

void writeAll(const QList<SshMachine>& machines)
{
    const std::unique_ptr<QSettings> s = settings::open();
    s->remove(kGroup);
    s->beginWriteArray(kGroup, static_cast<int>(machines.size()));
    for (int i = 0; i < machines.size(); ++i) {
        s->setArrayIndex(i);
        s->setValue(QStringLiteral("name"), machines.at(i).name);
        s->setValue(QStringLiteral("user"), machines.at(i).user);
        s->setValue(QStringLiteral("port"), machines.at(i).port);
    }
    s->endArray();
}

bool sameName(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace

QList<SshMachine> sshMachines()
{
    const std::unique_ptr<QSettings> s = settings::open();
    QList<SshMachine> machines;
    const int count = s->beginReadArray(kGroup);
    for (int i = 0; i < count; ++i) {
        s->setArrayIndex(i);
        SshMachine m;
        m.name = s->value(QStringLiteral("name")).toString().trimmed();
        m.user = s->value(QStringLiteral("user")).toString().trimmed();
        bool ok = false;
        const int port = s->value(QStringLiteral("port")).toInt(&ok);
        m.port = ok && port > 0 && port < 65536 ? port : 0;
        if (!m.name.isEmpty())
            machines.append(m);
    }
    s->endArray();
    return machines;
}

std::optional<SshMachine> sshMachine(const QString& name)
{
    if (name.trimmed().isEmpty())
        return std::nullopt;
    for (const SshMachine& m : sshMachines())
        if (sameName(m.name, name))
            return m;
    return std::nullopt;
}

bool isSshMachine(const QString& name)
{
    return sshMachine(name).has_value();
}

void markSshMachine(const SshMachine& machine)
{
    QList<SshMachine> machines = sshMachines();
    machines.removeIf([&](const SshMachine& m) { return sameName(m.name, machine.name); });
    SshMachine entry = machine;
    entry.name = entry.name.trimmed();
    entry.user = entry.user.trimmed();
    machines.append(entry);
    writeAll(machines);
}

void unmarkSshMachine(const QString& name)
{
    QList<SshMachine> machines = sshMachines();
    if (machines.removeIf([&](const SshMachine& m) { return sameName(m.name, name); }) > 0)
        writeAll(machines);
}

QString sshConfigFile()
{
    return settings::value(settings::kSshConfigFile).toString().trimmed();
}

QString browsedSshConfigFile()
{
    const QString configured = sshConfigFile();
    return configured.isEmpty() ? QDir::homePath() + QStringLiteral("/.ssh/config") : configured;
}

QStringList parseSshConfigHosts(const QByteArray& content)
{
    static const QRegularExpression hostLine(QStringLiteral("^\\s*host(?:\\s*=\\s*|\\s+)(.*)$"),
                                             QRegularExpression::CaseInsensitiveOption);
    QStringList hosts;
    for (const QByteArray& raw : content.split('\n')) {
        const QRegularExpressionMatch m = hostLine.match(QString::fromUtf8(raw).trimmed());
        if (!m.hasMatch())
            continue;
        const QString patterns = m.captured(1).section(QLatin1Char('#'), 0, 0);
        for (QString name : patterns.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
            name.remove(QLatin1Char('"'));
            if (name.isEmpty() || name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?')) ||
                name.startsWith(QLatin1Char('!')))
                continue;
            if (std::none_of(hosts.cbegin(), hosts.cend(), [&](const QString& h) { return sameName(h, name); }))
                hosts.append(name);
        }
    }
    return hosts;
}

QStringList sshConfigHosts(const QString& configFile)
{
    QFile f(configFile);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return parseSshConfigHosts(f.read(1 << 20));
}

} // namespace skedo
