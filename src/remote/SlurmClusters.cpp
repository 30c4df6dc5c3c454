// The cluster list in the settings, and the clusters sinfo answers for.
#include "remote/SlurmClusters.h"

#include "core/Settings.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <algorithm>

namespace skedo {
namespace {

const QString kGroup = QStringLiteral("Clusters");

bool sameName(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// Every entry of the group, of every kind, so that writing the Slurm ones keeps the others.
struct Entry {
    QString kind;
    SlurmCluster cluster;
};

QList<Entry> readAll()
{
    const std::unique_ptr<QSettings> s = settings::open();
    QList<Entry> entries;
    const int count = s->beginReadArray(kGroup);
    for (int i = 0; i < count; ++i) {
        s->setArrayIndex(i);
        Entry e;
        e.kind = s->value(QStringLiteral("kind")).toString().trimmed().toLower();
        e.cluster.name = s->value(QStringLiteral("name")).toString().trimmed();
        e.cluster.partition = s->value(QStringLiteral("partition")).toString().trimmed();
        e.cluster.account = s->value(QStringLiteral("account")).toString().trimmed();
        e.cluster.extraOptions = s->value(QStringLiteral("sbatchOptions")).toString().trimmed();
        e.cluster.configFile = s->value(QStringLiteral("configFile")).toString().trimmed();
        e.cluster.sharedFolder = s->value(QStringLiteral("sharedFolder"), true).toBool();
        if (!e.cluster.name.isEmpty())
            entries.append(e);
    }
    s->endArray();
    return entries;
}

void writeAll(const QList<Entry>& entries)
{
    const std::unique_ptr<QSettings> s = settings::open();
    s->remove(kGroup);
    s->beginWriteArray(kGroup, static_cast<int>(entries.size()));
    for (int i = 0; i < entries.size(); ++i) {
        const Entry& e = entries.at(i);
        s->setArrayIndex(i);
        s->setValue(QStringLiteral("kind"), e.kind);
        s->setValue(QStringLiteral("name"), e.cluster.name);
        s->setValue(QStringLiteral("partition"), e.cluster.partition);
        s->setValue(QStringLiteral("account"), e.cluster.account);
        s->setValue(QStringLiteral("sbatchOptions"), e.cluster.extraOptions);
        s->setValue(QStringLiteral("configFile"), e.cluster.configFile);
        s->setValue(QStringLiteral("sharedFolder"), e.cluster.sharedFolder);
    }
    s->endArray();
}

// Starts sinfo for a cluster (configFile empty: the commands' default); it only has to answer.
QProcess* startSinfo(const QString& configFile)
{
    auto* p = new QProcess;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!configFile.isEmpty())
        env.insert(QStringLiteral("SLURM_CONF"), configFile);
    p->setProcessEnvironment(env);
    p->setStandardInputFile(QProcess::nullDevice());
    p->start(QStringLiteral("sinfo"), {QStringLiteral("--noheader"), QStringLiteral("--format=%P")});
    return p;
}

} // namespace

QList<SlurmCluster> slurmClusters()
{
    QList<SlurmCluster> clusters;
    for (const Entry& e : readAll())
        if (e.kind == kSlurmClusterKind)
            clusters.append(e.cluster);
    return clusters;
}

std::optional<SlurmCluster> slurmCluster(const QString& name)
{
    if (name.trimmed().isEmpty())
        return std::nullopt;
    for (const SlurmCluster& c : slurmClusters())
        if (sameName(c.name, name))
            return c;
    return std::nullopt;
}

bool isSlurmCluster(const QString& name)
{
    return slurmCluster(name).has_value();
}

void markSlurmCluster(const SlurmCluster& cluster)
{
    QList<Entry> entries = readAll();
    entries.removeIf([&](const Entry& e) { return sameName(e.cluster.name, cluster.name); });
    Entry entry{kSlurmClusterKind, cluster};
    entry.cluster.name = entry.cluster.name.trimmed();
    entries.append(entry);
    writeAll(entries);
}

void unmarkSlurmCluster(const QString& name)
{
    QList<Entry> entries = readAll();
    if (entries.removeIf(
            [&](const Entry& e) { return e.kind == kSlurmClusterKind && sameName(e.cluster.name, name); }) > 0)
        writeAll(entries);
}

QString parseSlurmClusterName(const QByteArray& slurmConf)
{
    static const QRegularExpression line(QStringLiteral("^\\s*clustername\\s*=\\s*(\\S+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString name;
    for (const QByteArray& raw : slurmConf.split('\n')) {
        const QString text = QString::fromUtf8(raw).section(QLatin1Char('#'), 0, 0);
        const QRegularExpressionMatch m = line.match(text);
        if (m.hasMatch())
            name = m.captured(1);
    }
    return name;
}

QString defaultSlurmConfigFile()
{
    const QString fromEnvironment = qEnvironmentVariable("SLURM_CONF");
    return fromEnvironment.isEmpty() ? QStringLiteral("/etc/slurm/slurm.conf") : fromEnvironment;
}

QStringList findSlurmClusters(int timeLimitMs, const std::atomic<bool>* cancelled)
{
    struct Asked {
        QString name;
        QProcess* sinfo;
    };
    QList<Asked> asked;
    for (const SlurmCluster& c : slurmClusters())
        asked.append({c.name, startSinfo(c.configFile)});
    QFile conf(defaultSlurmConfigFile());
    const QString own = conf.open(QIODevice::ReadOnly) ? parseSlurmClusterName(conf.read(1 << 20)) : QString();
    if (!own.isEmpty() &&
        std::none_of(asked.cbegin(), asked.cend(), [&](const Asked& a) { return sameName(a.name, own); }))
        asked.append({own, startSinfo(QString())});
    // All asked at once: a cluster that does not answer costs the limit once, not once per cluster.
    const QDeadlineTimer deadline(timeLimitMs);
    QStringList found;
    for (const Asked& a : asked) {
        // Short slices, so that a cancelled search ends within one of them.
        bool ended = a.sinfo->state() == QProcess::NotRunning;
        while (!ended && !deadline.hasExpired() && !(cancelled && cancelled->load()))
            ended =
                a.sinfo->waitForFinished(static_cast<int>(qBound(qint64(1), deadline.remainingTime(), qint64(100)))) ||
                a.sinfo->state() == QProcess::NotRunning;
        if (ended && a.sinfo->error() != QProcess::FailedToStart && a.sinfo->exitStatus() == QProcess::NormalExit &&
            a.sinfo->exitCode() == 0)
            found.append(a.name);
        if (!ended) {
            a.sinfo->kill();
            a.sinfo->waitForFinished(1000);
        }
        delete a.sinfo;
    }
    return found;
}

} // namespace skedo
