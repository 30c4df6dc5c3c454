// The zone watch on the zone file itself: the usual ways a zone changes are seen and read once, and
// what does not change the zone (a touch, an equal link, another file beside it) reads nothing.
#include "core/LocalZone.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace skedo;

namespace {

constexpr std::time_t kInstant = 1'780'000'000;
constexpr long kKolkata = 19'800;
constexpr long kTokyo = 32'400;

enum class Change {
    RenameOverNewLink,
    RewriteInPlace,
    NamedFileReplaced,
    RemoveThenRecreate,
    RenameOverEqualLink,
    TouchOnly,
    FileBeside
};

} // namespace

Q_DECLARE_METATYPE(Change)

class ZoneFileWatchTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    int copies = 0;
    QByteArray target; // what the link names now, relative to the folder

    QByteArray at(const QByteArray& name) const { return QFile::encodeName(dir.path()) + '/' + name; }
    QByteArray zonePath() const { return at("localtime"); }

    // A zone file of our own, written an hour ago as an installed one would be: glibc takes a file
    // with the inode and second of the one it read as unchanged.
    QByteArray copyOf(const char* zone)
    {
        const QByteArray name = "zones/" + QByteArray(zone).replace('/', '-') + '-' + QByteArray::number(++copies);
        if (!QFile::copy(QStringLiteral("/usr/share/zoneinfo/") + QLatin1String(zone), QFile::decodeName(at(name))))
            qFatal("no zone data for %s", zone);
        backdate(at(name));
        return name;
    }

    static void backdate(const QByteArray& path)
    {
        const timespec past{std::time(nullptr) - 3600, 0};
        const timespec times[2] = {past, past};
        ::utimensat(AT_FDCWD, path.constData(), times, 0);
    }

    // The new link is made beside the path and renamed over it, as timedatectl replaces it.
    void renameOverWithLink(const QByteArray& linkTarget)
    {
        QVERIFY(::symlink(linkTarget.constData(), at("localtime.new").constData()) == 0);
        QVERIFY(::rename(at("localtime.new").constData(), zonePath().constData()) == 0);
        target = linkTarget;
    }

    // The offset the held zone gives, through glibc and through Qt's local time; -1 if they differ.
    static long heldOffset()
    {
        std::tm local{};
        ::localtime_r(&kInstant, &local);
        const long qt = QDateTime::fromSecsSinceEpoch(kInstant).offsetFromUtc();
        return qt == local.tm_gmtoff ? local.tm_gmtoff : -1;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("zones")));
        target = copyOf("Asia/Kolkata");
        QVERIFY(::symlink(target.constData(), zonePath().constData()) == 0);
        qunsetenv("TZ");
        localzone::hold(zonePath());
        QVERIFY(localzone::held());
        QCOMPARE(qgetenv("TZ"), ':' + zonePath());
        QCOMPARE(heldOffset(), kKolkata);
    }

    // Each case starts from a fresh Kolkata file, put in place by a rename the watch has read.
    void init()
    {
        const int reads = localzone::watchCounts().reads;
        renameOverWithLink(copyOf("Asia/Kolkata"));
        QTRY_VERIFY_WITH_TIMEOUT(localzone::watchCounts().reads > reads, 10000);
        QCOMPARE(heldOffset(), kKolkata);
    }

    void zoneChangesAreSeen_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<long>("offset");
        QTest::addColumn<int>("reads");
        QTest::newRow("link renamed over it") << Change::RenameOverNewLink << kTokyo << 1;
        QTest::newRow("named file rewritten in place") << Change::RewriteInPlace << kTokyo << 1;
        // As a zone data update installs the file the link names: written aside, renamed over it.
        QTest::newRow("named file replaced by rename") << Change::NamedFileReplaced << kTokyo << 1;
        QTest::newRow("removed, then made again") << Change::RemoveThenRecreate << kTokyo << 1;
        QTest::newRow("equal link renamed over it") << Change::RenameOverEqualLink << kKolkata << 0;
        QTest::newRow("time stamp touched") << Change::TouchOnly << kKolkata << 0;
        // Last, so that a folder watch left over from the removal above shows here too.
        QTest::newRow("another file beside it") << Change::FileBeside << kKolkata << 0;
    }

    void zoneChangesAreSeen()
    {
        QFETCH(Change, change);
        QFETCH(long, offset);
        QFETCH(int, reads);
        const localzone::WatchCounts before = localzone::watchCounts();
        switch (change) {
        case Change::RenameOverNewLink:
            renameOverWithLink(copyOf("Asia/Tokyo"));
            break;
        case Change::RewriteInPlace: {
            QFile source(QStringLiteral("/usr/share/zoneinfo/Asia/Tokyo"));
            QFile named(QFile::decodeName(at(target)));
            QVERIFY(source.open(QIODevice::ReadOnly) && named.open(QIODevice::WriteOnly | QIODevice::Truncate));
            named.write(source.readAll());
            break;
        }
        case Change::NamedFileReplaced:
            QVERIFY(::rename(at(copyOf("Asia/Tokyo")).constData(), at(target).constData()) == 0);
            break;
        case Change::RemoveThenRecreate: {
            QVERIFY(::unlink(zonePath().constData()) == 0);
            QTRY_VERIFY_WITH_TIMEOUT(localzone::watchCounts().notices > before.notices, 10000);
            // While it is missing the held zone stays.
            QCOMPARE(localzone::watchCounts().reads, before.reads);
            QCOMPARE(heldOffset(), kKolkata);
            const QByteArray tokyo = copyOf("Asia/Tokyo");
            QVERIFY(::symlink(tokyo.constData(), zonePath().constData()) == 0);
            break;
        }
        case Change::RenameOverEqualLink:
            renameOverWithLink(target);
            break;
        case Change::TouchOnly:
            QVERIFY(::utimensat(AT_FDCWD, zonePath().constData(), nullptr, 0) == 0);
            break;
        case Change::FileBeside: {
            // As a password change leaves it: a lock made, written, renamed over another, removed.
            QFile lock(QFile::decodeName(at("passwd.lock")));
            QVERIFY(lock.open(QIODevice::WriteOnly));
            lock.write("x");
            lock.close();
            QVERIFY(::rename(at("passwd.lock").constData(), at("passwd").constData()) == 0);
            QVERIFY(::unlink(at("passwd").constData()) == 0);
            break;
        }
        }
        // A touch after the change tells when the watch has taken in everything before it.
        const int seen = localzone::watchCounts().notices;
        QVERIFY(::utimensat(AT_FDCWD, zonePath().constData(), nullptr, 0) == 0);
        QTRY_VERIFY_WITH_TIMEOUT(localzone::watchCounts().notices > seen, 10000);
        QCOMPARE(localzone::watchCounts().reads, before.reads + reads);
        QCOMPARE(heldOffset(), offset);
        if (change == Change::FileBeside)
            QCOMPARE(localzone::watchCounts().notices, before.notices + 1);
    }
};

QTEST_GUILESS_MAIN(ZoneFileWatchTest)
#include "test_zonefilewatch.moc"
