// Data files that are not what they seem: pipes, devices and links at a data file's name, reads
// bounded by what is read, and a task file written in Windows-1252.
#include "ScriptedPrompt.h"
#include "TestFolder.h"

#include "core/Clock.h"
#include "core/DataFolder.h"
#include "core/TextEncoding.h"
#include "store/RegularFile.h"
#include "store/TaskFile.h"
#include "store/TaskTable.h"

#include <QDir>
#include <QTest>

#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace skedo;
using namespace skedo::test;

namespace {

// Watches a named pipe from the writing side, through a second name of its own (the program may
// move the first): a writer can open it without blocking only while someone holds it open for
// reading, so every successful open is a reader the program opened.
class PipeWatch {
public:
    explicit PipeWatch(const QString& path) : path_(QFile::encodeName(path))
    {
        thread_ = std::thread([this] {
            while (!done_) {
                const int fd = ::open(path_.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    readersSeen_ = true;
                    ::close(fd); // the blocked reader gets its end of file and goes on
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    }
    ~PipeWatch()
    {
        done_ = true;
        thread_.join();
    }
    bool readersSeen() const { return readersSeen_; }

private:
    QByteArray path_;
    std::atomic<bool> done_{false};
    std::atomic<bool> readersSeen_{false};
    std::thread thread_;
};

mode_t kindAt(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? (info.st_mode & S_IFMT) : 0;
}

// The names beside sktab.dat that a recovery kept, with the kind of each.
QStringList keptNames(const TestFolder& folder, const QString& file)
{
    return QDir(folder.path())
        .entryList({file + QStringLiteral(".*-*")}, QDir::AllEntries | QDir::System | QDir::Hidden);
}

} // namespace

class DataFilesTest : public QObject {
    Q_OBJECT

    FixedClock clock{QDateTime(QDate(2027, 1, 5), QTime(9, 30))};

private Q_SLOTS:
    void initTestCase() { isolateSettings(); }
    void init() { resetInvalidFileCount(); }

    // What the reader gives for each kind of thing at the name, and that its bound counts the
    // bytes it read, not the size the file system states.
    void readerRefusesAndBounds_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("outcome");
        QTest::newRow("regular") << "regular" << int(DataFileOutcome::Read);
        QTest::newRow("missing") << "missing" << int(DataFileOutcome::Missing);
        QTest::newRow("named pipe") << "fifo" << int(DataFileOutcome::NotRegular);
        QTest::newRow("link to a regular file") << "link" << int(DataFileOutcome::NotRegular);
        QTest::newRow("link to /dev/zero") << "zero" << int(DataFileOutcome::NotRegular);
        QTest::newRow("folder") << "folder" << int(DataFileOutcome::NotRegular);
        QTest::newRow("too large") << "large" << int(DataFileOutcome::TooLarge);
    }
    void readerRefusesAndBounds()
    {
        QFETCH(QString, kind);
        QFETCH(int, outcome);
        TestFolder folder;
        const QString path = folder.file(QStringLiteral("data"));
        folder.write(QStringLiteral("target"), "content\n");
        const QByteArray name = QFile::encodeName(path);
        if (kind == QLatin1String("regular"))
            folder.write(QStringLiteral("data"), "content\n");
        else if (kind == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        else if (kind == QLatin1String("link"))
            QCOMPARE(::symlink("target", name.constData()), 0);
        else if (kind == QLatin1String("zero"))
            QCOMPARE(::symlink("/dev/zero", name.constData()), 0);
        else if (kind == QLatin1String("folder"))
            QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("data")));
        else if (kind == QLatin1String("large"))
            folder.write(QStringLiteral("data"), QByteArray(100, 'x'));
        const DataFileRead read = readDataFile(path, 64);
        QCOMPARE(int(read.outcome), outcome);
        if (read.outcome == DataFileOutcome::Read)
            QCOMPARE(read.content, QByteArray("content\n"));
        else
            QVERIFY(read.content.isEmpty());
        if (read.outcome == DataFileOutcome::NotRegular)
            QVERIFY2(read.reason.startsWith(QStringLiteral("data is ")), qPrintable(read.reason));
    }

    // /proc files state a size of 0 and hold more: only the bytes actually read count.
    void boundCountsBytesRead()
    {
        struct stat info {};
        QCOMPARE(::lstat("/proc/self/maps", &info), 0);
        QCOMPARE(info.st_size, off_t(0));
        QCOMPARE(int(readDataFile(QStringLiteral("/proc/self/maps"), 16).outcome), int(DataFileOutcome::TooLarge));
    }

    // A pipe or a link at sktab.dat is never read through: start-up neither waits on the pipe nor
    // reads the link's target; the thing is moved aside unread, the log names it, and a regular
    // default file takes its place.
    void taskFileThatIsNotRegular_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("named pipe") << "fifo";
        QTest::newRow("link to a task file") << "link";
        QTest::newRow("link to /dev/zero") << "zero";
    }
    void taskFileThatIsNotRegular()
    {
        QFETCH(QString, kind);
        TestFolder folder;
        setClock(&clock);
        const QString dat = taskFilePath();
        const QByteArray target =
            defaultSettingsLine() + taskLine({"1", "/bin/true", "1/5/2027", "10:00 AM", "", "Active", "Once"});
        folder.write(QStringLiteral("elsewhere.dat"), target);
        std::unique_ptr<PipeWatch> watch;
        const QByteArray name = QFile::encodeName(dat);
        if (kind == QLatin1String("fifo")) {
            const QString watched = folder.file(QStringLiteral("watched-pipe"));
            QCOMPARE(::mkfifo(QFile::encodeName(watched).constData(), 0600), 0);
            QCOMPARE(::link(QFile::encodeName(watched).constData(), name.constData()), 0);
            watch = std::make_unique<PipeWatch>(watched);
        } else if (kind == QLatin1String("link")) {
            QCOMPARE(::symlink("elsewhere.dat", name.constData()), 0);
        } else {
            QCOMPARE(::symlink("/dev/zero", name.constData()), 0);
        }
        const mode_t before = kindAt(dat);

        ScriptedPrompt prompt;
        prompt.answers = {PromptAnswer::Yes}; // continue with an empty schedule
        QVERIFY(loadTaskFile());
        if (watch)
            QVERIFY2(!watch->readersSeen(), "the load opened the pipe for reading");
        QCOMPARE(prompt.shown.size(), 1);
        QVERIFY2(
            prompt.last().text.contains(QStringLiteral("sktab.dat is not a regular file; it was moved aside unread")),
            qPrintable(prompt.last().text));
        QCOMPARE(taskTable().taskCount, 0);
        // The name holds a regular default file; the thing that was there is kept as it was.
        QCOMPARE(kindAt(dat), mode_t(S_IFREG));
        const QStringList kept = keptNames(folder, QStringLiteral("sktab.dat"));
        QCOMPARE(kept.size(), 1);
        QCOMPARE(kindAt(folder.file(kept.first())), before);
        QCOMPARE(folder.read(QStringLiteral("elsewhere.dat")), target);
        const QByteArray log = folder.read(QStringLiteral("sktab.log"));
        QVERIFY2(log.contains("- sktab.dat is " +
                              QByteArray(kind == QLatin1String("fifo") ? "a named pipe" : "a symbolic link") +
                              ", not a regular file; it was moved aside unread as " +
                              QFile::encodeName(folder.file(kept.first()))),
                 log.constData());
    }

    // A save never copies or writes through a link put at sktab.dat after the load: it fails,
    // naming the file, and the link's target stays as it was.
    void saveRefusesALinkPutInPlace()
    {
        TestFolder folder;
        setClock(&clock);
        folder.write(QStringLiteral("sktab.dat"), defaultSettingsLine());
        QVERIFY(loadTaskFile());
        folder.write(QStringLiteral("elsewhere.dat"), "not ours\n");
        QVERIFY(QFile::remove(taskFilePath()));
        QCOMPARE(::symlink("elsewhere.dat", QFile::encodeName(taskFilePath()).constData()), 0);
        QVERIFY(!saveTaskFile());
        QCOMPARE(folder.read(QStringLiteral("elsewhere.dat")), QByteArray("not ours\n"));
        QVERIFY(!folder.exists(QStringLiteral("sktab.bak")));
        QVERIFY(folder.read(QStringLiteral("sktab.log")).contains("sktab.dat is a symbolic link, not a regular file"));
    }

    // A kept copy is a file of its own: a write in place of the original later leaves it as it was.
    void keptCopyIsARealCopy()
    {
        TestFolder folder;
        setClock(&clock);
        folder.write(QStringLiteral("sktab.dat"), "not a task file\n");
        ScriptedPrompt prompt;
        prompt.answers = {PromptAnswer::Yes};
        QVERIFY(loadTaskFile());
        const QStringList kept = keptNames(folder, QStringLiteral("sktab.dat"));
        QCOMPARE(kept.size(), 1);
        struct stat original {
        }, copy{};
        QCOMPARE(::stat(QFile::encodeName(taskFilePath()).constData(), &original), 0);
        QCOMPARE(::stat(QFile::encodeName(folder.file(kept.first())).constData(), &copy), 0);
        QVERIFY(original.st_ino != copy.st_ino);
        QCOMPARE(copy.st_nlink, nlink_t(1));
        QCOMPARE(folder.read(kept.first()), QByteArray("not a task file\n"));
    }

    // A task file an older single-byte program wrote keeps its letters: read as Windows-1252,
    // the original kept, a line in the log, and saved as UTF-8 at once.
    void windows1252TaskFile()
    {
        TestFolder folder;
        setClock(&clock);
        QStringList fields = {"1", "/bin/true", "1/5/2027", "10:00 AM", "", "Active", "Once"};
        while (fields.size() < Field::description)
            fields << QString();
        fields << QStringLiteral("DESCRIPTION");
        const QByteArray original =
            defaultSettingsLine() + taskLine(fields).replace("DESCRIPTION", "caf\xE9 \x80 \x93quoted\x94");
        folder.write(QStringLiteral("sktab.dat"), original);
        ScriptedPrompt prompt;
        QVERIFY(loadTaskFile());
        QCOMPARE(prompt.shown.size(), 0);
        QCOMPARE(taskTable().taskCount, 1);
        QCOMPARE(taskTable().at(1, Field::description), QString::fromUtf8("café € “quoted”"));
        const QStringList kept = keptNames(folder, QStringLiteral("sktab.dat"));
        QCOMPARE(kept.size(), 1);
        QVERIFY(kept.first().startsWith(QStringLiteral("sktab.dat.windows-1252-")));
        QCOMPARE(folder.read(kept.first()), original);
        const QByteArray saved = folder.read(QStringLiteral("sktab.dat"));
        QVERIFY(saved.contains(QString::fromUtf8("café € “quoted”").toUtf8()));
        QVERIFY(folder.read(QStringLiteral("sktab.log"))
                    .contains("- sktab.dat is not UTF-8 text; it was read as Windows-1252, kept as "));
        // Read again, it is UTF-8 and nothing more is kept.
        QVERIFY(loadTaskFile());
        QCOMPARE(taskTable().at(1, Field::description), QString::fromUtf8("café € “quoted”"));
        QCOMPARE(keptNames(folder, QStringLiteral("sktab.dat")).size(), 1);
    }

    void windows1252Table()
    {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        const QString text = fromWindows1252(all);
        QCOMPARE(text.size(), 256);
        QCOMPARE(text.at(0x41), QChar(u'A'));
        QCOMPARE(text.at(0x80), QChar(u'€'));
        QCOMPARE(text.at(0x9F), QChar(u'Ÿ'));
        QCOMPARE(text.at(0x81), QChar(0x81));
        QCOMPARE(text.at(0xE9), QChar(u'é'));
        bool fallback = true;
        QCOMPARE(decodeDataText(QByteArray("caf\xC3\xA9"), fallback), QString::fromUtf8("café"));
        QVERIFY(!fallback);
    }
};

QTEST_GUILESS_MAIN(DataFilesTest)
#include "test_datafiles.moc"
