// The quicksort and the bisection search over pair tables.
#include "store/SortSearch.h"

#include <QRandomGenerator>
#include <QStringList>
#include <QTest>

using namespace skedo;

namespace {

PairTable tableOf(const QStringList& keys)
{
    PairTable table;
    for (int i = 0; i < keys.size(); ++i)
        table.push_back({QStringLiteral("item%1").arg(i), keys[i]});
    return table;
}

QStringList keysOf(const PairTable& table)
{
    QStringList keys;
    for (const auto& entry : table)
        keys << entry[1];
    return keys;
}

} // namespace

class SortSearchTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sortsByCharacterCode()
    {
        PairTable table = tableOf({"b", "9", "B", "10", "a", "A", "\u00e9", "Z"});
        clsSortSearch::mQuickSort(table, 0, int(table.size()) - 1);
        QCOMPARE(keysOf(table), (QStringList{"10", "9", "A", "B", "Z", "a", "b", "\u00e9"}));
        // Items travel with their keys.
        for (const auto& entry : table)
            QCOMPARE(tableOf({"b", "9", "B", "10", "a", "A", "\u00e9", "Z"})[entry[0].mid(4).toInt()][1], entry[1]);
    }

    void sortsUtf16CodeUnits()
    {
        // U+1F600 is stored as the surrogates D83D DE00, which sort before U+FF5E.
        PairTable table = tableOf({"\uff5e", QString::fromUcs4(U"\U0001F600")});
        clsSortSearch::mQuickSort(table, 0, 1);
        QCOMPARE(table[0][1], QString::fromUcs4(U"\U0001F600"));
    }

    void sortsOnlyTheRange()
    {
        PairTable table = tableOf({"z", "d", "c", "b", "a"});
        clsSortSearch::mQuickSort(table, 1, 3);
        QCOMPARE(keysOf(table), (QStringList{"z", "b", "c", "d", "a"}));
    }

    void emptyRangesLeaveTheTable_data()
    {
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("high");
        QTest::newRow("high equals low") << 1 << 1;
        QTest::newRow("high below low") << 2 << 0;
    }

    void emptyRangesLeaveTheTable()
    {
        QFETCH(int, low);
        QFETCH(int, high);
        PairTable table = tableOf({"c", "b", "a"});
        clsSortSearch::mQuickSort(table, low, high);
        QCOMPARE(keysOf(table), (QStringList{"c", "b", "a"}));
    }

    void randomTablesSortAndAreFound()
    {
        QRandomGenerator random(7);
        for (int round = 0; round < 200; ++round) {
            QStringList keys;
            const int size = int(random.bounded(1, 60));
            for (int i = 0; i < size; ++i)
                keys << QString::number(random.bounded(40)); // many duplicates
            PairTable table = tableOf(keys);
            clsSortSearch::mQuickSort(table, 0, size - 1);
            QStringList sorted = keys;
            std::sort(sorted.begin(), sorted.end());
            QCOMPARE(keysOf(table), sorted);
            for (const QString& key : keys) {
                const int at = clsSortSearch::mSearch(table, key, size - 1);
                QVERIFY(at >= 0);
                QCOMPARE(table[size_t(at)][1], key);
            }
            QCOMPARE(clsSortSearch::mSearch(table, QStringLiteral("x"), size - 1), -1);
        }
    }

    void midPointRoundsHalfToEven_data()
    {
        QTest::addColumn<int>("high");
        QTest::addColumn<int>("firstProbe");
        QTest::newRow("0..3 looks at 2") << 3 << 2;
        QTest::newRow("0..1 looks at 0") << 1 << 0;
        QTest::newRow("0..5 looks at 2") << 5 << 2;
        QTest::newRow("0..7 looks at 4") << 7 << 4;
        QTest::newRow("0..4 looks at 2") << 4 << 2;
    }

    void midPointRoundsHalfToEven()
    {
        QFETCH(int, high);
        QFETCH(int, firstProbe);
        // Every key equal: the search returns the first entry it looks at.
        PairTable table;
        for (int i = 0; i <= high; ++i)
            table.push_back({QString::number(i), QStringLiteral("same")});
        QCOMPARE(clsSortSearch::mSearch(table, QStringLiteral("same"), high), firstProbe);
    }

    void searchEdges()
    {
        const PairTable table = tableOf({"a", "b"});
        QCOMPARE(clsSortSearch::mSearch(table, QStringLiteral("a"), -1), -1);
        QCOMPARE(clsSortSearch::mSearch(table, QStringLiteral("b"), 0), -1); // one entry: entry 0 only
        QCOMPARE(clsSortSearch::mSearch(table, QStringLiteral("a"), 0), 0);
        QCOMPARE(clsSortSearch::mSearch(PairTable{}, QStringLiteral("a"), 3), -1);
    }

    void duplicatesAreKept()
    {
        PairTable table = tableOf({"b", "a", "b", "c"});
        clsSortSearch::mQuickSort(table, 0, 3);
        QCOMPARE(keysOf(table), (QStringList{"a", "b", "b", "c"}));
        const int at = clsSortSearch::mSearch(table, QStringLiteral("b"), 3);
        QVERIFY(at == 1 || at == 2);
    }
};

QTEST_GUILESS_MAIN(SortSearchTest)
#include "test_sortsearch.moc"
