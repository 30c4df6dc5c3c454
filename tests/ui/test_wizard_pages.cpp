// Pages 3 to 5 of the New Task wizard and Finish: the schedule, the conditions, the e-mails, their
// checks, Back and Cancel, and what reaches sktab.dat.
#include "UiFixture.h"
#include "WizardDriver.h"

#include "core/DateText.h"
#include "remote/RemoteCheck.h"
#include "store/TaskOperations.h"
#include "ui/DropDownList.h"
#include "ui/holidayFRM.h"
#include "ui/wizard/NewTaskWizard.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QTimeEdit>

using namespace skedo;
using namespace skedo::test;

namespace {

const QString kExitQuestion = QStringLiteral("Are you sure you wish to exit the New Task Wizard?");

QByteArray oneTask()
{
    return row(1, "/usr/bin/backup", "3/20/2026", "10:00 PM", "", "Active", "Daily mon tue wed");
}

void startFromMenu(UiFixture& f)
{
    f.window->action(QStringLiteral("addTaskMNU"))->trigger();
}

// Page 1 and 2 for a program on this computer.
std::vector<WizardStep> throughPageTwo(const QString& path = QStringLiteral("/bin/sh"),
                                       const QString& description = QStringLiteral("A job"))
{
    return {{"dlgTaskWizardMain", [](WizardPage& page) { next(page); }},
            {"dlgTaskWizardTaskLocation", [path, description](WizardPage& page) {
                 type(page, "wizardTaskTXT", path);
                 type(page, "wizardDescTXT", description);
                 next(page);
             }}};
}

std::vector<WizardStep> reminderThroughPageTwo(const QString& message)
{
    return {{"dlgTaskWizardMain",
             [](WizardPage& page) {
                 click(page, "optNewTaskReminder");
                 next(page);
             }},
            {"dlgTaskWizardTaskLocation", [message](WizardPage& page) {
                 type(page, "wizardDescTXT", message);
                 next(page);
             }}};
}

std::vector<WizardStep> operator+(std::vector<WizardStep> a, const std::vector<WizardStep>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

WizardStep onPage(const char* name, std::function<void(WizardPage&)> act)
{
    return {QString::fromLatin1(name), std::move(act)};
}

void choose(QWidget& page, const char* list, const QString& text)
{
    auto* box = control<QComboBox>(page, list);
    box->setCurrentText(text);
    emit box->activated(box->currentIndex());
}

QDateEdit* datePicker(QWidget& page)
{
    return control<QDateEdit>(page, "wizardStartDTP");
}
QTimeEdit* timePicker(QWidget& page)
{
    return control<QTimeEdit>(page, "wizardStartTimeDTP");
}

// The finish of page 5 and the confirmation box.
WizardStep finish()
{
    return onPage("dlgTaskWizEmailOptions", [](WizardPage& page) { next(page); });
}

const ShownBox* boxWithText(const UiFixture& f, const QString& start)
{
    for (const ShownBox& b : f.boxes->shown)
        if (b.text.startsWith(start))
            return &b;
    return nullptr;
}

} // namespace

class TestWizardPages : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { isolateSettings(); }

    void aLocalTaskThroughAllFivePages()
    {
        UiFixture f(oneTask());
        QStringList opened;
        const int steps =
            driveWizard([&] { startFromMenu(f); },
                        {onPage("dlgTaskWizardMain", [](WizardPage& page) { next(page); }),
                         onPage("dlgTaskWizardTaskLocation",
                                [](WizardPage& page) {
                                    type(page, "wizardTaskTXT", QStringLiteral(" /bin/sh "));
                                    type(page, "wizardDescTXT", QStringLiteral(" Nightly copy "));
                                    control<QComboBox>(page, "cboNewTaskPriority")->setCurrentIndex(0);
                                    next(page);
                                }),
                         onPage("dlgTaskWizardFreq",
                                [&](WizardPage& page) {
                                    opened << page.windowTitle();
                                    // An empty record: Daily on every weekday, half an hour from now.
                                    QVERIFY(ticked(page, "wizDailyOP"));
                                    for (const char* day : {"wizMonCHK", "wizTueCHK", "wizWedCHK", "wizThuCHK",
                                                            "wizFriCHK", "wizSatCHK", "wizSunCHK"})
                                        QVERIFY2(ticked(page, day), day);
                                    QCOMPARE(datePicker(page)->date(), QDate(2026, 3, 10));
                                    QCOMPARE(timePicker(page)->time(), QTime(9, 30));
                                    QVERIFY(!control<QWidget>(page, "wizHourCBO")->isEnabled());
                                    datePicker(page)->setDate(QDate(2026, 3, 12));
                                    click(page, "wizHourlyOP");
                                    choose(page, "wizHourCBO", QStringLiteral("3"));
                                    click(page, "wizHolidayCHK");
                                    next(page);
                                }),
                         onPage("dlgTaskWizConditions",
                                [&](WizardPage& page) {
                                    opened << page.windowTitle();
                                    QVERIFY(!control<QWidget>(page, "wizFileExistTXT")->isEnabled());
                                    click(page, "wizFileCK");
                                    type(page, "wizFileExistTXT", QStringLiteral(" /data/a.txt /data/b.txt "));
                                    click(page, "wizTaskcmdlineCK");
                                    type(page, "wizTaskcmdlineTXT", QStringLiteral(" -x 1 "));
                                    click(page, "wizChkStopTask");
                                    click(page, "wizOptStopTaskMinutes");
                                    choose(page, "wizCboStopTaskMinutes", QStringLiteral("15"));
                                    next(page);
                                }),
                         onPage("dlgTaskWizEmailOptions", [&](WizardPage& page) {
                             opened << page.windowTitle();
                             QCOMPARE(page.cmdNext->text(), QStringLiteral("Finished"));
                             click(page, "wizChkEmailWhenLaunched");
                             type(page, "wizEmailTXT", QStringLiteral(" Started "));
                             type(page, "wizToemailTXT", QStringLiteral(" ops@example.com "));
                             click(page, "wizChkEmailWhenComplete");
                             type(page, "wizTxtTaskCompleteEmailMsg", QStringLiteral("Done"));
                             type(page, "wizTxtTaskCompleteEmailAdd", QStringLiteral("a@example.com b@example.com"));
                             next(page);
                         })});
        QCOMPARE(steps, 5);
        QCOMPARE(opened,
                 QStringList({"Task Wizard - Schedule", "Task Wizard - Conditions", "Task Wizard - Email Options"}));
        QCOMPARE(f.boxes->last().text, QStringLiteral("Your new task has successfully been added to Skedo."));
        QCOMPARE(f.boxes->last().icon, PromptIcon::Information);
        QCOMPARE(f.boxes->unexpected, 0);

        const QList<QStringList> rows = f.savedRows();
        QCOMPARE(rows.size(), 3);
        const QStringList& r = rows.at(2);
        QCOMPARE(r.at(Field::number), QStringLiteral("2"));
        QCOMPARE(r.at(Field::task), QStringLiteral("/bin/sh"));
        QCOMPARE(r.at(Field::startDate), QStringLiteral("3/12/2026"));
        QCOMPARE(r.at(Field::startTime), QStringLiteral("9:30:00 AM"));
        QCOMPARE(r.at(Field::runTaskOn), QString());
        QCOMPARE(r.at(Field::status), QStringLiteral("Active"));
        QCOMPARE(r.at(Field::frequency), QStringLiteral("Hourly 3"));
        QCOMPARE(r.at(Field::fileCheck), QStringLiteral("1"));
        QCOMPARE(r.at(Field::requiredFiles), QStringLiteral("/data/a.txt /data/b.txt"));
        QCOMPARE(r.at(Field::argsCheck), QStringLiteral("1"));
        QCOMPARE(r.at(Field::arguments), QStringLiteral("-x 1"));
        QCOMPARE(r.at(Field::emailOnLaunch), QStringLiteral("1"));
        QCOMPARE(r.at(Field::launchMessage), QStringLiteral("Started"));
        QCOMPARE(r.at(Field::launchAddresses), QStringLiteral("ops@example.com"));
        QCOMPARE(r.at(Field::description), QStringLiteral(" Nightly copy ")); // as typed, not trimmed
        QCOMPARE(r.at(Field::skipHolidays), QStringLiteral("1"));
        QCOMPARE(r.at(Field::stopAfter), QStringLiteral("Minutes 15"));
        QCOMPARE(r.at(Field::emailOnComplete), QStringLiteral("1"));
        QCOMPARE(r.at(Field::completeMessage), QStringLiteral("Done"));
        QCOMPARE(r.at(Field::completeAddresses), QStringLiteral("a@example.com b@example.com"));
        QCOMPARE(r.at(Field::priority), QStringLiteral("h"));

        // The grid and the editor show the new task; the editor reacts again.
        QCOMPARE(f.window->gridModel()->rowCount(), 2);
        QCOMPARE(f.find<QComboBox>("cboTaskNum")->currentIndex(), 1);
        QCOMPARE(f.find<QComboBox>("cboTaskNumTab2")->currentIndex(), 1);
        QCOMPARE(editorState().currentTaskNumber, 2);
        QVERIFY(!editorState().loadingSettings);
        QVERIFY(!editorState().suppressEditorEvents);
    }

    void aReminderThroughAllFivePages_data()
    {
        QTest::addColumn<bool>("email");
        QTest::newRow("shown") << false;
        QTest::newRow("shown and e-mailed") << true;
    }
    void aReminderThroughAllFivePages()
    {
        QFETCH(bool, email);
        UiFixture f(oneTask());
        const int steps = driveWizard(
            [&] { startFromMenu(f); },
            reminderThroughPageTwo(QStringLiteral("Call  the \"dentist\"")) +
                std::vector<WizardStep>{
                    onPage("dlgTaskWizardFreq",
                           [](WizardPage& page) {
                               QCOMPARE(textOf(page, "wizHourlyOP"),
                                        QStringLiteral("Execute reminder message only once (i.e. remove reminder "
                                                       "from Skedo after message has been displayed)."));
                               QVERIFY(ticked(page, "wizHourlyOP"));
                               for (const char* hidden :
                                    {"wizHourCBO", "wizHoursLbl", "wizMinuteOP", "wizMinuteCBO", "wizMinLbl"})
                                   QVERIFY2(!control<QWidget>(page, hidden)->isVisible(), hidden);
                               QVERIFY(!control<QWidget>(page, "wizMonCHK")->isEnabled());
                               next(page);
                           }),
                    onPage("dlgTaskWizConditions",
                           [](WizardPage& page) {
                               QCOMPARE(control<QGroupBox>(page, "wizFrmConditions")->title(),
                                        QStringLiteral("Conditions"));
                               QCOMPARE(textOf(page, "wizFileCK"),
                                        QStringLiteral("Execute Reminder Only If File(s) Exists."));
                               QCOMPARE(control<QWidget>(page, "wizFileCK")->toolTip(), QString());
                               for (const char* hidden : {"wizTaskcmdlineCK", "wizTaskcmdlineTXT", "wizChkStopTask",
                                                          "wizCboStopTaskHours", "wizOptStopTaskMinutes"})
                                   QVERIFY2(!control<QWidget>(page, hidden)->isVisible(), hidden);
                               next(page);
                           }),
                    onPage("dlgTaskWizEmailOptions", [email](WizardPage& page) {
                        QVERIFY(textOf(page, "wizChkEmailWhenLaunched").startsWith(QStringLiteral("Email Reminder.")));
                        QCOMPARE(textOf(page, "wizLblEmailWhenLaunchedMsg"), QStringLiteral("Email Subject"));
                        QCOMPARE(textOf(page, "wizlblToEmailAddress"),
                                 QStringLiteral("To Email Address: (separate multiple addresses by a space)"));
                        QCOMPARE(control<QWidget>(page, "wizEmailTXT")->toolTip(),
                                 QStringLiteral("Enter the subject of the email reminder here."));
                        for (const char* hidden : {"wizChkEmailWhenComplete", "wizTxtTaskCompleteEmailMsg",
                                                   "wizTxtTaskCompleteEmailAdd", "wizLblToEmailWhenComplete"})
                            QVERIFY2(!control<QWidget>(page, hidden)->isVisible(), hidden);
                        if (email) {
                            click(page, "wizChkEmailWhenLaunched");
                            type(page, "wizEmailTXT", QStringLiteral("Dentist"));
                            type(page, "wizToemailTXT", QStringLiteral("me@example.com"));
                        }
                        next(page);
                    })});
        QCOMPARE(steps, 5);
        QCOMPARE(f.boxes->unexpected, 0);
        const QStringList r = f.savedRows().at(2);
        QCOMPARE(r.at(Field::task), QStringLiteral("** Automated Reminder **"));
        QCOMPARE(r.at(Field::description), QStringLiteral("Call  the \"dentist\""));
        QCOMPARE(r.at(Field::frequency), QStringLiteral("Once 1"));
        QCOMPARE(r.at(Field::runTaskOn), QString());
        QCOMPARE(r.at(Field::stopAfter), QString());
        QCOMPARE(r.at(Field::argsCheck), QStringLiteral("0"));
        QCOMPARE(r.at(Field::priority), QStringLiteral("n"));
        QCOMPARE(r.at(Field::emailOnLaunch), email ? QStringLiteral("1") : QStringLiteral("0"));
        QCOMPARE(r.at(Field::launchMessage), email ? QStringLiteral("Dentist") : QString());
        QCOMPARE(r.at(Field::launchAddresses), email ? QStringLiteral("me@example.com") : QString());
        QCOMPARE(r.at(Field::emailOnComplete), QStringLiteral("0"));
        // The editor shows it as a reminder.
        QVERIFY(f.editor().reminderMode());
    }

    void theFrequencyTexts_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QStringList>("days");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("frequency");
        QTest::addColumn<QDate>("start");
        QTest::newRow("weekly with two days is Daily") << "wizWeeklyOP" << QStringList{"wizWedCHK"} << ""
                                                       << "Daily mon wed" << QDate(2026, 3, 16);
        QTest::newRow("daily with one day is Weekly")
            << "wizDailyOP" << QStringList{"wizMonCHK", "wizTueCHK", "wizWedCHK", "wizThuCHK", "wizFriCHK", "wizSatCHK"}
            << ""
            << "Weekly sun" << QDate(2026, 3, 15);
        // Monthly on the 1st moves the start past today to 1 April; month end then to 30 April.
        QTest::newRow("month end") << "wizMonthlyOP" << QStringList{} << "Month End"
                                   << "Monthly Month End" << QDate(2026, 4, 30);
        QTest::newRow("day of month") << "wizMonthlyOP" << QStringList{} << "5"
                                      << "Monthly 5" << QDate(2026, 4, 5);
        QTest::newRow("every minutes") << "wizMinuteOP" << QStringList{} << "20"
                                       << "Minute 20" << QDate(2026, 3, 10);
    }
    void theFrequencyTexts()
    {
        QFETCH(QString, option);
        QFETCH(QStringList, days);
        QFETCH(QString, list);
        QFETCH(QString, frequency);
        QFETCH(QDate, start);
        UiFixture f(oneTask());
        const int steps = driveWizard(
            [&] { startFromMenu(f); },
            throughPageTwo() + std::vector<WizardStep>{
                                   onPage("dlgTaskWizardFreq",
                                          [&](WizardPage& page) {
                                              click(page, option.toLatin1().constData());
                                              for (const QString& day : days)
                                                  click(page, day.toLatin1().constData());
                                              if (option == QLatin1String("wizMonthlyOP"))
                                                  choose(page, "wizDayOfMonthCBO", list);
                                              else if (option == QLatin1String("wizMinuteOP"))
                                                  choose(page, "wizMinuteCBO", list);
                                              next(page);
                                          }),
                                   onPage("dlgTaskWizConditions", [](WizardPage& page) { next(page); }), finish()});
        QCOMPARE(steps, 5);
        QCOMPARE(f.boxes->unexpected, 0);
        QCOMPARE(f.field(2, Field::frequency), frequency);
        QCOMPARE(f.field(2, Field::startDate), datetext::defaultText(start));
    }

    void daysUntickedWarnAndMondayIsStored()
    {
        UiFixture f(oneTask());
        const int steps = driveWizard(
            [&] { startFromMenu(f); },
            throughPageTwo() +
                std::vector<WizardStep>{
                    onPage("dlgTaskWizardFreq",
                           [&](WizardPage& page) {
                               click(page, "wizWeeklyOP"); // Monday alone
                               click(page, "wizMonCHK");
                               QCOMPARE(f.boxes->last().text,
                                        QStringLiteral("Since you selected the weekly option, you must select the "
                                                       "day of the week you want to execute your task."));
                               QVERIFY(editorState().loadingSettings); // the wizard's flags stay
                               next(page);
                           }),
                    onPage("dlgTaskWizConditions", [](WizardPage& page) { next(page); }), finish()});
        QCOMPARE(steps, 5);
        QCOMPARE(f.field(2, Field::frequency), QStringLiteral("Weekly mon"));
    }

    void theStartMustLieAhead()
    {
        UiFixture f(oneTask());
        QDate afterRefusedChange;
        QString focusAfterTime;
        const int steps =
            driveWizard([&] { startFromMenu(f); },
                        throughPageTwo() + std::vector<WizardStep>{
                                               onPage("dlgTaskWizardFreq",
                                                      [&](WizardPage& page) {
                                                          datePicker(page)->setFocus();
                                                          datePicker(page)->setDate(QDate(2026, 3, 9));
                                                          afterRefusedChange = datePicker(page)->date();
                                                          timePicker(page)->setTime(QTime(8, 59));
                                                          next(page);
                                                          focusAfterTime = page.focusWidget()->objectName();
                                                          QVERIFY(page.isVisible());
                                                          timePicker(page)->setTime(QTime(9, 0, 30));
                                                          next(page);
                                                      }),
                                               onPage("dlgTaskWizConditions", [](WizardPage& page) { back(page); }),
                                               onPage("dlgTaskWizardFreq",
                                                      [&](WizardPage& page) {
                                                          QCOMPARE(timePicker(page)->time(), QTime(9, 0, 30));
                                                          // Back with a date in the past: the message, nothing stored,
                                                          // back anyway.
                                                          const QSignalBlocker block(datePicker(page));
                                                          datePicker(page)->setDate(QDate(2026, 3, 1));
                                                          back(page);
                                                      }),
                                               onPage("dlgTaskWizardTaskLocation", [&](WizardPage& page) {
                                                   f.boxes->answers = {PromptAnswer::Yes};
                                                   cancel(page);
                                               })});
        QCOMPARE(steps, 6);
        QCOMPARE(afterRefusedChange, QDate(2026, 3, 10));
        QCOMPARE(focusAfterTime, QStringLiteral("wizardStartTimeDTP"));
        const auto count = [&](const QString& text) {
            return std::count_if(f.boxes->shown.begin(), f.boxes->shown.end(),
                                 [&](const ShownBox& b) { return b.text == text; });
        };
        QCOMPARE(count(QStringLiteral("Invalid start date. Start date cannot be prior to current day.")), 2);
        QCOMPARE(count(QStringLiteral("Invalid start time. Start date and time cannot be in the past.")), 1);
        QCOMPARE(taskTable().taskCount, 1);
    }

    void theConditionChecks()
    {
        UiFixture f(oneTask());
        const QString fileMessage = QStringLiteral(
            "Since you have selected \"Execute If File Exists\", you must enter in the FULL PATH the to the file(s) "
            "that must exist in order for the task to execute (e.g. /tmp/todaysfile.txt). If there is more than one "
            "file that must exist, separate each file by a space. If you do not wish to utilize this option, select "
            "the CANCEL button below.");
        const QString argsMessage = QStringLiteral(
            "Command line arguments cannot be blank. Since you have selected \"Task Command Line Arguments\", please "
            "enter in the arguments you wish to use. If you do not wish to utilize this option, select the CANCEL "
            "button below");
        QString focusAfterRetry;
        const int steps = driveWizard(
            [&] { startFromMenu(f); },
            throughPageTwo() + std::vector<WizardStep>{
                                   onPage("dlgTaskWizardFreq", [](WizardPage& page) { next(page); }),
                                   onPage("dlgTaskWizConditions",
                                          [&](WizardPage& page) {
                                              click(page, "wizFileCK");
                                              type(page, "wizFileExistTXT", QStringLiteral("data.txt"));
                                              f.boxes->answers = {PromptAnswer::Retry};
                                              // Leaving the box for another control of the page checks it.
                                              control<QWidget>(page, "wizChkStopTask")->setFocus(Qt::TabFocusReason);
                                              QCOMPARE(f.boxes->last().text, fileMessage);
                                              QCOMPARE(f.boxes->last().buttons, PromptButtons::RetryCancel);
                                              focusAfterRetry = page.focusWidget()->objectName();
                                              // Leaving it again, for the stop-after box: Cancel drops the condition.
                                              f.boxes->answers = {PromptAnswer::Cancel};
                                              click(page, "wizChkStopTask");
                                              QVERIFY(!ticked(page, "wizFileCK"));
                                              QVERIFY(!control<QWidget>(page, "wizFileExistTXT")->isEnabled());
                                              click(page, "wizTaskcmdlineCK");
                                              f.boxes->answers = {PromptAnswer::Cancel};
                                              next(page);
                                              QCOMPARE(f.boxes->last().text, argsMessage);
                                          }),
                                   onPage("dlgTaskWizEmailOptions", [](WizardPage& page) { back(page); }),
                                   onPage("dlgTaskWizConditions",
                                          [&](WizardPage& page) {
                                              // The limit stored by the first pass is shown again, then dropped.
                                              QVERIFY(ticked(page, "wizChkStopTask"));
                                              QVERIFY(control<QWidget>(page, "wizCboStopTaskHours")->isEnabled());
                                              click(page, "wizChkStopTask");
                                              next(page);
                                          }),
                                   finish()});
        QCOMPARE(steps, 7);
        QCOMPARE(focusAfterRetry, QStringLiteral("wizFileExistTXT"));
        QCOMPARE(f.field(2, Field::fileCheck), QStringLiteral("0"));
        QCOMPARE(f.field(2, Field::requiredFiles), QString());
        QCOMPARE(f.field(2, Field::argsCheck), QStringLiteral("0"));
        QCOMPARE(f.field(2, Field::stopAfter), QString());
        QCOMPARE(f.boxes->unexpected, 0);
    }

    void pageFiveWithoutAnEmailServer_data()
    {
        QTest::addColumn<bool>("configure");
        QTest::newRow("no") << false;
        QTest::newRow("yes, and a server is set") << true;
    }
    void pageFiveWithoutAnEmailServer()
    {
        QFETCH(bool, configure);
        UiFixture f(oneTask(), settingsLine(QString()));
        // The e-mail server window, opened modally over the page, stands for the user's entry: the
        // server is set and the window closed.
        int dialogs = 0;
        const WizardStep serverWindow = onDialog("frmEmailSettings", [&](QDialog& window) {
            ++dialogs;
            taskTable().at(0, SettingsField::mailServer) = QStringLiteral("mail.example.com");
            window.reject();
        });
        bool ticksAfter = false, boxesOn = false;
        const int steps =
            driveWizard([&] { startFromMenu(f); },
                        throughPageTwo() +
                            std::vector<WizardStep>{
                                onPage("dlgTaskWizardFreq", [](WizardPage& page) { next(page); }),
                                onPage("dlgTaskWizConditions", [](WizardPage& page) { next(page); }),
                                onPage("dlgTaskWizEmailOptions",
                                       [&](WizardPage& page) {
                                           f.boxes->answers = {configure ? PromptAnswer::Yes : PromptAnswer::No};
                                           click(page, "wizChkEmailWhenComplete");
                                           ticksAfter = ticked(page, "wizChkEmailWhenComplete");
                                           boxesOn = control<QWidget>(page, "wizTxtTaskCompleteEmailMsg")->isEnabled();
                                           f.boxes->answers = {PromptAnswer::Yes};
                                           cancel(page);
                                       })} +
                            (configure ? std::vector<WizardStep>{serverWindow} : std::vector<WizardStep>{}));
        QCOMPARE(steps, configure ? 6 : 5);
        const ShownBox* question = boxWithText(f, QStringLiteral("Unable to locate your email server."));
        QVERIFY(question);
        QCOMPARE(question->text, QStringLiteral("Unable to locate your email server. In order for Skedo to send an "
                                                "email, you must first configure Skedo to your email server. Would "
                                                "you like to configure Skedo now?"));
        QCOMPARE(question->buttons, PromptButtons::YesNo);
        QCOMPARE(dialogs, configure ? 1 : 0);
        QCOMPARE(ticksAfter, configure);
        QCOMPARE(boxesOn, configure);
    }

    void theEmailChecks_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("addresses");
        QTest::addColumn<QString>("text");
        const QString retry = "Please select the RETRY button below to enter in a valid email ";
        const QString syntax = "The proper syntax for the \"to email\" address would be someone@example.com (e.g. "
                               "jane.doe@example.org). If you want to send the message to multiple email addresses, "
                               "separate each email address by a space and NOT a semicolon. Please select the RETRY "
                               "button below to enter in a valid email address or select the CANCEL button to NOT "
                               "send an email message when the ";
        QTest::newRow("task launch, no message")
            << "task"
            << "launch"
            << ""
            << "a@example.com"
            << "The \"Email Message\" field cannot be blank. " + retry +
                   "message or select the CANCEL button to NOT send an email message when the task is started.";
        QTest::newRow("task launch, no address")
            << "task"
            << "launch"
            << "Hi"
            << " "
            << "The \"Email Address\" field cannot be blank. " + retry +
                   "address or select the CANCEL button to NOT send an email message when the task is started.";
        QTest::newRow("task launch, semicolon") << "task"
                                                << "launch"
                                                << "Hi"
                                                << "a@example.com;b@example.com" << syntax + "task is started.";
        QTest::newRow("task launch, no at sign") << "task"
                                                 << "launch"
                                                 << "Hi"
                                                 << "nobody" << syntax + "task is started.";
        QTest::newRow("reminder, no subject")
            << "reminder"
            << "launch"
            << ""
            << "a@example.com"
            << "The \"Email Subject\" field cannot be blank. Please select the RETRY button below to enter in a "
               "subject for the auto-email or select the CANCEL button to NOT send an email message when the "
               "reminder message is displayed.";
        QTest::newRow("reminder, no address")
            << "reminder"
            << "launch"
            << "Hi"
            << ""
            << "The \"Email Address\" field cannot be blank. " + retry +
                   "address or select the CANCEL button to NOT send an email message when the reminder message is "
                   "displayed.";
        QTest::newRow("reminder, semicolon") << "reminder"
                                             << "launch"
                                             << "Hi"
                                             << "x@y;z" << syntax + "reminder message is displayed.";
        QTest::newRow("completion, no message")
            << "task"
            << "complete"
            << ""
            << "a@example.com"
            << "The \"Email Message\" field cannot be blank. " + retry +
                   "message or select the CANCEL button to NOT send an email message when the task is complete.";
        QTest::newRow("completion, no address")
            << "task"
            << "complete"
            << "Done"
            << ""
            << "The \"To Email Address\" field cannot be blank. " + retry +
                   "address or select the CANCEL button to NOT send an email message when the task is complete.";
        QTest::newRow("completion, semicolon") << "task"
                                               << "complete"
                                               << "Done"
                                               << "a@b;c@d" << syntax + "task is complete.";
        QTest::newRow("a semicolon first is no fault") << "task"
                                                       << "launch"
                                                       << "Hi"
                                                       << ";a@example.com"
                                                       << "";
    }
    void theEmailChecks()
    {
        QFETCH(QString, kind);
        QFETCH(QString, which);
        QFETCH(QString, message);
        QFETCH(QString, addresses);
        QFETCH(QString, text);
        UiFixture f(oneTask());
        const bool launch = which == QLatin1String("launch");
        const char* box = launch ? "wizChkEmailWhenLaunched" : "wizChkEmailWhenComplete";
        const char* messageBox = launch ? "wizEmailTXT" : "wizTxtTaskCompleteEmailMsg";
        const char* addressBox = launch ? "wizToemailTXT" : "wizTxtTaskCompleteEmailAdd";
        int boxesWhileInPair = -1;
        QString focusAfterRetry;
        bool tickedAfterCancel = true;
        const auto beginning =
            kind == QLatin1String("task") ? throughPageTwo() : reminderThroughPageTwo(QStringLiteral("Remember"));
        const int steps =
            driveWizard([&] { startFromMenu(f); },
                        beginning + std::vector<WizardStep>{
                                        onPage("dlgTaskWizardFreq", [](WizardPage& page) { next(page); }),
                                        onPage("dlgTaskWizConditions", [](WizardPage& page) { next(page); }),
                                        onPage("dlgTaskWizEmailOptions", [&](WizardPage& page) {
                                            click(page, box);
                                            // Moving between the two boxes of one e-mail checks nothing.
                                            const auto before = f.boxes->shown.size();
                                            control<QWidget>(page, addressBox)->setFocus(Qt::TabFocusReason);
                                            control<QWidget>(page, messageBox)->setFocus(Qt::BacktabFocusReason);
                                            boxesWhileInPair = static_cast<int>(f.boxes->shown.size() - before);
                                            control<QLineEdit>(page, messageBox)->setText(message);
                                            control<QLineEdit>(page, addressBox)->setText(addresses);
                                            f.boxes->answers = {PromptAnswer::Retry};
                                            next(page);
                                            QVERIFY(page.isVisible() || text.isEmpty());
                                            if (text.isEmpty())
                                                return;
                                            focusAfterRetry = page.focusWidget()->objectName();
                                            f.boxes->answers = {PromptAnswer::Cancel};
                                            next(page);
                                            tickedAfterCancel = ticked(page, box);
                                        })});
        QCOMPARE(steps, 5);
        QCOMPARE(boxesWhileInPair, 0);
        QCOMPARE(f.boxes->unexpected, 0);
        if (text.isEmpty()) {
            QCOMPARE(f.field(2, launch ? Field::launchAddresses : Field::completeAddresses), addresses.trimmed());
            return;
        }
        const ShownBox* shown = boxWithText(f, text);
        QVERIFY2(shown, qPrintable(f.boxes->shown.at(f.boxes->shown.size() - 2).text));
        QCOMPARE(shown->text, text);
        QCOMPARE(shown->buttons, PromptButtons::RetryCancel);
        QCOMPARE(shown->icon, PromptIcon::Exclamation);
        QCOMPARE(focusAfterRetry, QString::fromLatin1(message.trimmed().isEmpty() ? messageBox : addressBox));
        QVERIFY(!tickedAfterCancel);
        QCOMPARE(f.field(2, launch ? Field::emailOnLaunch : Field::emailOnComplete), QStringLiteral("0"));
    }

    // Back from every page and forward again shows what was entered.
    void backKeepsEveryPage()
    {
        UiFixture f(oneTask());
        QString seen;
        const int steps = driveWizard(
            [&] { startFromMenu(f); },
            throughPageTwo(QStringLiteral("/bin/sh"), QStringLiteral("Kept")) +
                std::vector<WizardStep>{onPage("dlgTaskWizardFreq",
                                               [](WizardPage& page) {
                                                   datePicker(page)->setDate(QDate(2026, 3, 20));
                                                   click(page, "wizMinuteOP");
                                                   choose(page, "wizMinuteCBO", QStringLiteral("45"));
                                                   click(page, "wizHolidayCHK");
                                                   next(page);
                                               }),
                                        onPage("dlgTaskWizConditions",
                                               [](WizardPage& page) {
                                                   click(page, "wizTaskcmdlineCK");
                                                   type(page, "wizTaskcmdlineTXT", QStringLiteral("--all"));
                                                   click(page, "wizChkStopTask");
                                                   choose(page, "wizCboStopTaskHours", QStringLiteral("4"));
                                                   next(page);
                                               }),
                                        onPage("dlgTaskWizEmailOptions",
                                               [](WizardPage& page) {
                                                   click(page, "wizChkEmailWhenLaunched");
                                                   type(page, "wizEmailTXT", QStringLiteral("Go"));
                                                   type(page, "wizToemailTXT", QStringLiteral("me@example.com"));
                                                   back(page);
                                               }),
                                        onPage("dlgTaskWizConditions",
                                               [&](WizardPage& page) {
                                                   seen += textOf(page, "wizTaskcmdlineTXT") + '|' +
                                                           textOf(page, "wizCboStopTaskHours") + '|';
                                                   back(page);
                                               }),
                                        onPage("dlgTaskWizardFreq",
                                               [&](WizardPage& page) {
                                                   seen += datePicker(page)->date().toString(Qt::ISODate) + '|' +
                                                           textOf(page, "wizMinuteCBO") + '|' +
                                                           (ticked(page, "wizMinuteOP") ? "minute|" : "|") +
                                                           (ticked(page, "wizHolidayCHK") ? "holidays|" : "|");
                                                   back(page);
                                               }),
                                        onPage("dlgTaskWizardTaskLocation",
                                               [&](WizardPage& page) {
                                                   seen += textOf(page, "wizardTaskTXT") + '|' +
                                                           textOf(page, "wizardDescTXT") + '|';
                                                   next(page);
                                               }),
                                        onPage("dlgTaskWizardFreq", [](WizardPage& page) { next(page); }),
                                        onPage("dlgTaskWizConditions", [](WizardPage& page) { next(page); }),
                                        onPage("dlgTaskWizEmailOptions", [&](WizardPage& page) {
                                            seen += textOf(page, "wizEmailTXT") + '|' + textOf(page, "wizToemailTXT");
                                            next(page);
                                        })});
        QCOMPARE(steps, 11);
        QCOMPARE(seen, QStringLiteral("--all|4|2026-03-20|45|minute|holidays|/bin/sh|Kept|Go|me@example.com"));
        QCOMPARE(f.field(2, Field::frequency), QStringLiteral("Minute 45"));
        QCOMPARE(f.field(2, Field::stopAfter), QStringLiteral("Hours 4"));
        QCOMPARE(f.field(2, Field::arguments), QStringLiteral("--all"));
        QCOMPARE(f.field(2, Field::launchMessage), QStringLiteral("Go"));
        QCOMPARE(f.boxes->unexpected, 0);
    }

    // No keeps the page and its entries; Yes ends the wizard and nothing reaches the table.
    void cancelOnPagesThreeToFive_data()
    {
        QTest::addColumn<int>("pageNumber");
        QTest::newRow("page 3") << 3;
        QTest::newRow("page 4") << 4;
        QTest::newRow("page 5") << 5;
    }
    void cancelOnPagesThreeToFive()
    {
        QFETCH(int, pageNumber);
        UiFixture f(oneTask());
        const QByteArray before = f.folder.read(QStringLiteral("sktab.dat"));
        bool keptAfterNo = false;
        const auto cancelHere = [&](WizardPage& page, const char* control, const QString& check) {
            click(page, control);
            f.boxes->answers = {PromptAnswer::No};
            cancel(page);
            keptAfterNo = page.isVisible() && ticked(page, control) == (check == QLatin1String("ticked"));
            f.boxes->answers = {PromptAnswer::Yes};
            cancel(page);
        };
        std::vector<WizardStep> steps = throughPageTwo();
        steps.push_back(onPage("dlgTaskWizardFreq", [&](WizardPage& page) {
            if (pageNumber == 3)
                cancelHere(page, "wizHolidayCHK", QStringLiteral("ticked"));
            else
                next(page);
        }));
        if (pageNumber >= 4)
            steps.push_back(onPage("dlgTaskWizConditions", [&](WizardPage& page) {
                if (pageNumber == 4)
                    cancelHere(page, "wizChkStopTask", QStringLiteral("ticked"));
                else
                    next(page);
            }));
        if (pageNumber == 5)
            steps.push_back(onPage("dlgTaskWizEmailOptions", [&](WizardPage& page) {
                cancelHere(page, "wizChkEmailWhenLaunched", QStringLiteral("ticked"));
            }));
        QCOMPARE(driveWizard([&] { startFromMenu(f); }, steps), static_cast<int>(steps.size()));
        QVERIFY(keptAfterNo);
        QCOMPARE(f.boxes->last().text, kExitQuestion);
        QCOMPARE(taskTable().taskCount, 1);
        QCOMPARE(f.folder.read(QStringLiteral("sktab.dat")), before);
        QCOMPARE(newTaskRecord().task, QString());
        QVERIFY(!editorState().loadingSettings && !editorState().suppressEditorEvents);
        // The editor's tabs react again.
        f.SSTab()->setCurrentIndex(1);
        QCOMPARE(f.SSTab()->currentIndex(), 1);
    }

    // The holiday button hides page 3 while the holiday editor is open; closing the editor shows the
    // page again with what it held.
    void theHolidayEditorFromPageThree()
    {
        UiFixture f(oneTask());
        bool hiddenMeanwhile = false, editorOpen = false;
        QString heldAfter;
        const int steps = driveWizard(
            [&] { startFromMenu(f); },
            throughPageTwo() + std::vector<WizardStep>{
                                   onPage("dlgTaskWizardFreq",
                                          [&](WizardPage& page) {
                                              click(page, "wizMinuteOP");
                                              choose(page, "wizMinuteCBO", QStringLiteral("7"));
                                              click(page, "wizHolidayCMD");
                                              hiddenMeanwhile = !page.isVisible() && wizardPageHidden();
                                              editorOpen = openedHolidayEditor() && openedHolidayEditor()->isVisible();
                                              QTimer::singleShot(50, [] {
                                                  if (holidayFRM* editor = openedHolidayEditor())
                                                      editor->close();
                                              });
                                          }),
                                   onPage("dlgTaskWizardFreq",
                                          [&](WizardPage& page) {
                                              heldAfter = textOf(page, "wizMinuteCBO");
                                              next(page);
                                          }),
                                   onPage("dlgTaskWizConditions", [](WizardPage& page) { next(page); }), finish()});
        QCOMPARE(steps, 6);
        QVERIFY(hiddenMeanwhile);
        QVERIFY(editorOpen);
        QCOMPARE(heldAfter, QStringLiteral("7"));
        QVERIFY(!wizardPageHidden());
        QCOMPARE(f.field(2, Field::frequency), QStringLiteral("Minute 7"));
    }

    // The 500th task can be added through the wizard; the 501st is refused before page 1.
    void theFiveHundredthTask()
    {
        QByteArray lines;
        for (int n = 1; n <= 499; ++n)
            lines += row(n, "/bin/true", "3/20/2026", "10:00 PM", "", "Active", "Daily mon");
        UiFixture f(lines);
        QCOMPARE(taskTable().taskCount, 499);
        const int steps = driveWizard(
            [&] { startFromMenu(f); },
            throughPageTwo() + std::vector<WizardStep>{
                                   onPage("dlgTaskWizardFreq", [](WizardPage& page) { next(page); }),
                                   onPage("dlgTaskWizConditions", [](WizardPage& page) { next(page); }), finish()});
        QCOMPARE(steps, 5);
        QCOMPARE(taskTable().taskCount, 500);
        QCOMPARE(f.savedRows().size(), 501);
        QCOMPARE(driveWizard([&] { startFromMenu(f); }, {}), 0);
        QVERIFY(
            f.boxes->last().text.startsWith(QStringLiteral("Unable to add task! Skedo can schedule a maximum of 500")));
        QCOMPARE(taskTable().taskCount, 500);
    }
};

QTEST_MAIN(TestWizardPages)
#include "test_wizard_pages.moc"
