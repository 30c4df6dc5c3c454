// The frequency controls' rules for any one set of controls (the editor's or the wizard's).
#include "ui/FrequencyRules.h"

#include "core/Clock.h"
#include "core/Prompt.h"
#include "store/FrequencyRule.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimeEdit>

namespace skedo::frequencyrules {
namespace {

// The texts of the frequency rules, found by lupdate under the "FrequencyRules" context.
struct FrequencyRulesText {
    Q_DECLARE_TR_FUNCTIONS(FrequencyRules)
};

const QString kMonthEndEntry = QStringLiteral("Month End");

// The weekday of a date counted from Sunday 0 to Saturday 6, from the calendar.
int sundayBased(const QDate& date)
{
    return date.dayOfWeek() % 7;
}

// The weekday boxes run Monday (0) to Sunday (6).
int boxOfSundayBased(int day)
{
    return (day + 6) % 7;
}

void disableWithOne(std::initializer_list<QComboBox*> lists)
{
    for (QComboBox* list : lists) {
        list->setEnabled(false);
        list->setCurrentText(QStringLiteral("1"));
    }
}

void selectPosition(QComboBox* list, int position)
{
    if (position >= 0 && position < list->count())
        list->setCurrentIndex(position);
}

} // namespace

void addMonthEnd(QComboBox* list)
{
    list->addItem(FrequencyRulesText::tr("Month End"), kMonthEndEntry);
}

bool monthEndChosen(const QComboBox* list)
{
    return list->currentData().toString() == kMonthEndEntry;
}

void chooseMonthEnd(QComboBox* list)
{
    const int entry = list->findData(kMonthEndEntry);
    if (entry >= 0)
        list->setCurrentIndex(entry);
}

void setStartDate(const FrequencyWidgets& w, const QDate& date)
{
    const QSignalBlocker block(w.startDTP);
    w.startDTP->setDate(date);
}

bool allWeekdaysDisabled(const FrequencyWidgets& w)
{
    for (const QCheckBox* box : w.weekdays)
        if (box->isEnabled())
            return false;
    return true;
}

void clearWeekdays(const FrequencyWidgets& w)
{
    for (QCheckBox* box : w.weekdays) {
        box->setChecked(false);
        box->setEnabled(false);
    }
}

void chooseOption(const FrequencyWidgets& w, QRadioButton* option, const std::function<void()>& rules)
{
    if (option == w.dailyOP) {
        if (allWeekdaysDisabled(w)) {
            for (QCheckBox* box : w.weekdays) {
                box->setChecked(true);
                box->setEnabled(true);
            }
            disableWithOne({w.hourCBO, w.minuteCBO, w.dayOfMonthCBO});
        }
        rules();
    } else if (option == w.weeklyOP) {
        for (int d = 0; d < 7; ++d) {
            w.weekdays[d]->setChecked(d == 0);
            w.weekdays[d]->setEnabled(true);
        }
        disableWithOne({w.minuteCBO, w.hourCBO, w.dayOfMonthCBO});
        rules();
    } else if (option == w.hourlyOP) {
        rules();
        clearWeekdays(w);
        w.hourCBO->setEnabled(true);
        disableWithOne({w.dayOfMonthCBO, w.minuteCBO});
    } else if (option == w.minuteOP) {
        rules();
        clearWeekdays(w);
        w.minuteCBO->setEnabled(true);
        disableWithOne({w.hourCBO, w.dayOfMonthCBO});
    } else if (option == w.monthlyOP) {
        rules();
        clearWeekdays(w);
        w.dayOfMonthCBO->setEnabled(true);
        disableWithOne({w.hourCBO, w.minuteCBO});
        applyDayOfMonth(w);
    }
}

bool applyRules(const FrequencyWidgets& w)
{
    if (w.monthlyOP->isChecked() || w.hourlyOP->isChecked() || w.minuteOP->isChecked()) {
        clearWeekdays(w);
        if (w.monthlyOP->isChecked()) {
            w.dayOfMonthCBO->setEnabled(true);
            w.minuteCBO->setEnabled(false);
            w.hourCBO->setEnabled(false);
        } else if (w.hourlyOP->isChecked()) {
            w.hourCBO->setEnabled(true);
            w.dayOfMonthCBO->setEnabled(false);
            w.minuteCBO->setEnabled(false);
        } else {
            w.minuteCBO->setEnabled(true);
            w.hourCBO->setEnabled(false);
            w.dayOfMonthCBO->setEnabled(false);
        }
    } else if (w.dailyOP->isChecked() || w.weeklyOP->isChecked()) {
        bool allEnabled = true;
        bool anyTicked = false;
        for (const QCheckBox* box : w.weekdays) {
            allEnabled = allEnabled && box->isEnabled();
            anyTicked = anyTicked || box->isChecked();
        }
        if (allEnabled && !anyTicked) {
            tell(PromptIcon::Exclamation, kProgramTitle,
                 w.weeklyOP->isChecked()
                     ? FrequencyRulesText::tr(
                           "Since you selected the weekly option, you must select the day of the week you "
                           "want to execute your task.")
                     : FrequencyRulesText::tr(
                           "Since you selected the daily option, you must select the days of the week you "
                           "want to execute your task."));
            return false;
        }
        if (anyTicked) {
            int firstTicked = -1;
            for (int day = 0; day < 7 && firstTicked < 0; ++day)
                if (w.weekdays[boxOfSundayBased(day)]->isChecked())
                    firstTicked = day;
            const QDate start = w.startDTP->date();
            const int startDay = sundayBased(start);
            int offset = 0;
            for (int i = 0; i <= 6; ++i) {
                if (w.weekdays[boxOfSundayBased(sundayBased(start.addDays(i)))]->isChecked()) {
                    offset = i;
                    break;
                }
            }
            const QDate today = now().date();
            QDate moved = start.addDays(offset);
            if (moved < today && startDay > firstTicked)
                moved = start.addDays(firstTicked - startDay);
            setStartDate(w, moved);
        }
        w.dayOfMonthCBO->setEnabled(false);
        w.minuteCBO->setEnabled(false);
        w.hourCBO->setEnabled(false);
        for (QCheckBox* box : w.weekdays)
            box->setEnabled(true);
    }
    if (!w.monthlyOP->isChecked())
        w.dayOfMonthCBO->setCurrentIndex(0);
    return true;
}

void applyDayOfMonth(const FrequencyWidgets& w)
{
    if (!w.monthlyOP->isChecked())
        return;
    w.dayOfMonthCBO->setEnabled(true);
    const QDate start = w.startDTP->date();
    const QString chosen = w.dayOfMonthCBO->currentText();
    QDate moved;
    if (!monthEndChosen(w.dayOfMonthCBO)) {
        const int day = chosen.toInt();
        moved = start.addDays(day - start.day());
        const QDateTime current = now();
        if (moved < current.date() || (moved == current.date() && current.time() > w.startTimeDTP->time()))
            moved = moved.addMonths(1);
    } else {
        moved = QDate(start.year(), start.month(), start.daysInMonth());
    }
    setStartDate(w, moved);
}

void followDayOfMonth(const FrequencyWidgets& w)
{
    const int day = w.startDTP->date().day();
    if (day <= 27)
        w.dayOfMonthCBO->setCurrentIndex(day - 1);
    else
        chooseMonthEnd(w.dayOfMonthCBO);
}

void load(const FrequencyWidgets& w, const QString& frequencyText)
{
    const FrequencyRule rule = FrequencyRule::parse(frequencyText);
    using Kind = FrequencyRule::Kind;
    if (rule.isWeekdayRule()) {
        (rule.kind() == Kind::Daily ? w.dailyOP : w.weeklyOP)->setChecked(true);
        w.hourCBO->setEnabled(false);
        w.minuteCBO->setEnabled(false);
        w.dayOfMonthCBO->setEnabled(false);
        for (int d = 0; d < kWeekdayCount; ++d) {
            w.weekdays[d]->setEnabled(true);
            w.weekdays[d]->setChecked(rule.namesDay(d));
        }
    } else {
        clearWeekdays(w);
    }
    if (rule.kind() == Kind::Monthly || rule.kind() == Kind::MonthEnd) {
        w.monthlyOP->setChecked(true);
        w.dayOfMonthCBO->setEnabled(true);
        if (rule.kind() == Kind::Monthly)
            selectPosition(w.dayOfMonthCBO, rule.dayOfMonth() - 1);
        else
            chooseMonthEnd(w.dayOfMonthCBO);
        w.hourCBO->setEnabled(false);
        w.minuteCBO->setEnabled(false);
    } else {
        w.dayOfMonthCBO->setCurrentText(QStringLiteral("1"));
    }
    if (rule.kind() == Kind::Hourly || rule.kind() == Kind::Once) {
        w.hourlyOP->setChecked(true);
        w.hourCBO->setEnabled(true);
        selectPosition(w.hourCBO, rule.interval() - 1);
        w.minuteCBO->setEnabled(false);
        w.dayOfMonthCBO->setEnabled(false);
    } else {
        w.hourCBO->setCurrentText(QStringLiteral("1"));
    }
    if (rule.kind() == Kind::Minute) {
        w.minuteOP->setChecked(true);
        selectPosition(w.minuteCBO, rule.interval() - 1);
        w.minuteCBO->setEnabled(true);
        w.hourCBO->setEnabled(false);
        w.dayOfMonthCBO->setEnabled(false);
    } else {
        w.minuteCBO->setCurrentText(QStringLiteral("1"));
    }
}

} // namespace skedo::frequencyrules
