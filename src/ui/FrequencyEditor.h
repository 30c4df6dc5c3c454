// One set of frequency controls (options, weekday boxes, day-of-month, hour and minute lists) with
// the shared frequency rules, embedded by the settings editor and by the wizard's schedule page.
#pragma once

#include "ui/FrequencyRules.h"

#include <QList>
#include <QString>
#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QDate;
class QDateEdit;
class QLabel;
class QRadioButton;
class QTimeEdit;

namespace skedo {

class DropDownList;

// The object names the embedding window gives the controls (its tests and screen readers find them by these).
struct FrequencyControlNames {
    const char* monthly;
    const char* daily;
    const char* weekly;
    const char* hourly;
    const char* minute;
    const char* weekdays[7]; // Monday … Sunday
    const char* dayOfMonthList;
    const char* hourList;
    const char* minuteList;
    const char* dayOfMonthLabel;
    const char* hoursLabel;
    const char* minutesLabel;
};

class FrequencyEditor final : public QWidget {
    Q_OBJECT
public:
    // The editor puts the monthly row first and the weekdays on one line; the wizard puts the daily
    // rows first and the weekdays in a grid of four columns.
    enum class Arrangement { Editor, Wizard };

    // When the user's choices count and when the frequency rules run (the embedder's own state).
    class Host {
    public:
        virtual bool frequencyChoiceCounts() const = 0;
        virtual bool frequencyRulesApply() const = 0;

    protected:
        ~Host() = default;
    };

    FrequencyEditor(const FrequencyControlNames& names, Arrangement arrangement, QWidget* parent = nullptr);

    // The start date and time the rules move and check; they stay in the embedder's layout.
    void setStartControls(QDateEdit* date, QTimeEdit* time);
    void setHost(const Host* host) { host_ = host; }

    // Sets the controls from a frequency text, as a load does; the choice counts as the chosen one.
    void setRule(const QString& frequencyText);
    // The option checked now counts as the chosen one: clicking it again changes nothing.
    void takeCheckedAsChosen();
    // The frequency text of the choice (empty when no option is chosen). Daily or Weekly with no
    // weekday ticked stores Monday, and Monday's box is ticked to show it.
    QString rule(bool reminder);
    // A reminder has no hour or minute lists; the hourly option becomes "once only".
    void setReminderMode(bool reminder);
    // The start date moved: on Monthly the day of month follows it.
    void followStartDate();
    // Sets the start date without the picker's change handling.
    void setStartDate(const QDate& date);
    // The controls in the arrangement's tab order.
    QList<QWidget*> tabChain() const;
    FrequencyWidgets controls() const;

    QRadioButton* monthlyOP = nullptr;
    QRadioButton* dailyOP = nullptr;
    QRadioButton* weeklyOP = nullptr;
    QRadioButton* hourlyOP = nullptr;
    QRadioButton* minuteOP = nullptr;
    QButtonGroup* options = nullptr;
    QCheckBox* weekdays[7] = {};
    DropDownList* dayOfMonthCBO = nullptr;
    DropDownList* hourCBO = nullptr;
    DropDownList* minuteCBO = nullptr;
    QLabel* dayOfMonthLabel = nullptr;
    QLabel* hoursLabel = nullptr;
    QLabel* minutesLabel = nullptr;

Q_SIGNALS:
    // The user changed the rule (an option, a weekday, the day of month, or opened a list).
    void changed();
    // Daily or Weekly was left with no weekday ticked: the warning was shown and nothing changed.
    void weekdaysRefused();

private:
    void build(Arrangement arrangement);
    void onOptionClicked(QRadioButton* option);
    void onWeekdayClicked();
    void applyRules();
    bool choiceCounts() const { return !host_ || host_->frequencyChoiceCounts(); }
    bool rulesApply() const { return !host_ || host_->frequencyRulesApply(); }

    Arrangement arrangement_;
    const Host* host_ = nullptr;
    QDateEdit* startDate_ = nullptr;
    QTimeEdit* startTime_ = nullptr;
    QRadioButton* chosen_ = nullptr; // the option as last loaded or chosen
};

} // namespace skedo
