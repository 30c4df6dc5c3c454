// The frequency controls' rules, shared by the settings editor and the wizard's schedule page:
// the options, the weekday boxes that move the start date to a ticked day, the day of month and
// the month end, and setting the controls from a frequency text.
#pragma once

#include <QString>
#include <functional>

class QCheckBox;
class QDate;
class QComboBox;
class QDateEdit;
class QRadioButton;
class QTimeEdit;

namespace skedo {

// One set of frequency controls (the editor's or the wizard's).
struct FrequencyWidgets {
    QRadioButton* monthlyOP = nullptr;
    QRadioButton* dailyOP = nullptr;
    QRadioButton* weeklyOP = nullptr;
    QRadioButton* hourlyOP = nullptr;
    QRadioButton* minuteOP = nullptr;
    QCheckBox* weekdays[7] = {}; // Monday … Sunday
    QComboBox* dayOfMonthCBO = nullptr;
    QComboBox* hourCBO = nullptr;
    QComboBox* minuteCBO = nullptr;
    QDateEdit* startDTP = nullptr;
    QTimeEdit* startTimeDTP = nullptr;
};

namespace frequencyrules {

bool allWeekdaysDisabled(const FrequencyWidgets& w);
// Unticks and disables the seven weekday boxes.
void clearWeekdays(const FrequencyWidgets& w);
// What choosing an option does to the other controls; `rules` runs the frequency rules where the
// option's handling calls for them.
void chooseOption(const FrequencyWidgets& w, QRadioButton* option, const std::function<void()>& rules);
// The frequency rules. False when Daily or Weekly has no weekday ticked: the warning was shown and
// nothing else changed.
bool applyRules(const FrequencyWidgets& w);
// The day-of-month handling: the start date moves to the chosen day (or the month's last day).
void applyDayOfMonth(const FrequencyWidgets& w);
// The start-date rule: the day of month follows the start date.
void followDayOfMonth(const FrequencyWidgets& w);
// Sets the options, weekday boxes and lists from a frequency text, as a load does.
void load(const FrequencyWidgets& w, const QString& frequencyText);
// The day-of-month list's last entry: "Month End" shown in the user's language, told apart by the
// entry's data rather than by its translated text.
void addMonthEnd(QComboBox* list);
bool monthEndChosen(const QComboBox* list);
void chooseMonthEnd(QComboBox* list);
// Sets the start date without the picker's change handling.
void setStartDate(const FrequencyWidgets& w, const QDate& date);

} // namespace frequencyrules
} // namespace skedo
