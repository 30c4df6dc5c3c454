// Page 3 of the New Task wizard: the schedule, checked to lie ahead, with the editor's frequency
// rules on the page's own controls.
#include "ui/wizard/dlgTaskWizardFreq.h"

#include "core/Clock.h"
#include "core/DateText.h"
#include "core/Prompt.h"
#include "store/TaskOperations.h"
#include "ui/DropDownList.h"
#include "ui/holidayFRM.h"
#include "ui/wizard/NewTaskWizard.h"

#include <QCheckBox>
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
    frequency = new FrequencyEditor(
        {"wizMonthlyOP",
         "wizDailyOP",
         "wizWeeklyOP",
         "wizHourlyOP",
         "wizMinuteOP",
         {"wizMonCHK", "wizTueCHK", "wizWedCHK", "wizThuCHK", "wizFriCHK", "wizSatCHK", "wizSunCHK"},
         "wizDayOfMonthCBO",
         "wizHourCBO",
         "wizMinuteCBO",
         "lblWizDayOfMonth",
         "wizHoursLbl",
         "wizMinLbl"},
        FrequencyEditor::Arrangement::Wizard);
    frequency->setStartControls(wizardStartDTP, wizardStartTimeDTP);
    frequency->setHost(this);
    frequency->minuteOP->setAccessibleName(tr("Every minute(s)"));
    wizHolidayCHK = named(new QCheckBox(tr("Skip Dates Contained in Holiday File")), "wizHolidayCHK");
    wizHolidayCMD = named(new QPushButton(tr("Edit Holiday File")), "wizHolidayCMD");
    wizHolidayCMD->setAutoDefault(false);

    auto* holidayRow = new QHBoxLayout;
    holidayRow->addWidget(wizHolidayCHK);
    holidayRow->addStretch();
    holidayRow->addWidget(wizHolidayCMD);
    auto* frequencyBox = new QVBoxLayout(Frame4);
    frequencyBox->addWidget(frequency);
    frequencyBox->addSpacing(12);
    frequencyBox->addLayout(holidayRow);

    body()->addWidget(Frame1);
    body()->addWidget(Frame4);
    body()->addStretch();

    QList<QWidget*> order{wizardStartDTP, wizardStartTimeDTP};
    order << frequency->tabChain() << wizHolidayCHK << wizHolidayCMD << cmdBack << cmdNext << cmdCancel;
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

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

    frequency->dayOfMonthCBO->setEnabled(false);

    if (!record.frequency.isEmpty()) {
        frequency->setRule(record.frequency);
        wizHolidayCHK->setChecked(record.skipHolidays == 1);
    } else {
        frequency->hourCBO->setEnabled(false);
        frequency->minuteCBO->setEnabled(false);
        frequency->dailyOP->setChecked(true);
        for (QCheckBox* box : frequency->weekdays) {
            box->setChecked(true);
            box->setEnabled(true);
        }
        wizHolidayCHK->setChecked(false);
    }
    if (reminder())
        applyReminderMode();
    frequency->takeCheckedAsChosen();
    wizardStartDTP->setFocus();
    setPageReady();
}

void dlgTaskWizardFreq::applyReminderMode()
{
    frequency->setReminderMode(true);
    frequency->hourlyOP->setChecked(true);
    // The once-only choice keeps the hour list at "1"; the weekday boxes and the other lists rest.
    frequencyrules::chooseOption(frequency->controls(), frequency->hourlyOP, [] {});
    frequency->hourCBO->setCurrentIndex(0);
}

bool dlgTaskWizardFreq::frequencyChoiceCounts() const
{
    return true;
}

bool dlgTaskWizardFreq::frequencyRulesApply() const
{
    // In the wizard the no-weekday warning clears no flags: the editor's stay set until the end.
    return pageReady();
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
    frequency->followStartDate();
}

void dlgTaskWizardFreq::holidayButton()
{
    wizardPageHidden() = true;
    hideAway();
    // The editor belongs to the main window, the page's parent; the page shows again when it closes.
    openHolidayEditor(parentWidget(), &holidayEditorClosed);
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
    record.frequency = frequency->rule(reminder());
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
    wizardPageHidden() = false;
}

} // namespace skedo
