// The holiday file: defaults, validation, the sorted table and the editor's list in file order.
#include "core/Clock.h"
#include "core/DateText.h"
#include "core/WindowHooks.h"
#include "engine/HolidayParse.h"
#include "engine/HolidaySave.h"
#include "engine/Holidays.h"

#include "TestFolder.h"

#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace skedo;

namespace {

const QByteArray kDefaults2026 = "12/25/2026-!-Christmas Day\r\n01/01/2027-!-New Year's Day\r\n";

struct Loaded {
    QStringList shown;
    int shownCalls = 0;
};

// Loads holiday.inf of the folder and records what the editor's list was given.
Loaded load()
{
    Loaded result;
    QObject::connect(&hooks(), &WindowHooks::showHolidayList, [&result](const QStringList& texts) {
        result.shown = texts;
        ++result.shownCalls;
    });
    loadHolidays();
    QObject::disconnect(&hooks(), &WindowHooks::showHolidayList, nullptr, nullptr);
    return result;
}

QStringList keys()
{
    QStringList out;
    for (const auto& entry : holidayTable())
        out << entry[1];
    return out;
}

} // namespace

class HolidaysTest : public QObject {
    Q_OBJECT

    FixedClock clock{QDateTime(QDate(2026, 6, 15), QTime(9, 0))};

private Q_SLOTS:
    void init()
    {
        datetext::setLocale(QLocale(QStringLiteral("en_US")));
        holidayTable().clear();
    }

    void firstRunWritesDefaults()
    {
        test::TestFolder folder;
        setClock(&clock);
        const Loaded loaded = load();
        QCOMPARE(folder.read(QStringLiteral("holiday.inf")), kDefaults2026);
        QCOMPARE(holidayFilePath(), folder.file(QStringLiteral("holiday.inf")));
        QCOMPARE(loaded.shownCalls, 1);
        QCOMPARE(loaded.shown, QStringList({QStringLiteral("12/25/2026\tChristmas Day"),
                                            QStringLiteral("01/01/2027\tNew Year's Day")}));
        QVERIFY(isHoliday(QDate(2026, 12, 25)));
        QVERIFY(isHoliday(QDate(2027, 1, 1)));
        QVERIFY(!isHoliday(QDate(2027, 12, 25))); // holidays carry their year
        QVERIFY(!isHoliday(QDate(2026, 1, 1)));
        QVERIFY(!isHoliday(QDate()));
        QVERIFY(!isHoliday(QDate(12026, 12, 25)));
    }

    void writeDefaultsReplacesFileAndTable()
    {
        test::TestFolder folder;
        setClock(&clock);
        folder.write(QStringLiteral("holiday.inf"), "07/04/2026-!-Independence Day\r\n");
        load();
        QVERIFY(isHoliday(QDate(2026, 7, 4)));
        writeDefaultHolidays();
        QCOMPARE(folder.read(QStringLiteral("holiday.inf")), kDefaults2026);
        QVERIFY(!isHoliday(QDate(2026, 7, 4)));
        QVERIFY(isHoliday(QDate(2026, 12, 25)));
        QCOMPARE(holidayTable().size(), size_t(2));
    }

    // A folder that cannot take the file still leaves the defaults in force for the run.
    void unwritableFolderKeepsDefaultsInMemory()
    {
        test::TestFolder folder;
        setClock(&clock);
        folder.write(QStringLiteral("plain"), "not a folder");
        qputenv("SKEDO_DIR", QFile::encodeName(folder.file(QStringLiteral("plain"))));
        const Loaded loaded = load();
        QVERIFY(!QFile::exists(holidayFilePath()));
        QCOMPARE(loaded.shown.size(), 2);
        QVERIFY(isHoliday(QDate(2026, 12, 25)));
        QVERIFY(isHoliday(QDate(2027, 1, 1)));
    }

    void validFiles_data()
    {
        QTest::addColumn<QString>("localeName");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("sortedKeys");

        for (const char* name : {"en_US", "en_GB", "de_DE"}) {
            const QString l = QString::fromLatin1(name);
            auto row = [&](const char* tag) -> QTestData& { return QTest::addRow("%s %s", tag, name); };
            row("dated") << l << QByteArray("12/25/2026-!-Christmas\r\n") << QStringList{"12/25/2026\tChristmas"}
                         << QStringList{"20261225"};
            row("duplicates kept") << l << QByteArray("12/25/2026-!-A\r\n12/25/2026-!-B\r\n")
                                   << QStringList{"12/25/2026\tA", "12/25/2026\tB"}
                                   << QStringList{"20261225", "20261225"};
            row("sorted by date, listed in file order")
                << l << QByteArray("07/04/2027-!-B\r\n01/01/2026-!-A\r\n12/25/2026-!-C\r\n02/01/2026-!-D")
                << QStringList{"07/04/2027\tB", "01/01/2026\tA", "12/25/2026\tC", "02/01/2026\tD"}
                << QStringList{"20260101", "20260201", "20261225", "20270704"};
            row("description cut at a further separator")
                << l << QByteArray("12/25/2026-!-Christmas-!-ignored\r\n") << QStringList{"12/25/2026\tChristmas"}
                << QStringList{"20261225"};
            row("blank lines and bare LF") << l << QByteArray("\n   \r\n12/25/2026-!-X\n\t\n")
                                           << QStringList{"12/25/2026\tX"} << QStringList{"20261225"};
            row("empty description") << l << QByteArray("12/25/2026-!-\r\n") << QStringList{"12/25/2026\t"}
                                     << QStringList{"20261225"};
            row("empty file") << l << QByteArray() << QStringList{} << QStringList{};
            row("blank lines only") << l << QByteArray("\r\n  \r\n") << QStringList{} << QStringList{};
            row("UTF-8 description") << l << QByteArray("12/24/2026-!-Heiligabend \xc3\xa4\r\n")
                                     << QStringList{QString::fromUtf8("12/24/2026\tHeiligabend \xc3\xa4")}
                                     << QStringList{"20261224"};
        }
    }

    void validFiles()
    {
        QFETCH(QString, localeName);
        QFETCH(QByteArray, content);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, sortedKeys);
        datetext::setLocale(QLocale(localeName));
        test::TestFolder folder;
        setClock(&clock);
        folder.write(QStringLiteral("holiday.inf"), content);

        const Loaded loaded = load();
        QCOMPARE(folder.read(QStringLiteral("holiday.inf")), content); // a valid file is left alone
        QCOMPARE(loaded.shown, shown);
        QCOMPARE(keys(), sortedKeys);
        for (const QString& key : sortedKeys)
            QVERIFY(isHoliday(QDate::fromString(key, QStringLiteral("yyyyMMdd"))));
        QVERIFY(!isHoliday(QDate(2026, 12, 26)));
        if (sortedKeys.isEmpty())
            QVERIFY(!isHoliday(QDate(2026, 12, 25)));
    }

    void invalidFilesAreReplaced_data()
    {
        QTest::addColumn<QString>("localeName");
        QTest::addColumn<QByteArray>("content");
        QByteArray tenThousandBad;
        for (int i = 0; i < 10000; ++i)
            tenThousandBad += "12/25/2026-!-fine\r\n";
        tenThousandBad += "oops\r\n";

        for (const char* name : {"en_US", "en_GB", "de_DE"}) {
            const QString l = QString::fromLatin1(name);
            auto row = [&](const char* tag) -> QTestData& { return QTest::addRow("%s %s", tag, name); };
            row("date without leading zeros") << l << QByteArray("1/5/2026-!-X\r\n");
            row("no separator") << l << QByteArray("12/25/2026 Christmas\r\n");
            row("not a date") << l << QByteArray("13/45/2026-!-X\r\n");
            row("day and month swapped") << l << QByteArray("25/12/2026-!-X\r\n");
            row("other separator") << l << QByteArray("2026-12-25-!-X\r\n");
            row("leading blank") << l << QByteArray(" 12/25/2026-!-X\r\n");
            row("one bad line among good ones") << l << QByteArray("12/25/2026-!-A\r\nbad\r\n01/01/2027-!-B\r\n");
            row("short line") << l << QByteArray("12/25\r\n");
            row("binary") << l << QByteArray("\x00\xff\xfe-!-\x01\x02\r\n\x80", 12);
            row("megabyte line") << l << QByteArray(1 << 20, 'x');
            row("10,000 lines, the last bad") << l << tenThousandBad;
        }
    }

    void invalidFilesAreReplaced()
    {
        QFETCH(QString, localeName);
        QFETCH(QByteArray, content);
        datetext::setLocale(QLocale(localeName));
        test::TestFolder folder;
        setClock(&clock);
        folder.write(QStringLiteral("holiday.inf"), content);

        const Loaded loaded = load();
        QCOMPARE(folder.read(QStringLiteral("holiday.inf")), kDefaults2026);
        QCOMPARE(loaded.shown, QStringList({QStringLiteral("12/25/2026\tChristmas Day"),
                                            QStringLiteral("01/01/2027\tNew Year's Day")}));
        QCOMPARE(keys(), QStringList({QStringLiteral("20261225"), QStringLiteral("20270101")}));
        // The user's lines are kept beside the file, and the log says where.
        const QString kept = QStringLiteral("holiday.inf.invalid-20260615-090000");
        QCOMPARE(folder.read(kept), content);
        QVERIFY(folder.read(QStringLiteral("sktab.log"))
                    .contains(("- holiday.inf is invalid; it was kept as " + folder.file(kept) +
                               " and the default holidays "
                               "replace it.")
                                  .toUtf8()));
    }

    void largeFileIsSorted()
    {
        test::TestFolder folder;
        QByteArray content;
        QStringList expected;
        // Descending dates with repeats: the worst order for a naive pivot choice.
        for (int i = 0; i < 10000; ++i) {
            const QDate d = QDate(2040, 1, 1).addDays(-(i / 2));
            content += d.toString(QStringLiteral("MM/dd/yyyy")).toLatin1() + "-!-day " + QByteArray::number(i) + "\r\n";
            expected << d.toString(QStringLiteral("yyyyMMdd"));
        }
        folder.write(QStringLiteral("holiday.inf"), content);
        const Loaded loaded = load();
        QCOMPARE(loaded.shown.size(), 10000);
        QVERIFY(loaded.shown.first().startsWith(QStringLiteral("01/01/2040\tday 0")));
        std::sort(expected.begin(), expected.end());
        QCOMPARE(keys(), expected);
        QVERIFY(isHoliday(QDate(2040, 1, 1)));
        QVERIFY(isHoliday(QDate(2040, 1, 1).addDays(-4999)));
        QVERIFY(!isHoliday(QDate(2040, 1, 2)));
        QVERIFY(!isHoliday(QDate(2040, 1, 1).addDays(-5000)));
    }

    void parserKeepsEntriesInFileOrder()
    {
        const auto entries = parseHolidayText("02/02/2026-!-b\n01/01/2026-!-a\n");
        QVERIFY(entries);
        QCOMPARE(entries->size(), size_t(2));
        QCOMPARE((*entries)[0][0], QStringLiteral("02/02/2026\tb"));
        QCOMPARE((*entries)[0][1], QStringLiteral("20260202"));
        QVERIFY(!parseHolidayText("02/30/2026-!-no such day"));
        QCOMPARE(defaultHolidayText(2026), kDefaults2026);
    }

    // Every entry a file gives is written back so that it reads the same, on its own and through
    // the editor's save; the first row is one the fuzz target found.
    void entriesWrittenReadBack_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("tab and -! in the date part")
            << QByteArray("07/04/2226-!\t-!-") << QStringList{"07/04/2226-! \t"};
        QTest::newRow("tab in the date part")
            << QByteArray("12/25/2026\tobserved-!-Christmas\r\n") << QStringList{"12/25/2026 observed\tChristmas"};
        QTest::newRow("text after the date")
            << QByteArray("12/25/2026 (observed)-!-Christmas\r\n") << QStringList{"12/25/2026 (observed)\tChristmas"};
        QTest::newRow("description starting with !-")
            << QByteArray("12/25/2026-!-!-Christmas\r\n") << QStringList{"12/25/2026\t!-Christmas"};
        QTest::newRow("description ending in -!")
            << QByteArray("12/25/2026-!-Christmas -!\r\n") << QStringList{"12/25/2026\tChristmas -!"};
        QTest::newRow("tab in the description")
            << QByteArray("12/25/2026-!-Christmas\tDay\r\n") << QStringList{"12/25/2026\tChristmas\tDay"};
    }

    void entriesWrittenReadBack()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, shown);
        const auto entries = parseHolidayText(content);
        QVERIFY(entries);
        QStringList texts;
        for (const auto& entry : *entries)
            texts << entry[0];
        QCOMPARE(texts, shown);
        const auto again = parseHolidayText(composeHolidayText(*entries));
        QVERIFY(again);
        QCOMPARE(*again, *entries);
        if (checkHolidayEntries(texts).fault == HolidayEntryFault::None) {
            const PairTable sorted = sortedHolidayEntries(texts);
            QCOMPARE(parseHolidayText(composeHolidayText(sorted)), std::optional<PairTable>(sorted));
        }
    }

    // A pipe, a device or a link at holiday.inf is never read or written through: it is moved
    // aside unread, the log names it, and the defaults become a regular file in its place.
    void notRegularFilesAreMovedAside_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("named pipe") << "fifo";
        QTest::newRow("link to /dev/zero") << "zero";
        QTest::newRow("link to an invalid file") << "link";
    }
    void notRegularFilesAreMovedAside()
    {
        QFETCH(QString, kind);
        test::TestFolder folder;
        setClock(&clock);
        const QByteArray path = QFile::encodeName(holidayFilePath());
        const QByteArray target = "not a holiday line\r\n";
        folder.write(QStringLiteral("elsewhere.inf"), target);
        if (kind == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(path.constData(), 0600), 0);
        else
            QCOMPARE(::symlink(kind == QLatin1String("zero") ? "/dev/zero" : "elsewhere.inf", path.constData()), 0);
        struct stat before {};
        QCOMPARE(::lstat(path.constData(), &before), 0);

        const Loaded loaded = load();
        QCOMPARE(loaded.shown.size(), 2);
        QVERIFY(isHoliday(QDate(2026, 12, 25)));
        QCOMPARE(folder.read(QStringLiteral("holiday.inf")), kDefaults2026);
        struct stat now {};
        QCOMPARE(::lstat(path.constData(), &now), 0);
        QVERIFY(S_ISREG(now.st_mode));
        // What was there is kept as it was: the same kind of thing, and the link's target untouched.
        const QString kept = QStringLiteral("holiday.inf.invalid-20260615-090000");
        struct stat keptInfo {};
        QCOMPARE(::lstat(QFile::encodeName(folder.file(kept)).constData(), &keptInfo), 0);
        QCOMPARE(keptInfo.st_mode & S_IFMT, before.st_mode & S_IFMT);
        QCOMPARE(folder.read(QStringLiteral("elsewhere.inf")), target);
        const QByteArray what = kind == QLatin1String("fifo") ? "a named pipe" : "a symbolic link";
        const QByteArray log = folder.read(QStringLiteral("sktab.log"));
        QVERIFY2(log.contains("- holiday.inf is " + what + ", not a regular file; it was moved aside unread as " +
                              QFile::encodeName(folder.file(kept)) + " and the default holidays replace it."),
                 log.constData());
    }

    // Holidays an older single-byte program wrote keep their letters, and the file becomes UTF-8.
    void windows1252FileIsReadAndSavedAsUtf8()
    {
        test::TestFolder folder;
        setClock(&clock);
        const QByteArray original = "07/14/2026-!-F\xEAte nationale\r\n";
        folder.write(QStringLiteral("holiday.inf"), original);
        const Loaded loaded = load();
        QCOMPARE(loaded.shown, QStringList({QString::fromUtf8("07/14/2026\tFête nationale")}));
        QCOMPARE(folder.read(QStringLiteral("holiday.inf")),
                 QString::fromUtf8("07/14/2026-!-Fête nationale\r\n").toUtf8());
        const QString kept = QStringLiteral("holiday.inf.windows-1252-20260615-090000");
        QCOMPARE(folder.read(kept), original);
        QVERIFY(folder.read(QStringLiteral("sktab.log"))
                    .contains("- holiday.inf is not UTF-8 text; it was read as Windows-1252, kept as " +
                              QFile::encodeName(folder.file(kept)) + ", and is saved as UTF-8."));
    }
};

QTEST_GUILESS_MAIN(HolidaysTest)
#include "test_holidays.moc"
