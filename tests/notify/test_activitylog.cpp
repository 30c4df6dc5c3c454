// The activity log's line form and archive rule, and the message pane's 26-line bound.
#include "TestFolder.h"

#include "core/Clock.h"
#include "core/DateText.h"
#include "core/WindowHooks.h"
#include "notify/ActivityLog.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace skedo;
using namespace skedo::test;

class ActivityLogTest : public QObject {
    Q_OBJECT

    FixedClock clock{QDateTime(QDate(2005, 3, 14), QTime(14, 5, 9))};

private Q_SLOTS:
    void initTestCase()
    {
        isolateSettings();
        datetext::setLocale(QLocale(QStringLiteral("en_US")));
    }
    void init() { setClock(&clock); }

    void lineForm()
    {
        TestFolder folder;
        writeLog(QStringLiteral("- first"));
        QCOMPARE(folder.read(QStringLiteral("sktab.log")), QByteArray("3/14/2005 2:05:09 PM - first\r\n"));
        clock.set(QDateTime(QDate(2005, 3, 15), QTime(0, 0)));
        writeLog(QStringLiteral("- midnight"));
        QVERIFY(folder.read(QStringLiteral("sktab.log")).endsWith("\r\n3/15/2005 - midnight\r\n"));
        // A real clock is never at exactly zero milliseconds; the line shows whole seconds.
        clock.set(QDateTime(QDate(2005, 3, 16), QTime(0, 0, 0, 437)));
        writeLog(QStringLiteral("- just after midnight"));
        QVERIFY(folder.read(QStringLiteral("sktab.log")).endsWith("\r\n3/16/2005 - just after midnight\r\n"));
        clock.set(QDateTime(QDate(2005, 3, 16), QTime(0, 0, 1)));
        writeLog(QStringLiteral("- a second later"));
        QVERIFY(folder.read(QStringLiteral("sktab.log")).endsWith("\r\n3/16/2005 12:00:01 AM - a second later\r\n"));
        clock.set(QDateTime(QDate(2005, 3, 14), QTime(14, 5, 9)));
    }

    // A link planted at the log's name is not written through.
    void plantedLinkIsNotFollowed()
    {
        TestFolder folder;
        QTemporaryDir elsewhere;
        const QString victim = elsewhere.filePath(QStringLiteral("victim"));
        QFile v(victim);
        QVERIFY(v.open(QIODevice::WriteOnly));
        v.write("untouched");
        v.write(QByteArray(kLogArchiveLimit + 1, 's'));
        v.close();
        QVERIFY(QFile::link(victim, folder.file(QStringLiteral("sktab.log"))));
        writeLog(QStringLiteral("- through a link"));
        QVERIFY(v.open(QIODevice::ReadOnly));
        QVERIFY(v.readAll().startsWith("untouched" + QByteArray(kLogArchiveLimit + 1, 's')));
        QCOMPARE(v.size(), qint64(9 + kLogArchiveLimit + 1));
        // Nor is what it points to copied into the archive.
        QVERIFY(!folder.exists(QStringLiteral("sktab-old.log")));
    }

    void archive_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("archived");
        QTest::newRow("exactly the limit is appended to") << qint64(3'000'000) << false;
        QTest::newRow("one byte over is archived") << qint64(3'000'001) << true;
    }
    void archive()
    {
        QFETCH(qint64, size);
        QFETCH(bool, archived);
        TestFolder folder;
        folder.write(QStringLiteral("sktab-old.log"), "an earlier archive");
        const QByteArray old(size, 'x');
        folder.write(QStringLiteral("sktab.log"), old);
        writeLog(QStringLiteral("- trigger"));
        const QByteArray log = folder.read(QStringLiteral("sktab.log"));
        if (archived) {
            QCOMPARE(folder.read(QStringLiteral("sktab-old.log")), old);
            QCOMPARE(log, QByteArray("3/14/2005 2:05:09 PM *** Archived sktab.log to sktab-old.log ***\r\n"
                                     "3/14/2005 2:05:09 PM - trigger\r\n"));
        } else {
            QCOMPARE(folder.read(QStringLiteral("sktab-old.log")), QByteArray("an earlier archive"));
            QCOMPARE(log, old + "3/14/2005 2:05:09 PM - trigger\r\n");
        }
    }

    void paneHoldsTwentySixLines()
    {
        TestFolder folder;
        QString shown;
        QObject::connect(&hooks(), &WindowHooks::showPaneText, [&](const QString& text) { shown = text; });
        for (int i = 1; i <= 26; ++i)
            showMessage(QStringLiteral("- line %1").arg(i));
        QCOMPARE(shown.count(QStringLiteral("\r\n")), 26);
        QVERIFY(shown.startsWith(QStringLiteral("3/14/2005 2:05:09 PM - line 26\r\n")));
        QVERIFY(shown.endsWith(QStringLiteral("3/14/2005 2:05:09 PM - line 1\r\n")));
        showMessage(QStringLiteral("- line 27"));
        QCOMPARE(shown, QStringLiteral("3/14/2005 2:05:09 PM - line 27\r\n"));
        QCOMPARE(paneText(), shown);
        QVERIFY(!folder.exists(QStringLiteral("sktab.log"))); // the pane alone writes no log
        reportEvent(QStringLiteral("- both"));
        QVERIFY(shown.startsWith(QStringLiteral("3/14/2005 2:05:09 PM - both\r\n")));
        QCOMPARE(folder.read(QStringLiteral("sktab.log")), QByteArray("3/14/2005 2:05:09 PM - both\r\n"));
    }
};

QTEST_GUILESS_MAIN(ActivityLogTest)
#include "test_activitylog.moc"
