// Saves that cannot reach the disk: planted links at the temporary names, a blocked name, a full
// file system. Each failure is shown on the pane and written to the log once per cause.
#include "ScriptedPrompt.h"
#include "TestFolder.h"

#include "core/DateText.h"
#include "notify/ActivityLog.h"
#include "store/TaskFile.h"
#include "store/TaskTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/mount.h>

using namespace skedo;
using namespace skedo::test;

namespace {

QByteArray settingsLine()
{
    return taskLine({"Number", "Task", "Start Date", "Start Time", "Run Task On", "Status", "Frequency"});
}

QByteArray validFile(int tasks)
{
    QByteArray out = settingsLine();
    for (int i = 1; i <= tasks; ++i)
        out += taskLine({QString::number(i), QStringLiteral("/usr/bin/job%1").arg(i), "1/25/2004", "02:30 AM", "",
                         "Active", "Daily mon tue wed thu fri"});
    return out;
}

QByteArray folderRead(const QTemporaryDir& folder, const char* name)
{
    QFile f(folder.filePath(QString::fromLatin1(name)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int countOf(const QString& text, const QString& part)
{
    return int(text.count(part));
}

const QString kNotSaved = QStringLiteral("- The task file could not be saved (");
const QString kSavedAgain = QStringLiteral("- The task file is saved again.");

} // namespace

class SaveFailuresTest : public QObject {
    Q_OBJECT

    void loadTasks(TestFolder& folder, int tasks)
    {
        folder.write(QStringLiteral("sktab.dat"), validFile(tasks));
        ScriptedPrompt prompt;
        QVERIFY(loadTaskFile());
        QCOMPARE(taskTable().taskCount, tasks);
    }

private Q_SLOTS:
    void initTestCase() { isolateSettings(); }
    void init()
    {
        datetext::setLocale(QLocale(QStringLiteral("en_US")));
        resetInvalidFileCount();
    }

    // A link left at a temporary name (by a crash of an older copy, or planted) neither blocks the
    // save nor sends its bytes to the link's target.
    void plantedLinksAreRemoved_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("sktab.dat.tmp") << "sktab.dat.tmp";
        QTest::newRow("sktab.bak.tmp") << "sktab.bak.tmp";
    }
    void plantedLinksAreRemoved()
    {
        QFETCH(QString, name);
        TestFolder folder;
        loadTasks(folder, 2);
        QTemporaryDir elsewhere;
        const QString victim = elsewhere.filePath(QStringLiteral("victim"));
        QFile v(victim);
        QVERIFY(v.open(QIODevice::WriteOnly));
        v.write("untouched");
        v.close();
        QVERIFY(QFile::link(victim, folder.file(name)));
        const QString dangling = folder.file(name == "sktab.dat.tmp" ? "sktab.bak.tmp" : "sktab.dat.tmp");
        QVERIFY(QFile::link(elsewhere.filePath(QStringLiteral("nothing")), dangling));

        for (int save = 0; save < 2; ++save) {
            taskTable().at(1, Field::description) = QStringLiteral("save %1").arg(save);
            QVERIFY(saveTaskFile());
        }
        QCOMPARE(parseTaskFile(folder.read(QStringLiteral("sktab.dat")))->at(1)[Field::description],
                 QStringLiteral("save 1"));
        QCOMPARE(parseTaskFile(folder.read(QStringLiteral("sktab.bak")))->at(1)[Field::description],
                 QStringLiteral("save 0"));
        QFile check(victim);
        QVERIFY(check.open(QIODevice::ReadOnly));
        QCOMPARE(check.readAll(), QByteArray("untouched"));
        QVERIFY(!QFileInfo(folder.file(name)).isSymLink());
        QVERIFY(!QFileInfo::exists(elsewhere.filePath(QStringLiteral("nothing"))));
        QVERIFY(!paneText().contains(kNotSaved));
    }

    // A name that cannot be removed (a folder with a file in it) blocks the backup copy: every
    // failed save leaves the files as they were, the pane and the log say so once, and say again
    // when a save works.
    void blockedSaveIsReportedOncePerCause()
    {
        TestFolder folder;
        loadTasks(folder, 2);
        const QByteArray before = folder.read(QStringLiteral("sktab.dat"));
        QDir(folder.path()).mkpath(QStringLiteral("sktab.bak.tmp/inside"));
        for (int save = 0; save < 3; ++save) {
            taskTable().at(1, Field::description) = QStringLiteral("save %1").arg(save);
            QVERIFY(!saveTaskFile());
        }
        QCOMPARE(folder.read(QStringLiteral("sktab.dat")), before);
        QCOMPARE(countOf(paneText(), kNotSaved), 1);
        QVERIFY(paneText().contains(QStringLiteral("(sktab.bak.tmp: Is a directory). Changes to the tasks are not "
                                                   "kept until a save succeeds.")));
        const QString log = QString::fromUtf8(folder.read(QStringLiteral("sktab.log")));
        QCOMPARE(countOf(log, kNotSaved), 1);

        // Another cause is another report.
        QDir(folder.path()).rmpath(QStringLiteral("sktab.bak.tmp/inside"));
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("sktab.dat.tmp/inside")));
        QVERIFY(!saveTaskFile());
        QVERIFY(!saveTaskFile());
        QCOMPARE(countOf(paneText(), kNotSaved), 2);
        QVERIFY(paneText().contains(QStringLiteral("(sktab.dat.tmp: Is a directory)")));

        QVERIFY(QDir(folder.file(QStringLiteral("sktab.dat.tmp"))).removeRecursively());
        QVERIFY(saveTaskFile());
        QVERIFY(saveTaskFile());
        QCOMPARE(countOf(paneText(), kSavedAgain), 1);
        QCOMPARE(countOf(QString::fromUtf8(folder.read(QStringLiteral("sktab.log"))), kSavedAgain), 1);
        QCOMPARE(parseTaskFile(folder.read(QStringLiteral("sktab.dat")))->at(1)[Field::description],
                 QStringLiteral("save 2"));
    }

    // A full or read-only file system: the save fails without harming the files already there,
    // and the pane tells the user (the log lives on the same file system).
    void fileSystemRefusesTheSave_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("reason");
        QTest::newRow("full") << false << "No space left on device";
        QTest::newRow("read-only") << true << "Read-only file system";
    }
    void fileSystemRefusesTheSave()
    {
        QFETCH(bool, readOnly);
        QFETCH(QString, reason);
        QTemporaryDir mountPoint;
        const QByteArray where = QFile::encodeName(mountPoint.path());
        if (::mount("tmpfs", where.constData(), "tmpfs", 0, "size=64k") != 0)
            QSKIP("mounting a small tmpfs needs root (mount was refused)");
        struct Unmount {
            QByteArray at;
            ~Unmount() { ::umount2(at.constData(), MNT_DETACH); }
        } unmount{where};

        TestFolder scratch; // resets the table, the pane and the hooks
        qputenv("SKEDO_DIR", where);
        QFile dat(mountPoint.filePath(QStringLiteral("sktab.dat")));
        QVERIFY(dat.open(QIODevice::WriteOnly));
        dat.write(validFile(3));
        dat.close();
        ScriptedPrompt prompt;
        QVERIFY(loadTaskFile());
        QFile filler(mountPoint.filePath(QStringLiteral("filler")));
        if (readOnly) {
            QVERIFY(::mount("tmpfs", where.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k") == 0);
        } else {
            QVERIFY(filler.open(QIODevice::WriteOnly));
            const QByteArray block(4096, 'f');
            while (filler.write(block) == block.size() && filler.flush()) {
            }
            filler.close();
        }

        taskTable().at(1, Field::description) = QString(20000, QLatin1Char('d'));
        QVERIFY(!saveTaskFile());
        QVERIFY(!saveTaskFile());
        QCOMPARE(countOf(paneText(), kNotSaved), 1);
        QVERIFY2(paneText().contains(reason), qPrintable(paneText()));
        QVERIFY(dat.open(QIODevice::ReadOnly));
        QCOMPARE(dat.readAll(), validFile(3));
        dat.close();
        QVERIFY(!QFile::exists(mountPoint.filePath(QStringLiteral("sktab.dat.tmp"))));
        QVERIFY(!QFile::exists(mountPoint.filePath(QStringLiteral("sktab.bak.tmp"))));

        if (readOnly)
            QVERIFY(::mount("tmpfs", where.constData(), "tmpfs", MS_REMOUNT, "size=64k") == 0);
        else
            QVERIFY(QFile::remove(filler.fileName()));
        QVERIFY(saveTaskFile());
        QVERIFY(paneText().contains(kSavedAgain));
        QCOMPARE(parseTaskFile(folderRead(mountPoint, "sktab.dat"))->at(1)[Field::description].size(), 20000);
        qunsetenv("SKEDO_DIR");
    }
};

QTEST_GUILESS_MAIN(SaveFailuresTest)
#include "test_savefailures.moc"
