// The shared frequency controls: built once in the embedder's arrangement and names, with the
// frequency rules on the user's choices and the rule text in and out.
#include "ui/FrequencyEditor.h"

#include "store/FrequencyRule.h"
#include "ui/DropDownList.h"
#include "ui/WrappingButton.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace skedo {
namespace {

template <typename W> W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

void fillNumbers(QComboBox* list, int last)
{
    for (int i = 1; i <= last; ++i)
        list->addItem(QString::number(i));
    list->setCurrentIndex(0);
}

} // namespace

FrequencyEditor::FrequencyEditor(const FrequencyControlNames& names, Arrangement arrangement, QWidget* parent)
    : QWidget(parent), arrangement_(arrangement)
{
    setObjectName(QStringLiteral("frequencyEditor"));
    monthlyOP = named(new QRadioButton(tr("Monthly")), names.monthly);
    dailyOP = named(new QRadioButton(tr("Daily")), names.daily);
    weeklyOP = named(new QRadioButton(tr("Weekly")), names.weekly);
    hourlyOP = named(new WrapRadioButton(tr("Every")), names.hourly);
    minuteOP = named(new QRadioButton(tr("Every")), names.minute);
    options = new QButtonGroup(this);
    for (QRadioButton* option : {monthlyOP, dailyOP, weeklyOP, hourlyOP, minuteOP})
        options->addButton(option);
    static const char* const dayNames[7] = {QT_TR_NOOP("Monday"),   QT_TR_NOOP("Tuesday"), QT_TR_NOOP("Wednesday"),
                                            QT_TR_NOOP("Thursday"), QT_TR_NOOP("Friday"),  QT_TR_NOOP("Saturday"),
                                            QT_TR_NOOP("Sunday")};
    for (int d = 0; d < 7; ++d)
        weekdays[d] = named(new QCheckBox(tr(dayNames[d])), names.weekdays[d]);
    dayOfMonthCBO = named(new DropDownList, names.dayOfMonthList);
    dayOfMonthLabel = named(new QLabel(tr("Day of Month")), names.dayOfMonthLabel);
    dayOfMonthLabel->setBuddy(dayOfMonthCBO);
    hourCBO = named(new DropDownList, names.hourList);
    hoursLabel = named(new QLabel(tr("Hour(s)")), names.hoursLabel);
    hoursLabel->setBuddy(hourCBO);
    minuteCBO = named(new DropDownList, names.minuteList);
    minutesLabel = named(new QLabel(tr("Minute(s)")), names.minutesLabel);
    minutesLabel->setBuddy(minuteCBO);
    fillNumbers(dayOfMonthCBO, 27);
    frequencyrules::addMonthEnd(dayOfMonthCBO);
    fillNumbers(hourCBO, 23);
    fillNumbers(minuteCBO, 59);
    build(arrangement);

    for (QRadioButton* option : {monthlyOP, dailyOP, weeklyOP, hourlyOP, minuteOP})
        connect(option, &QRadioButton::clicked, this, [this, option] { onOptionClicked(option); });
    for (QCheckBox* box : weekdays)
        connect(box, &QCheckBox::clicked, this, &FrequencyEditor::onWeekdayClicked);
    connect(dayOfMonthCBO, &QComboBox::activated, this, [this] {
        Q_EMIT changed();
        frequencyrules::applyDayOfMonth(controls());
    });
    for (DropDownList* list : {hourCBO, minuteCBO})
        connect(list, &DropDownList::opened, this, &FrequencyEditor::changed);
}

void FrequencyEditor::build(Arrangement arrangement)
{
    auto* monthlyRow = new QHBoxLayout;
    monthlyRow->addWidget(monthlyOP);
    monthlyRow->addSpacing(12);
    monthlyRow->addWidget(dayOfMonthLabel);
    monthlyRow->addWidget(dayOfMonthCBO);
    monthlyRow->addStretch();
    auto* dailyRow = new QHBoxLayout;
    dailyRow->addWidget(dailyOP);
    dailyRow->addWidget(weeklyOP);
    dailyRow->addStretch();
    auto* weekdayRow = new QHBoxLayout;
    if (arrangement == Arrangement::Editor) {
        for (QCheckBox* box : weekdays) {
            // A day name is never cut: a narrow window scrolls instead.
            box->setMinimumWidth(box->sizeHint().width());
            weekdayRow->addWidget(box);
        }
    } else {
        auto* weekdayGrid = new QGridLayout;
        for (int d = 0; d < 7; ++d)
            weekdayGrid->addWidget(weekdays[d], d / 4, d % 4);
        weekdayRow->addSpacing(24);
        weekdayRow->addLayout(weekdayGrid);
    }
    weekdayRow->addStretch();
    auto* hourRow = new QHBoxLayout;
    hourRow->addWidget(hourlyOP);
    hourRow->addWidget(hourCBO);
    hourRow->addWidget(hoursLabel);
    hourRow->addStretch();
    auto* minuteRow = new QHBoxLayout;
    minuteRow->addWidget(minuteOP);
    minuteRow->addWidget(minuteCBO);
    minuteRow->addWidget(minutesLabel);
    minuteRow->addStretch();

    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    if (arrangement == Arrangement::Editor) {
        box->addLayout(monthlyRow);
        box->addLayout(dailyRow);
        box->addLayout(weekdayRow);
    } else {
        box->addLayout(dailyRow);
        box->addLayout(weekdayRow);
        box->addLayout(monthlyRow);
    }
    box->addLayout(hourRow);
    box->addLayout(minuteRow);
}

QList<QWidget*> FrequencyEditor::tabChain() const
{
    QList<QWidget*> chain;
    const auto addMonthly = [&chain, this] { chain << monthlyOP << dayOfMonthCBO; };
    if (arrangement_ == Arrangement::Editor)
        addMonthly();
    chain << dailyOP << weeklyOP;
    for (QCheckBox* box : weekdays)
        chain << box;
    if (arrangement_ == Arrangement::Wizard)
        addMonthly();
    chain << hourlyOP << hourCBO << minuteOP << minuteCBO;
    return chain;
}

void FrequencyEditor::setStartControls(QDateEdit* date, QTimeEdit* time)
{
    startDate_ = date;
    startTime_ = time;
}

FrequencyWidgets FrequencyEditor::controls() const
{
    FrequencyWidgets w;
    w.monthlyOP = monthlyOP;
    w.dailyOP = dailyOP;
    w.weeklyOP = weeklyOP;
    w.hourlyOP = hourlyOP;
    w.minuteOP = minuteOP;
    for (int d = 0; d < 7; ++d)
        w.weekdays[d] = weekdays[d];
    w.dayOfMonthCBO = dayOfMonthCBO;
    w.hourCBO = hourCBO;
    w.minuteCBO = minuteCBO;
    w.startDTP = startDate_;
    w.startTimeDTP = startTime_;
    return w;
}

void FrequencyEditor::setRule(const QString& frequencyText)
{
    frequencyrules::load(controls(), frequencyText);
    takeCheckedAsChosen();
}

void FrequencyEditor::takeCheckedAsChosen()
{
    chosen_ = qobject_cast<QRadioButton*>(options->checkedButton());
}

QString FrequencyEditor::rule(bool reminder)
{
    if (dailyOP->isChecked() || weeklyOP->isChecked()) {
        WeekdaySet ticked{};
        for (int d = 0; d < kWeekdayCount; ++d)
            ticked[static_cast<size_t>(d)] = weekdays[d]->isChecked();
        const FrequencyRule weekly = FrequencyRule::onWeekdays(ticked);
        weekdays[0]->setChecked(weekly.namesDay(0)); // none ticked: Monday is, as the rule says
        return weekly.text();
    }
    if (monthlyOP->isChecked())
        return (frequencyrules::monthEndChosen(dayOfMonthCBO)
                    ? FrequencyRule::monthEnd()
                    : FrequencyRule::monthly(dayOfMonthCBO->currentText().toInt()))
            .text();
    if (hourlyOP->isChecked()) {
        const int hours = hourCBO->currentText().toInt();
        return (reminder ? FrequencyRule::once(hours) : FrequencyRule::hourly(hours)).text();
    }
    if (minuteOP->isChecked())
        return FrequencyRule::everyMinutes(minuteCBO->currentText().toInt()).text();
    return QString();
}

void FrequencyEditor::setReminderMode(bool reminder)
{
    for (QWidget* w : std::initializer_list<QWidget*>{hourCBO, hoursLabel, minuteOP, minuteCBO, minutesLabel})
        w->setVisible(!reminder);
    hourlyOP->setText(reminder ? tr("Execute reminder message only once (i.e. remove reminder from Skedo after "
                                    "message has been displayed).")
                               : tr("Every"));
}

void FrequencyEditor::followStartDate()
{
    if (monthlyOP->isChecked())
        frequencyrules::followDayOfMonth(controls());
}

void FrequencyEditor::setStartDate(const QDate& date)
{
    frequencyrules::setStartDate(controls(), date);
}

void FrequencyEditor::onOptionClicked(QRadioButton* option)
{
    // Clicking the option that is already chosen chooses nothing (it would reset the weekdays).
    if (option == chosen_)
        return;
    chosen_ = option;
    if (!choiceCounts())
        return;
    frequencyrules::chooseOption(controls(), option, [this] { applyRules(); });
    Q_EMIT changed();
}

void FrequencyEditor::onWeekdayClicked()
{
    // The change is counted first, so that the no-weekday warning can take it back.
    Q_EMIT changed();
    applyRules();
}

void FrequencyEditor::applyRules()
{
    if (!rulesApply())
        return;
    if (!frequencyrules::applyRules(controls()))
        Q_EMIT weekdaysRefused();
}

} // namespace skedo
