// The shared frequency controls on their own: a rule text goes in and comes out unchanged in both
// arrangements, the controls carry the embedder's names in its tab order, and the user's edits signal.
#include "store/FrequencyRule.h"
#include "ui/DropDownList.h"
#include "ui/FrequencyEditor.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimeEdit>

using namespace skedo;

namespace {

const FrequencyControlNames kNames{
    "mOP",    "dOP",     "wOP",    "hOP",    "nOP",     {"d1", "d2", "d3", "d4", "d5", "d6", "d7"},
    "dayCBO", "hourCBO", "minCBO", "dayLbl", "hourLbl", "minLbl"};

struct Fixture {
    explicit Fixture(FrequencyEditor::Arrangement arrangement) : editor(kNames, arrangement)
    {
        date.setDate(QDate::currentDate().addDays(3));
        time.setTime(QTime(12, 0));
        editor.setStartControls(&date, &time);
    }
    QDateEdit date;
    QTimeEdit time;
    FrequencyEditor editor;
};

WeekdaySet days(std::initializer_list<int> ticked)
{
    WeekdaySet set{};
    for (int d : ticked)
        set[static_cast<size_t>(d)] = true;
    return set;
}

} // namespace

class TestFrequencyEditor : public QObject {
    Q_OBJECT
private slots:
    void ruleRoundTrip_data()
    {
        QTest::addColumn<int>("arrangement");
        QTest::addColumn<QString>("rule");
        QTest::addColumn<bool>("reminder");
        const std::pair<const char*, FrequencyEditor::Arrangement> arrangements[] = {
            {"editor", FrequencyEditor::Arrangement::Editor}, {"wizard", FrequencyEditor::Arrangement::Wizard}};
        for (const auto& [name, arrangement] : arrangements) {
            const int a = static_cast<int>(arrangement);
            const auto row = [name](const char* what) -> QTestData& {
                return QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(name), QLatin1String(what))));
            };
            row("every day") << a << FrequencyRule::onWeekdays(days({0, 1, 2, 3, 4, 5, 6})).text() << false;
            row("two days") << a << FrequencyRule::onWeekdays(days({0, 2})).text() << false;
            row("one day") << a << FrequencyRule::onWeekdays(days({4})).text() << false;
            row("day of month") << a << FrequencyRule::monthly(27).text() << false;
            row("month end") << a << FrequencyRule::monthEnd().text() << false;
            row("hourly") << a << FrequencyRule::hourly(23).text() << false;
            row("once") << a << FrequencyRule::once(1).text() << true;
            row("minutes") << a << FrequencyRule::everyMinutes(59).text() << false;
        }
    }
    void ruleRoundTrip()
    {
        QFETCH(int, arrangement);
        QFETCH(QString, rule);
        QFETCH(bool, reminder);
        Fixture f(static_cast<FrequencyEditor::Arrangement>(arrangement));
        QSignalSpy changed(&f.editor, &FrequencyEditor::changed);
        f.editor.setRule(rule);
        QCOMPARE(f.editor.rule(reminder), rule);
        QCOMPARE(changed.count(), 0); // a load is not the user's change
    }

    void noOptionGivesNoRule()
    {
        Fixture f(FrequencyEditor::Arrangement::Editor);
        QCOMPARE(f.editor.rule(false), QString());
    }

    void weeklyWithNoDayStoresMonday()
    {
        Fixture f(FrequencyEditor::Arrangement::Wizard);
        f.editor.setRule(FrequencyRule::onWeekdays(days({2})).text());
        f.editor.weekdays[2]->setChecked(false);
        QCOMPARE(f.editor.rule(false), FrequencyRule::onWeekdays(days({0})).text());
        QVERIFY(f.editor.weekdays[0]->isChecked());
    }

    void namesAndTabOrderFollowTheArrangement()
    {
        Fixture editor(FrequencyEditor::Arrangement::Editor);
        Fixture wizard(FrequencyEditor::Arrangement::Wizard);
        const auto names = [](const Fixture& f) {
            QStringList list;
            for (const QWidget* w : f.editor.tabChain())
                list << w->objectName();
            return list;
        };
        const QStringList weekdays{"d1", "d2", "d3", "d4", "d5", "d6", "d7"};
        QCOMPARE(names(editor), QStringList({"mOP", "dayCBO", "dOP", "wOP"}) + weekdays +
                                    QStringList({"hOP", "hourCBO", "nOP", "minCBO"}));
        QCOMPARE(names(wizard), QStringList({"dOP", "wOP"}) + weekdays +
                                    QStringList({"mOP", "dayCBO", "hOP", "hourCBO", "nOP", "minCBO"}));
        QVERIFY(wizard.editor.findChild<QWidget*>(QStringLiteral("dayLbl")));
    }

    void userEditsSignalChanged()
    {
        Fixture f(FrequencyEditor::Arrangement::Editor);
        f.editor.setRule(FrequencyRule::hourly(2).text());
        QSignalSpy changed(&f.editor, &FrequencyEditor::changed);
        f.editor.hourlyOP->click(); // already chosen: nothing happens
        QCOMPARE(changed.count(), 0);
        f.editor.minuteOP->click();
        QCOMPARE(changed.count(), 1);
        QVERIFY(f.editor.minuteCBO->isEnabled());
        QVERIFY(!f.editor.hourCBO->isEnabled());
        QCOMPARE(f.editor.rule(false), FrequencyRule::everyMinutes(1).text());
    }

    void reminderHidesTheListsAndShowsThemAgain()
    {
        Fixture f(FrequencyEditor::Arrangement::Editor);
        f.editor.show();
        f.editor.setReminderMode(true);
        QVERIFY(!f.editor.hourCBO->isVisible());
        QVERIFY(!f.editor.minuteOP->isVisible());
        f.editor.setReminderMode(false);
        QVERIFY(f.editor.hourCBO->isVisible());
        QCOMPARE(f.editor.hourlyOP->text(), QStringLiteral("Every"));
    }
};

QTEST_MAIN(TestFrequencyEditor)
#include "test_frequency_editor.moc"
