// The activity log's line form and archive rule, and the message pane's 26-line bound.
#include "TestFolder.h"

#include "core/Clock.h"
#include "core/DateText.h"
#include "core/WindowHooks.h"
#include "notify/ActivityLog.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <optional>

using namespace skedo;
using namespace skedo::test;

namespace {

// What happens to the log between two lines, from outside the program.
enum class LogChange { None, Deleted, RenamedAway, Replaced, EmptiedInPlace, GrownOverLimit, ReplacedByLink };

const QByteArray kFirst = "3/14/2005 2:05:09 PM - first\r\n";
const QByteArray kSecond = "3/14/2005 2:05:09 PM - second\r\n";
const QByteArray kArchivedLine = "3/14/2005 2:05:09 PM *** Archived sktab.log to sktab-old.log ***\r\n";

} // namespace

Q_DECLARE_METATYPE(LogChange)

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

    // The log's descriptor stays open between lines; whatever happens to the file at the log's name
    // in between, the next line goes where a fresh open by the name would put it.
    void nextLineGoesToTheName_data()
    {
        QTest::addColumn<LogChange>("change");
        QTest::addColumn<QByteArray>("log"); // sktab.log afterwards (read through a link)
        QTest::addColumn<QString>("aside");  // another file of the folder afterwards
        QTest::addColumn<QByteArray>("asideBytes");
        const QByteArray grown = kFirst + QByteArray(kLogArchiveLimit, 'x');
        QTest::newRow("untouched") << LogChange::None << kFirst + kSecond << QString() << QByteArray();
        QTest::newRow("deleted") << LogChange::Deleted << kSecond << QString() << QByteArray();
        QTest::newRow("renamed away") << LogChange::RenamedAway << kSecond << QStringLiteral("moved.log") << kFirst;
        QTest::newRow("replaced by another file")
            << LogChange::Replaced << QByteArray("another\r\n") + kSecond << QStringLiteral("moved.log") << kFirst;
        QTest::newRow("emptied in place") << LogChange::EmptiedInPlace << kSecond << QString() << QByteArray();
        QTest::newRow("grown over the limit and archived")
            << LogChange::GrownOverLimit << kArchivedLine + kSecond << QStringLiteral("sktab-old.log") << grown;
        // The link points at the very file the log was: only the name tells it is no longer the log.
        QTest::newRow("replaced by a link to itself")
            << LogChange::ReplacedByLink << kFirst << QStringLiteral("moved.log") << kFirst;
    }
    void nextLineGoesToTheName()
    {
        QFETCH(LogChange, change);
        QFETCH(QByteArray, log);
        QFETCH(QString, aside);
        QFETCH(QByteArray, asideBytes);
        TestFolder folder;
        const QString name = folder.file(QStringLiteral("sktab.log"));
        const QString moved = folder.file(QStringLiteral("moved.log"));
        writeLog(QStringLiteral("- first"));
        QCOMPARE(folder.read(QStringLiteral("sktab.log")), kFirst);
        switch (change) {
        case LogChange::None:
            break;
        case LogChange::Deleted:
            QVERIFY(QFile::remove(name));
            break;
        case LogChange::RenamedAway:
            QVERIFY(QFile::rename(name, moved));
            break;
        case LogChange::Replaced:
            QVERIFY(QFile::rename(name, moved));
            folder.write(QStringLiteral("new.log"), "another\r\n");
            QVERIFY(::rename(QFile::encodeName(folder.file(QStringLiteral("new.log"))).constData(),
                             QFile::encodeName(name).constData()) == 0);
            break;
        case LogChange::EmptiedInPlace:
            QVERIFY(QFile(name).resize(0));
            break;
        case LogChange::GrownOverLimit: {
            QFile outside(name);
            QVERIFY(outside.open(QIODevice::Append));
            outside.write(QByteArray(kLogArchiveLimit, 'x'));
            break;
        }
        case LogChange::ReplacedByLink:
            QVERIFY(QFile::rename(name, moved));
            QVERIFY(QFile::link(moved, name));
            break;
        }
        writeLog(QStringLiteral("- second"));
        QCOMPARE(folder.read(QStringLiteral("sktab.log")), log);
        if (!aside.isEmpty())
            QCOMPARE(folder.read(aside), asideBytes);
        QCOMPARE(QFileInfo(name).isSymLink(), change == LogChange::ReplacedByLink);
    }

    // The scheduler's thread and the file thread write at once: every line arrives whole, each
    // thread's lines in the order it wrote them.
    void linesOfTwoThreads()
    {
        TestFolder folder;
        constexpr int kEach = 2000;
        const auto writeLines = [](const QString& who) {
            for (int i = 0; i < kEach; ++i)
                writeLog(QStringLiteral("- %1 %2").arg(who).arg(i));
        };
        std::unique_ptr<QThread> other(QThread::create(writeLines, QStringLiteral("other")));
        other->start();
        writeLines(QStringLiteral("main"));
        QVERIFY(other->wait());
        const QList<QByteArray> lines = folder.read(QStringLiteral("sktab.log")).split('\n');
        QCOMPARE(lines.size(), 2 * kEach + 1);
        QVERIFY(lines.last().isEmpty());
        QHash<QByteArray, int> next;
        for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
            const QList<QByteArray> words = lines[i].chopped(1).split(' ');
            QVERIFY2(lines[i].startsWith("3/14/2005 2:05:09 PM - ") && lines[i].endsWith('\r') && words.size() == 6,
                     lines[i].constData());
            QCOMPARE(words[5].toInt(), next[words[4]]++);
        }
        QCOMPARE(next.value("main"), kEach);
        QCOMPARE(next.value("other"), kEach);
    }

    // Lines gathered in a batch make the same two files as lines written one by one, also when
    // the archive limit is crossed in the middle of them (several times, with long lines).
    void batchWritesWhatLinesAloneWould_data()
    {
        QTest::addColumn<qint64>("logSize");
        QTest::addColumn<int>("lineLength");
        QTest::newRow("within the limit") << qint64(1000) << 40;
        QTest::newRow("crossing the limit") << qint64(kLogArchiveLimit - 500) << 40;
        QTest::newRow("crossing it again") << qint64(kLogArchiveLimit - 10) << 700'000;
    }
    void batchWritesWhatLinesAloneWould()
    {
        QFETCH(qint64, logSize);
        QFETCH(int, lineLength);
        const auto filesAfter = [&](bool batched) {
            TestFolder folder;
            setClock(&clock);
            folder.write(QStringLiteral("sktab.log"), QByteArray(logSize, 'x'));
            {
                std::optional<ActivityLogBatch> batch;
                if (batched)
                    batch.emplace();
                for (int i = 0; i < 30; ++i)
                    writeLog(QStringLiteral("- %1 ").arg(i) + QString(lineLength, QLatin1Char('y')));
            }
            return std::pair(folder.read(QStringLiteral("sktab.log")), folder.read(QStringLiteral("sktab-old.log")));
        };
        const auto alone = filesAfter(false);
        const auto batched = filesAfter(true);
        QVERIFY(alone.first == batched.first);
        QVERIFY(alone.second == batched.second);
        QVERIFY(alone.first.endsWith("- 29 " + QByteArray(lineLength, 'y') + "\r\n"));
    }

    // A batch's lines wait for its end, the next pass of the event loop, or a line of another
    // thread, which comes after them: nothing is lost and the order is the order of writing.
    void batchedLinesKeepTheirOrder()
    {
        TestFolder folder;
        const auto log = [&] { return folder.read(QStringLiteral("sktab.log")); };
        {
            const ActivityLogBatch batch;
            writeLog(QStringLiteral("- first"));
            QCOMPARE(log(), QByteArray());
            std::unique_ptr<QThread> other(QThread::create([] { writeLog(QStringLiteral("- second")); }));
            other->start();
            QVERIFY(other->wait());
            QCOMPARE(log(), kFirst + kSecond);
            writeLog(QStringLiteral("- third"));
            QCOMPARE(log(), kFirst + kSecond);
            QCoreApplication::processEvents();
            QCOMPARE(log(), kFirst + kSecond + "3/14/2005 2:05:09 PM - third\r\n");
            writeLog(QStringLiteral("- fourth"));
        }
        QCOMPARE(log(), kFirst + kSecond + "3/14/2005 2:05:09 PM - third\r\n3/14/2005 2:05:09 PM - fourth\r\n");
    }

    // The pane's list is kept the same whoever listens, so that a window that comes later draws it right.
    void paneListWhoeverListens_data()
    {
        QTest::addColumn<int>("listener");
        QTest::newRow("nobody") << 0;
        QTest::newRow("the whole text") << 1;
        QTest::newRow("each line") << 2;
    }
    void paneListWhoeverListens()
    {
        QFETCH(int, listener);
        TestFolder folder;
        int texts = 0;
        QString shown;
        if (listener == 1)
            QObject::connect(&hooks(), &WindowHooks::showPaneText, [&](const QString& text) {
                ++texts;
                shown = text;
            });
        if (listener == 2)
            QObject::connect(&hooks(), &WindowHooks::paneLineAdded, [&](const QString&, bool) {});
        QString expected;
        for (int i = 1; i <= 26; ++i) {
            showMessage(QStringLiteral("- line %1").arg(i));
            expected.prepend(QStringLiteral("3/14/2005 2:05:09 PM - line %1\r\n").arg(i));
            QCOMPARE(paneText(), expected);
        }
        showMessage(QStringLiteral("- line 27"));
        QCOMPARE(paneText(), QStringLiteral("3/14/2005 2:05:09 PM - line 27\r\n"));
        QCOMPARE(texts, listener == 1 ? 27 : 0);
        if (listener == 1)
            QCOMPARE(shown, paneText());
        // A window that connects now is told the whole list with the next line.
        QObject::disconnect(&hooks(), &WindowHooks::paneLineAdded, nullptr, nullptr);
        QObject::connect(&hooks(), &WindowHooks::showPaneText, [&](const QString& text) { shown = text; });
        showMessage(QStringLiteral("- line 28"));
        QCOMPARE(shown, QStringLiteral("3/14/2005 2:05:09 PM - line 28\r\n3/14/2005 2:05:09 PM - line 27\r\n"));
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
