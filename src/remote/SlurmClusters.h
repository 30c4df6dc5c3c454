// The Slurm clusters that tasks are handed to, kept in the settings, and the clusters the machine
// browser can offer.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <optional>

namespace skedo {

// One cluster reached through its own client commands (sbatch, squeue, scancel, srun, sinfo) on this
// computer, which is one of its login nodes. runTaskOn holds only the name: the transport comes
// from this list.
struct SlurmCluster {
    QString name;
    QString partition;    // empty: the cluster's default partition
    QString account;      // empty: the user's default account
    QString extraOptions; // more sbatch options, split as a command line is
    // The cluster's slurm.conf for its commands (SLURM_CONF); empty for the commands' own default.
    QString configFile;
    // Whether this computer and the cluster's nodes see the same data folder, so that the job writes
    // its output straight into the run's file; otherwise it stays on the cluster.
    bool sharedFolder = true;
};

// The kind a cluster entry of the settings has; entries of other kinds are not Slurm's.
inline const QString kSlurmClusterKind = QStringLiteral("slurm");

QList<SlurmCluster> slurmClusters();
// The cluster of that name (names compare without regard to case); nothing when it is none.
std::optional<SlurmCluster> slurmCluster(const QString& name);
bool isSlurmCluster(const QString& name);
// Adds the cluster or replaces the entry of the same name.
void markSlurmCluster(const SlurmCluster& cluster);
void unmarkSlurmCluster(const QString& name);

// The ClusterName a slurm.conf gives (its last such line; keys without regard to case); empty when none.
QString parseSlurmClusterName(const QByteArray& slurmConf);
// The slurm.conf the commands read without SLURM_CONF, or the one SLURM_CONF names.
QString defaultSlurmConfigFile();

// The clusters the machine browser offers: every listed one whose sinfo answers within the time
// limit, and the cluster of this computer's own slurm.conf when its sinfo answers. Blocks for up to
// timeLimitMs, less once cancelled is set: the browser runs it on its search thread.
QStringList findSlurmClusters(int timeLimitMs, const std::atomic<bool>* cancelled = nullptr);

} // namespace skedo
