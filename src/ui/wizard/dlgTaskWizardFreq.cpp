// Page 3 of the New Task wizard: the schedule, checked to lie ahead, with the editor's frequency
// rules on the page's own controls.
#include "ui/wizard/dlgTaskWizardFreq.h"

#include "core/Clock.h"
#include "core/DateText.h"
#include "core/Prompt.h"
#include "remote/RemoteCheck.h"
#include "store/FrequencyRule.h"
#include "store/TaskOperations.h"
#include "ui/UiCommands.h"
#include "ui/WrappingButton.h"
#include "ui/wizard/NewTaskWizard.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace skedo {

QString composeWizardFrequency(const FrequencyWidgets& w, bool reminder)
{
    if (w.dailyOP->isChecked() || w.weeklyOP->isChecked()) {
        WeekdaySet ticked{};
        for (int d = 0; d < kWeekdayCount; ++d)
            ticked[static_cast<size_t>(d)] = w.weekdays[d]->isChecked();
        return FrequencyRule::onWeekdays(ticked).text();
    }
    if (w.monthlyOP->isChecked()) {
        const QString day = w.dayOfMonthCBO->currentText();
        return (frequencyrules::monthEndChosen(w.dayOfMonthCBO) ? FrequencyRule::monthEnd()
                                                                : FrequencyRule::monthly(day.toInt()))
            .text();
    }
    if (w.hourlyOP->isChecked()) {
        const int hours = w.hourCBO->currentText().toInt();
        return (reminder ? FrequencyRule::once(hours) : FrequencyRule::hourly(hours)).text();
    }
    return FrequencyRule::everyMinutes(w.minuteCBO->currentText().toInt()).text();
}

dlgTaskWizardFreq::dlgTaskWizardFreq(QWidget* parent)
    : WizardPage("dlgTaskWizardFreq", tr("Task Wizard - Schedule"), true, parent)
{
    // Start date and time.
    Frame1 = named(new QGroupBox(tr("Start Date and Time")), "Frame1");
    wizardStartDTP = named(new QDateEdit, "wizardStartDTP");
    wizardStartDTP->setCalendarPopup(true);
    wizardStartDTP->setDisplayFormat(datetext::shortDateFormat());
    wizardStartDTP->setToolTip(
        tr("Select the next start date you want the task to execute on. Note this date CANNOT be in the past."));
    wizardStartTimeDTP = named(new QTimeEdit, "wizardStartTimeDTP");
    wizardStartTimeDTP->setDisplayFormat(datetext::clock24() ? QStringLiteral("HH:mm") : QStringLiteral("hh:mm AP"));
    wizardStartTimeDTP->setToolTip(tr("Select the next start time you want the task to execute on. Note if the start "
                                      "date is today's date, the start time CANNOT be less than the current time."));
    auto* dateLabel = named(new QLabel(tr("Next Start Date")), "lblWizStartDate");
    dateLabel->setBuddy(wizardStartDTP);
    auto* timeLabel = named(new QLabel(tr("Next StartTime")), "lblWizStartTime");
    timeLabel->setBuddy(wizardStartTimeDTP);
    auto* startGrid = new QGridLayout(Frame1);
    startGrid->addWidget(dateLabel, 0, 0);
    startGrid->addWidget(wizardStartDTP, 0, 1);
    startGrid->addWidget(timeLabel, 0, 2);
    startGrid->addWidget(wizardStartTimeDTP, 0, 3);
    startGrid->setColumnStretch(4, 1);

    // Frequency.
    Frame4 = named(new QGroupBox(tr("Frequency")), "Frame4");
    wizMonthlyOP = named(new QRadioButton(tr("Monthly")), "wizMonthlyOP");
    wizDailyOP = named(new QRadioButton(tr("Daily")), "wizDailyOP");
    wizWeeklyOP = named(new QRadioButton(tr("Weekly")), "wizWeeklyOP");
    wizHourlyOP = named(new WrapRadioButton(tr("Every")), "wizHourlyOP");
    wizMinuteOP = named(new QRadioButton(tr("Every")), "wizMinuteOP");
    wizMinuteOP->setAccessibleName(tr("Every minute(s)"));
    auto* group = new QButtonGroup(this);
    for (QRadioButton* option : {wizMonthlyOP, wizDailyOP, wizWeeklyOP, wizHourlyOP, wizMinuteOP})
        group->addButton(option);
    const QString dayNames[7] = {tr("Monday"), tr("Tuesday"),  tr("Wednesday"), tr("Thursday"),
                                 tr("Friday"), tr("Saturday"), tr("Sunday")};
    static const char* const dayObjects[7] = {"wizMonCHK", "wizTueCHK", "wizWedCHK", "wizThuCHK",
                                              "wizFriCHK", "wizSatCHK", "wizSunCHK"};
    auto* weekdayGrid = new QGridLayout;
    for (int d = 0; d < 7; ++d) {
        wizWeekdays[d] = named(new QCheckBox(dayNames[d]), dayObjects[d]);
        weekdayGrid->addWidget(wizWeekdays[d], d / 4, d % 4);
    }
    wizDayOfMonthCBO = named(new QComboBox, "wizDayOfMonthCBO");
    auto* dayLabel = named(new QLabel(tr("Day of Month")), "lblWizDayOfMonth");
    dayLabel->setBuddy(wizDayOfMonthCBO);
    wizHourCBO = named(new QComboBox, "wizHourCBO");
    wizHoursLbl = named(new QLabel(tr("Hour(s)")), "wizHoursLbl");
    wizHoursLbl->setBuddy(wizHourCBO);
    wizMinuteCBO = named(new QComboBox, "wizMinuteCBO");
    wizMinLbl = named(new QLabel(tr("Minute(s)")), "wizMinLbl");
    wizMinLbl->setBuddy(wizMinuteCBO);
    wizHolidayCHK = named(new QCheckBox(tr("Skip Dates Contained in Holiday File")), "wizHolidayCHK");
    wizHolidayCMD = named(new QPushButton(tr("Edit Holiday File")), "wizHolidayCMD");
    wizHolidayCMD->setAutoDefault(false);

    auto* monthlyRow = new QHBoxLayout;
    monthlyRow->addWidget(wizMonthlyOP);
    monthlyRow->addSpacing(12);
    monthlyRow->addWidget(dayLabel);
    monthlyRow->addWidget(wizDayOfMonthCBO);
    monthlyRow->addStretch();
    auto* dailyRow = new QHBoxLayout;
    dailyRow->addWidget(wizDailyOP);
    dailyRow->addWidget(wizWeeklyOP);
    dailyRow->addStretch();
    auto* weekdayRow = new QHBoxLayout;
    weekdayRow->addSpacing(24);
    weekdayRow->addLayout(weekdayGrid);
    weekdayRow->addStretch();
    auto* hourRow = new QHBoxLayout;
    hourRow->addWidget(wizHourlyOP);
    hourRow->addWidget(wizHourCBO);
    hourRow->addWidget(wizHoursLbl);
    hourRow->addStretch();
    auto* minuteRow = new QHBoxLayout;
    minuteRow->addWidget(wizMinuteOP);
    minuteRow->addWidget(wizMinuteCBO);
    minuteRow->addWidget(wizMinLbl);
    minuteRow->addStretch();
    auto* holidayRow = new QHBoxLayout;
    holidayRow->addWidget(wizHolidayCHK);
    holidayRow->addStretch();
    holidayRow->addWidget(wizHolidayCMD);
    auto* frequencyBox = new QVBoxLayout(Frame4);
    frequencyBox->addLayout(dailyRow);
    frequencyBox->addLayout(weekdayRow);
    frequencyBox->addLayout(monthlyRow);
    frequencyBox->addLayout(hourRow);
    frequencyBox->addLayout(minuteRow);
    frequencyBox->addSpacing(12);
    frequencyBox->addLayout(holidayRow);

    body()->addWidget(Frame1);
    body()->addWidget(Frame4);
    body()->addStretch();

    QWidget* order[] = {wizardStartDTP, wizardStartTimeDTP, wizDailyOP,       wizWeeklyOP,    wizWeekdays[0],
                        wizWeekdays[1], wizWeekdays[2],     wizWeekdays[3],   wizWeekdays[4], wizWeekdays[5],
                        wizWeekdays[6], wizMonthlyOP,       wizDayOfMonthCBO, wizHourlyOP,    wizHourCBO,
                        wizMinuteOP,    wizMinuteCBO,       wizHolidayCHK,    wizHolidayCMD,  cmdBack,
                        cmdNext,        cmdCancel};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    controls_.monthlyOP = wizMonthlyOP;
    controls_.dailyOP = wizDailyOP;
    controls_.weeklyOP = wizWeeklyOP;
    controls_.hourlyOP = wizHourlyOP;
    controls_.minuteOP = wizMinuteOP;
    for (int d = 0; d < 7; ++d)
        controls_.weekdays[d] = wizWeekdays[d];
    controls_.dayOfMonthCBO = wizDayOfMonthCBO;
    controls_.hourCBO = wizHourCBO;
    controls_.minuteCBO = wizMinuteCBO;
    controls_.startDTP = wizardStartDTP;
    controls_.startTimeDTP = wizardStartTimeDTP;

    for (QRadioButton* option : {wizMonthlyOP, wizDailyOP, wizWeeklyOP, wizHourlyOP, wizMinuteOP})
        connect(option, &QRadioButton::clicked, this, [this, option] { optionChosen(option); });
    for (QCheckBox* box : wizWeekdays)
        connect(box, &QCheckBox::clicked, this, &dlgTaskWizardFreq::applyFrequencyRules);
    connect(wizDayOfMonthCBO, &QComboBox::activated, this, [this] { frequencyrules::applyDayOfMonth(controls_); });
    connect(wizardStartDTP, &QDateEdit::dateChanged, this, &dlgTaskWizardFreq::startDateChanged);
    connect(wizHolidayCMD, &QPushButton::clicked, this, &dlgTaskWizardFreq::holidayButton);
    wizardStartDTP->installEventFilter(this);
}

bool dlgTaskWizardFreq::reminder() const
{
    return newTaskRecord().kind == QLatin1String("reminder");
}

void dlgTaskWizardFreq::openPage()
{
    const NewTaskRecord& record = newTaskRecord();
    const QDateTime inHalfAnHour = now().addSecs(30 * 60);
    {
        const QSignalBlocker blockDate(wizardStartDTP);
        wizardStartDTP->setDate(record.startDate.isValid() ? record.startDate : inHalfAnHour.date());
        wizardStartTimeDTP->setTime(record.startTime.isValid() ? record.startTime : inHalfAnHour.time());
    }
    fallbackStartDate_ = wizardStartDTP->date();

    fillNumbers(wizDayOfMonthCBO, 27);
    frequencyrules::addMonthEnd(wizDayOfMonthCBO);
    wizDayOfMonthCBO->setEnabled(false);
    fillNumbers(wizHourCBO, 23);
    fillNumbers(wizMinuteCBO, 59);

    if (!record.frequency.isEmpty()) {
        frequencyrules::load(controls_, record.frequency);
        wizHolidayCHK->setChecked(record.skipHolidays == 1);
    } else {
        wizHourCBO->setEnabled(false);
        wizMinuteCBO->setEnabled(false);
        wizDailyOP->setChecked(true);
        for (QCheckBox* box : wizWeekdays) {
            box->setChecked(true);
            box->setEnabled(true);
        }
        wizHolidayCHK->setChecked(false);
    }
    if (reminder())
        applyReminderMode();
    for (QRadioButton* option : {wizMonthlyOP, wizDailyOP, wizWeeklyOP, wizHourlyOP, wizMinuteOP})
        if (option->isChecked())
            chosenOption_ = option;
    wizardStartDTP->setFocus();
    setPageReady();
}

void dlgTaskWizardFreq::applyReminderMode()
{
    for (QWidget* w : std::initializer_list<QWidget*>{wizHourCBO, wizHoursLbl, wizMinuteOP, wizMinuteCBO, wizMinLbl})
        w->hide();
    wizHourlyOP->setText(tr("Execute reminder message only once (i.e. remove reminder from Skedo after message "
                            "has been displayed)."));
    wizHourlyOP->setChecked(true);
    // The once-only choice keeps the hour list at "1"; the weekday boxes and the other lists rest.
    frequencyrules::chooseOption(controls_, wizHourlyOP, [] {});
    wizHourCBO->setCurrentIndex(0);
}

void dlgTaskWizardFreq::optionChosen(QRadioButton* option)
{
    // Clicking the option that is already chosen chooses nothing (it would reset the weekdays).
    if (option == chosenOption_)
        return;
    chosenOption_ = option;
    frequencyrules::chooseOption(controls_, option, [this] { applyFrequencyRules(); });
}

void dlgTaskWizardFreq::applyFrequencyRules()
{
    // In the wizard the no-weekday warning clears no flags: the editor's stay set until the end.
    if (pageReady())
        frequencyrules::applyRules(controls_);
}

bool dlgTaskWizardFreq::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == wizardStartDTP && event->type() == QEvent::FocusIn)
        fallbackStartDate_ = wizardStartDTP->date();
    return WizardPage::eventFilter(watched, event);
}

void dlgTaskWizardFreq::startDateChanged()
{
    if (!pageReady())
        return;
    if (!checkSchedulePage()) {
        const QSignalBlocker block(wizardStartDTP);
        wizardStartDTP->setDate(fallbackStartDate_);
        return;
    }
    if (wizMonthlyOP->isChecked())
        frequencyrules::followDayOfMonth(controls_);
}

void dlgTaskWizardFreq::holidayButton()
{
    // Until a holiday editor exists the button shows nothing and does nothing.
    if (!uiCommands().showHolidayEditorFromWizard)
        return;
    remoteCheckWindows().wizardPageHidden = true;
    hideAway();
    uiCommands().showHolidayEditorFromWizard(&holidayEditorClosed);
}

bool dlgTaskWizardFreq::checkSchedulePage()
{
    const QDateTime current = now();
    const QDate date = wizardStartDTP->date();
    if (date < current.date()) {
        tell(PromptIcon::Exclamation, kProgramTitle,
             tr("Invalid start date. Start date cannot be prior to current day."));
        wizardStartDTP->setFocus();
        return false;
    }
    if (date <= current.date() && wizardStartTimeDTP->time() <= current.time()) {
        tell(PromptIcon::Exclamation, kProgramTitle,
             tr("Invalid start time. Start date and time cannot be in the past."));
        fallbackStartDate_ = date;
        wizardStartTimeDTP->setFocus();
        return false;
    }
    NewTaskRecord& record = newTaskRecord();
    record.startDate = date;
    record.startTime = wizardStartTimeDTP->time();
    if (wizDailyOP->isChecked() || wizWeeklyOP->isChecked()) {
        bool any = false;
        for (const QCheckBox* box : wizWeekdays)
            any = any || box->isChecked();
        if (!any)
            wizWeekdays[0]->setChecked(true);
    }
    record.frequency = composeWizardFrequency(controls_, reminder());
    record.skipHolidays = recordFlag(wizHolidayCHK);
    return true;
}

void dlgTaskWizardFreq::nextClicked()
{
    if (checkSchedulePage())
        moveOn(Outcome::Next);
}

void dlgTaskWizardFreq::backClicked()
{
    checkSchedulePage();
    moveOn(Outcome::Back);
}

void dlgTaskWizardFreq::pageClosed()
{
    remoteCheckWindows().wizardPageHidden = false;
}

} // namespace skedo
