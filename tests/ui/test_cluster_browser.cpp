// Choosing a Slurm cluster in the browser: the clusters whose sinfo answers are listed beside the
// machines, and the chosen one is checked through the cluster's commands and handed to the editor.
// Stand-in sinfo and srun on PATH play the cluster (the remote tests run a real one).
#include "RemoteUiFixture.h"

#include "remote/SlurmClusters.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace skedo;
using namespace skedo::test;

namespace {

const QString kBrowser = QStringLiteral("frmNetworkMachines");

QByteArray taskRow(const QString& program)
{
    return row(1, program, "3/11/2026", "10:00 PM", QString(), "Active", "Daily mon tue wed thu fri", {});
}

bool searched(frmNetworkMachines* b)
{
    QElapsedTimer waited;
    waited.start();
    while ((b->tmrLoad->isActive() || b->searching()) && waited.elapsed() < 15000)
        QTest::qWait(20);
    return !b->tmrLoad->isActive() && !b->searching();
}

QStringList entries(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// A command of the stand-in cluster: it answers only for the configuration named "up.conf".
void writeCommand(const QTemporaryDir& dir, const QString& name, const QByteArray& body)
{
    QFile script(dir.filePath(name));
    if (script.open(QIODevice::WriteOnly)) {
        script.write(
            "#!/bin/sh\ncase \"$SLURM_CONF\" in *up.conf) ;; *) echo 'Unable to contact slurm controller' >&2; "
            "exit 1;; esac\n" +
            body);
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

SlurmCluster cluster(const QString& name, const QString& configFile)
{
    SlurmCluster c;
    c.name = name;
    c.configFile = configFile;
    return c;
}

} // namespace

class TestClusterBrowser : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { isolateSettings(); }
    void clusterListedCheckedAndTaken();
};

void TestClusterBrowser::clusterListedCheckedAndTaken()
{
    FakeAvahi avahi(FakeAvahi::listing({"buildbox.local"}));
    writeCommand(avahi.dir, QStringLiteral("sinfo"), "echo main\n");
    writeCommand(avahi.dir, QStringLiteral("srun"), "shift 3; exec \"$@\"\n");
    markSlurmCluster(cluster(QStringLiteral("lab"), avahi.dir.filePath(QStringLiteral("up.conf"))));
    markSlurmCluster(cluster(QStringLiteral("offline"), avahi.dir.filePath(QStringLiteral("down.conf"))));
    RemoteUiFixture f(taskRow("/bin/true"));
    f.openConditions(1);
    QStringList listed;
    whenModal(kBrowser, [&](QWidget* w) {
        auto* b = browserOf(w);
        QVERIFY(searched(b));
        listed = entries(b->lstHosts);
        b->lstHosts->setCurrentItem(b->lstHosts->findItems(QStringLiteral("lab"), Qt::MatchExactly).value(0));
        QVERIFY(!b->chkSsh->isChecked());
        b->cmdOK->click();
        QTRY_VERIFY_WITH_TIMEOUT(!b->isVisible(), 15000);
    });
    f.editor().chkRemoteTask->click();

    QCOMPARE(listed, (QStringList{QStringLiteral("buildbox.local"), QStringLiteral("lab")}));
    QCOMPARE(f.editor().txtRemoteHost->text(), QStringLiteral("lab"));
    QVERIFY(f.ui.boxes->shown.isEmpty());
    QVERIFY(!f.agent.log.contains("connectTest")); // the agent was never asked
}

QTEST_MAIN(TestClusterBrowser)
#include "test_cluster_browser.moc"
