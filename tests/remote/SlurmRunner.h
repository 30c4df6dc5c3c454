// A real one-node Slurm cluster for the cluster tests: munged with a key made here, slurmctld and
// slurmd in the foreground on free ports, all of it in a folder of its own; needs root.
#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace skedo::test {

class SlurmRunner {
public:
    ~SlurmRunner() { stop(); }

    // Why start failed or the cluster cannot run here (empty after a start that worked).
    QString failure;

    QString path(const QString& name) const { return dir.filePath(name); }
    QString configFile() const { return path(QStringLiteral("slurm.conf")); }
    // A configuration of the same cluster whose controller port nobody listens on.
    QString downConfigFile() const { return path(QStringLiteral("down.conf")); }

    bool start()
    {
        if (::geteuid() != 0)
            return fail(QStringLiteral("a test cluster needs root (munged, slurmd)"));
        for (const QString& program : {QStringLiteral("munged"), QStringLiteral("slurmctld"), QStringLiteral("slurmd"),
                                       QStringLiteral("sbatch"), QStringLiteral("squeue"), QStringLiteral("srun")})
            if (QStandardPaths::findExecutable(program, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")})
                    .isEmpty())
                return fail(program + QStringLiteral(" is not installed (scripts/install-deps.sh installs slurmctld "
                                                     "slurmd slurm-client munge)"));
        if (!dir.isValid())
            return fail(QStringLiteral("no folder for the cluster"));
        QDir().mkpath(path(QStringLiteral("state")));
        QDir().mkpath(path(QStringLiteral("spool")));
        QFile key(path(QStringLiteral("munge.key")));
        QFile random(QStringLiteral("/dev/urandom"));
        if (!key.open(QIODevice::WriteOnly) || !random.open(QIODevice::ReadOnly) ||
            key.write(random.read(1024)) != 1024)
            return fail(QStringLiteral("cannot make the munge key"));
        key.close();
        key.setPermissions(QFileDevice::ReadOwner);
        // The folder is read by munged's and slurmd's checks of who may write there.
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                              QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                              QFileDevice::ExeOther);
        launch(munged, QStringLiteral("munged"),
               {QStringLiteral("-F"), QStringLiteral("-f"), QStringLiteral("--key-file=") + key.fileName(),
                QStringLiteral("--socket=") + path(QStringLiteral("munge.sock")),
                QStringLiteral("--pid-file=") + path(QStringLiteral("munged.pid")),
                QStringLiteral("--seed-file=") + path(QStringLiteral("munged.seed")),
                QStringLiteral("--log-file=") + path(QStringLiteral("munged.log"))},
               QStringLiteral("munged.out"));
        for (int i = 0; i < 100 && !QFile::exists(path(QStringLiteral("munge.sock"))); ++i)
            QTest::qWait(50);
        if (!QFile::exists(path(QStringLiteral("munge.sock"))))
            return fail(QStringLiteral("munged did not start: ") + read(QStringLiteral("munged.out")));
        host = QSysInfo::machineHostName().section(QLatin1Char('.'), 0, 0);
        const quint16 controllerPort = freePort();
        const quint16 nodePort = freePort();
        const quint16 closedPort = freePort();
        write(QStringLiteral("slurm.conf"), config(controllerPort, nodePort));
        // Quick to give up, so that the down cluster's tests take a second, not the default's nine.
        write(QStringLiteral("down.conf"),
              config(closedPort, nodePort) + QStringLiteral("TCPTimeout=1\nMessageTimeout=2\n"));
        launch(controller, QStringLiteral("slurmctld"), {QStringLiteral("-D"), QStringLiteral("-c")},
               QStringLiteral("slurmctld.out"));
        launch(node, QStringLiteral("slurmd"), {QStringLiteral("-D"), QStringLiteral("-N"), kNode},
               QStringLiteral("slurmd.out"));
        // Ready once the node takes jobs.
        for (int i = 0; i < 150; ++i) {
            if (controller.state() == QProcess::NotRunning || node.state() == QProcess::NotRunning)
                break;
            const QString state =
                command(QStringLiteral("sinfo"), {QStringLiteral("--noheader"), QStringLiteral("--format=%t")})
                    .trimmed();
            if (state == QLatin1String("idle"))
                return true;
            QTest::qWait(100);
        }
        return fail(QStringLiteral("the cluster did not come up: ") + read(QStringLiteral("slurmctld.out")) +
                    read(QStringLiteral("slurmd.out")));
    }

    // A client command of the cluster, waited for (the tests' own look at it).
    QString command(const QString& program, const QStringList& args) const
    {
        QProcess p;
        p.setProcessEnvironment(environment());
        p.start(program, args);
        if (!p.waitForFinished(20000))
            p.kill();
        p.waitForFinished(2000);
        return QString::fromLocal8Bit(p.readAllStandardOutput());
    }

    // The cluster's jobs that have not ended, as "id STATE" lines.
    QStringList activeJobs() const
    {
        return command(QStringLiteral("squeue"), {QStringLiteral("--noheader"), QStringLiteral("--format=%i %T")})
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // Every job of the cluster cancelled, waited for until none is left.
    void cancelAll()
    {
        if (controller.state() == QProcess::NotRunning)
            return;
        command(QStringLiteral("scancel"), {QStringLiteral("--full"), QStringLiteral("--user=root")});
        for (int i = 0; i < 100 && !activeJobs().isEmpty(); ++i)
            QTest::qWait(100);
    }

    // Every job cancelled and every daemon ended; also when the test failed half-way.
    void stop()
    {
        cancelAll();
        for (QProcess* p : {&node, &controller, &munged}) {
            if (p->state() == QProcess::NotRunning)
                continue;
            p->terminate();
            if (!p->waitForFinished(5000)) {
                p->kill();
                p->waitForFinished(3000);
            }
        }
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("SLURM_CONF"), configFile());
        return env;
    }

    static inline const QString kNode = QStringLiteral("skedonode");
    QTemporaryDir dir;
    QString host;

private:
    QString config(quint16 controllerPort, quint16 nodePort) const
    {
        return QStringLiteral("ClusterName=skedotest\nSlurmctldHost=%1(127.0.0.1)\nSlurmctldPort=%2\n"
                              "SlurmdPort=%3\nAuthType=auth/munge\nCredType=cred/munge\nAuthInfo=socket=%4\n"
                              "SlurmUser=root\nSlurmdUser=root\nStateSaveLocation=%5\nSlurmdSpoolDir=%6\n"
                              "SlurmctldPidFile=%7\nSlurmdPidFile=%8\nProctrackType=proctrack/linuxproc\n"
                              "TaskPlugin=task/none\nSwitchType=switch/none\nMpiDefault=none\nMailProg=/bin/true\n"
                              "SchedulerType=sched/backfill\nSelectType=select/cons_tres\n"
                              "SelectTypeParameters=CR_Core\nJobCompType=jobcomp/filetxt\nJobCompLoc=%9\n"
                              "AccountingStorageType=accounting_storage/none\nJobAcctGatherType=jobacct_gather/none\n"
                              "ReturnToService=2\nMinJobAge=600\nKillWait=2\n")
                   .arg(host)
                   .arg(controllerPort)
                   .arg(nodePort)
                   .arg(path(QStringLiteral("munge.sock")), path(QStringLiteral("state")),
                        path(QStringLiteral("spool")), path(QStringLiteral("slurmctld.pid")),
                        path(QStringLiteral("slurmd.pid")), path(QStringLiteral("jobcomp.txt"))) +
               QStringLiteral("NodeName=%1 NodeAddr=127.0.0.1 NodeHostname=%2 CPUs=2 State=UNKNOWN\n"
                              "PartitionName=main Nodes=%1 Default=YES MaxTime=INFINITE State=UP\n")
                   .arg(kNode, host);
    }

    // A daemon of this test: it ends with the test's process, even one that crashed.
    void launch(QProcess& p, const QString& program, const QStringList& args, const QString& logName)
    {
        p.setProcessEnvironment(environment());
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.setStandardOutputFile(path(logName));
        p.setStandardInputFile(QProcess::nullDevice());
        p.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        p.start(program, args);
        p.waitForStarted(5000);
    }

    static quint16 freePort()
    {
        QTcpServer probe;
        return probe.listen(QHostAddress::Any, 0) ? probe.serverPort() : 0;
    }

    bool fail(const QString& why)
    {
        failure = why;
        return false;
    }
    void write(const QString& name, const QString& text)
    {
        QFile f(path(name));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(text.toLocal8Bit());
    }
    QString read(const QString& name) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll().right(2000)) : QString();
    }

    QProcess munged;
    QProcess controller;
    QProcess node;
};

} // namespace skedo::test
