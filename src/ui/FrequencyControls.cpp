// The frequency controls: the options, the weekday boxes that move the start date to a ticked
// day, the day of month and the month end.
#include "ui/TaskEditor.h"

#include "core/AppState.h"
#include "core/Clock.h"
#include "core/Prompt.h"
#include "ui/DropDownList.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QRadioButton>
#include <QTimeEdit>

namespace skedo {
namespace {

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

} // namespace

bool TaskEditor::allWeekdaysDisabled() const
{
    for (const QCheckBox* box : weekdays)
        if (box->isEnabled())
            return false;
    return true;
}

void TaskEditor::clearWeekdays()
{
    for (QCheckBox* box : weekdays) {
        box->setChecked(false);
        box->setEnabled(false);
    }
}

void TaskEditor::onFrequencyChosen(QRadioButton* option)
{
    // Clicking the option that is already chosen chooses nothing (it would reset the weekdays).
    if (option == chosenFrequency_)
        return;
    chosenFrequency_ = option;
    if (!ready())
        return;
    if (option == dailyOP) {
        if (allWeekdaysDisabled()) {
            for (QCheckBox* box : weekdays) {
                box->setChecked(true);
                box->setEnabled(true);
            }
            disableWithOne({hourCBO, minuteCBO, dayOfMonthCBO});
        }
        applyFrequencyRules();
    } else if (option == weeklyOP) {
        for (int d = 0; d < 7; ++d) {
            weekdays[d]->setChecked(d == 0);
            weekdays[d]->setEnabled(true);
        }
        disableWithOne({minuteCBO, hourCBO, dayOfMonthCBO});
        applyFrequencyRules();
    } else if (option == hourlyOP) {
        applyFrequencyRules();
        clearWeekdays();
        hourCBO->setEnabled(true);
        disableWithOne({dayOfMonthCBO, minuteCBO});
    } else if (option == minuteOP) {
        applyFrequencyRules();
        clearWeekdays();
        minuteCBO->setEnabled(true);
        disableWithOne({hourCBO, dayOfMonthCBO});
    } else if (option == monthlyOP) {
        applyFrequencyRules();
        clearWeekdays();
        dayOfMonthCBO->setEnabled(true);
        disableWithOne({hourCBO, minuteCBO});
        applyDayOfMonth();
    }
    markChanged();
}

void TaskEditor::onWeekdayClicked()
{
    // The change is counted first, so that the no-weekday warning can take it back.
    markChanged();
    applyFrequencyRules();
}

void TaskEditor::applyFrequencyRules()
{
    EditorState& state = editorState();
    if (!ready() || state.loadingSettings)
        return;
    if (monthlyOP->isChecked() || hourlyOP->isChecked() || minuteOP->isChecked()) {
        clearWeekdays();
        if (monthlyOP->isChecked()) {
            dayOfMonthCBO->setEnabled(true);
            minuteCBO->setEnabled(false);
            hourCBO->setEnabled(false);
        } else if (hourlyOP->isChecked()) {
            hourCBO->setEnabled(true);
            dayOfMonthCBO->setEnabled(false);
            minuteCBO->setEnabled(false);
        } else {
            minuteCBO->setEnabled(true);
            hourCBO->setEnabled(false);
            dayOfMonthCBO->setEnabled(false);
        }
    } else if (dailyOP->isChecked() || weeklyOP->isChecked()) {
        bool allEnabled = true;
        bool anyTicked = false;
        for (const QCheckBox* box : weekdays) {
            allEnabled = allEnabled && box->isEnabled();
            anyTicked = anyTicked || box->isChecked();
        }
        if (allEnabled && !anyTicked) {
            tell(PromptIcon::Exclamation, kProgramTitle,
                 weeklyOP->isChecked()
                     ? QStringLiteral("Since you selected the weekly option, you must select the day of the week you "
                                      "want to execute your task.")
                     : QStringLiteral("Since you selected the daily option, you must select the days of the week you "
                                      "want to execute your task."));
            state.suppressEditorEvents = false;
            state.settingsChanged = false;
            return;
        }
        if (anyTicked) {
            int firstTicked = -1;
            for (int day = 0; day < 7 && firstTicked < 0; ++day)
                if (weekdays[boxOfSundayBased(day)]->isChecked())
                    firstTicked = day;
            const QDate start = startDate();
            const int startDay = sundayBased(start);
            int offset = 0;
            for (int i = 0; i <= 6; ++i) {
                if (weekdays[boxOfSundayBased(sundayBased(start.addDays(i)))]->isChecked()) {
                    offset = i;
                    break;
                }
            }
            const QDate today = now().date();
            QDate moved = start.addDays(offset);
            if (moved < today && startDay > firstTicked)
                moved = start.addDays(firstTicked - startDay);
            setStartDate(moved);
        }
        dayOfMonthCBO->setEnabled(false);
        minuteCBO->setEnabled(false);
        hourCBO->setEnabled(false);
        for (QCheckBox* box : weekdays)
            box->setEnabled(true);
    }
    if (!monthlyOP->isChecked())
        dayOfMonthCBO->setCurrentIndex(0);
}

void TaskEditor::applyDayOfMonth()
{
    if (!monthlyOP->isChecked())
        return;
    dayOfMonthCBO->setEnabled(true);
    const QDate start = startDate();
    const QString chosen = dayOfMonthCBO->currentText();
    QDate moved;
    if (chosen != QLatin1String("Month End")) {
        const int day = chosen.toInt();
        moved = start.addDays(day - start.day());
        const QDateTime current = now();
        if (moved < current.date() || (moved == current.date() && current.time() > startTimeDTP->time()))
            moved = moved.addMonths(1);
    } else {
        moved = QDate(start.year(), start.month(), start.daysInMonth());
    }
    setStartDate(moved);
}

void TaskEditor::followDayOfMonth()
{
    const int day = startDate().day();
    if (day <= 27)
        dayOfMonthCBO->setCurrentIndex(day - 1);
    else
        dayOfMonthCBO->setCurrentText(QStringLiteral("Month End"));
}

} // namespace skedo
