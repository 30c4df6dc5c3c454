// frmShowDetails offscreen: the two sentence tables, the value texts and replacements, the next starts, the popup.
#include "UiFixture.h"

#include "engine/Holidays.h"
#include "store/TaskPolicies.h"
#include "ui/DetailsText.h"
#include "ui/frmShowDetails.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTimer>

using namespace skedo;
using namespace skedo::test;

namespace {

using Fields = QMap<int, QString>;

// The reserved fields of a row with these policies, as the store writes them.
Fields policyFields(const TaskPolicies& policies)
{
    TaskRow r;
    writePolicies(r, policies);
    Fields fields;
    for (int f = Field::reserved14; f <= Field::reserved18; ++f)
        fields[f] = r[static_cast<size_t>(f)];
    return fields;
}

QByteArray oneTask(const QString& frequency, const Fields& extra = {}, const QString& task = "/usr/bin/backup",
                   const QString& date = "3/12/2026", const QString& time = "10:00 PM")
{
    return row(1, task, date, time, "", "Active", frequency, extra);
}

QString text(const frmShowDetails& d, const char* name)
{
    const QLabel* label = d.findChild<QLabel*>(QString::fromLatin1(name));
    if (!label) {
        qWarning("no label named %s", name);
        return QStringLiteral("<missing>");
    }
    return label->text();
}

} // namespace

Q_DECLARE_METATYPE(skedo::TaskPolicies)

class TestDetailsView : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { isolateSettings(); }

    void frequencySentence_data()
    {
        QTest::addColumn<QString>("frequency");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("weekly") << "Weekly wed"
                                << "Weekly - Every Wednesday";
        QTest::newRow("every day") << "Daily mon tue wed thu fri sat sun"
                                   << "Daily";
        QTest::newRow("one day off") << "Daily mon tue wed thu fri sat"
                                     << "Daily - Excluding Sunday";
        QTest::newRow("two days off") << "Daily mon tue wed thu fri"
                                      << "Daily - Excluding Saturday and Sunday";
        QTest::newRow("three days off") << "Daily mon tue wed thu"
                                        << "Daily - Excluding Friday, Saturday, Sunday";
        QTest::newRow("two days off, not the last") << "Daily tue wed thu fri sat"
                                                    << "Daily - Excluding Monday and Sunday";
        QTest::newRow("monthly 1") << "Monthly 1"
                                   << "Monthly - Every 1st Day of The Month.";
        QTest::newRow("monthly 2") << "Monthly 2"
                                   << "Monthly - Every 2nd Day of The Month.";
        QTest::newRow("monthly 3") << "Monthly 3"
                                   << "Monthly - Every 3rd Day of The Month.";
        QTest::newRow("monthly 4") << "Monthly 4"
                                   << "Monthly - Every 4th Day of The Month.";
        QTest::newRow("monthly 11") << "Monthly 11"
                                    << "Monthly - Every 11th Day of The Month.";
        QTest::newRow("monthly 12") << "Monthly 12"
                                    << "Monthly - Every 12th Day of The Month.";
        QTest::newRow("monthly 13") << "Monthly 13"
                                    << "Monthly - Every 13th Day of The Month.";
        QTest::newRow("monthly 21") << "Monthly 21"
                                    << "Monthly - Every 21st Day of The Month.";
        QTest::newRow("monthly 22") << "Monthly 22"
                                    << "Monthly - Every 22nd Day of The Month.";
        QTest::newRow("monthly 23") << "Monthly 23"
                                    << "Monthly - Every 23rd Day of The Month.";
        QTest::newRow("monthly 31") << "Monthly 31"
                                    << "Monthly - Every 31st Day of The Month.";
        QTest::newRow("month end") << "Monthly Month End"
                                   << "Monthly - Last Day of The Month";
        QTest::newRow("hourly 1") << "Hourly 1"
                                  << "Hourly - Once Every Hour";
        QTest::newRow("hourly 6") << "Hourly 6"
                                  << "Hourly - Every 6 Hours";
        QTest::newRow("minute 1") << "Minute 1"
                                  << "Minute - Once Every Minute";
        QTest::newRow("minute 15") << "Minute 15"
                                   << "Minute - Every 15 Minutes";
        QTest::newRow("once (a reminder)") << "Once 3"
                                           << "";
        QTest::newRow("unreadable: shown as stored") << "Hourly soon"
                                                     << "Hourly soon";
    }
    void frequencySentence()
    {
        QFETCH(QString, frequency);
        QFETCH(QString, sentence);
        UiFixture f(oneTask(frequency));
        frmShowDetails d(1);
        QCOMPARE(text(d, "lblFreq"), sentence);
    }

    void stopSentence_data()
    {
        QTest::addColumn<QString>("stopAfter");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("one hour") << "Hours 1"
                                  << "1 Hour";
        QTest::newRow("12 hours") << "Hours 12"
                                  << "12 Hours";
        QTest::newRow("one minute") << "Minutes 1"
                                    << "1 Minute";
        QTest::newRow("45 minutes") << "Minutes 45"
                                    << "45 Minutes";
        QTest::newRow("no limit") << ""
                                  << "Don't Stop Task";
    }
    void stopSentence()
    {
        QFETCH(QString, stopAfter);
        QFETCH(QString, sentence);
        UiFixture f(oneTask("Hourly 6", {{Field::stopAfter, stopAfter}}));
        frmShowDetails d(1);
        QCOMPARE(text(d, "lblStopTask"), sentence);
    }

    void valueTexts_data()
    {
        QTest::addColumn<Fields>("fields");
        QTest::addColumn<QString>("machine");
        QTest::addColumn<QMap<QString, QString>>("shown");
        QTest::newRow("every field filled")
            << Fields{{Field::description, "  Nightly backup  "},
                      {Field::requiredFiles, "/data/a.flag /data/b.flag"},
                      {Field::arguments, "--all --quiet"},
                      {Field::skipHolidays, "1"},
                      {Field::launchMessage, "Backup began"},
                      {Field::launchAddresses, "a@example.com b@example.com"},
                      {Field::completeMessage, "Backup done"},
                      {Field::completeAddresses, "c@example.com"}}
            << "SERVER"
            << QMap<QString, QString>{{"lblTaskNum", "1"},
                                      {"lblTaskLocation", "/usr/bin/backup"},
                                      {"lblRemote", "SERVER - Remote Machine"},
                                      {"lblDesc", "Nightly backup"},
                                      {"lblStatus", "Active"},
                                      {"lblNextDate", "3/12/2026 at 10:00 PM"},
                                      {"lblSkipHolidays", "Yes"},
                                      {"lblFileExist", "/data/a.flag /data/b.flag"},
                                      {"lblCmdArgs", "--all --quiet"},
                                      {"lblEmailMsgAfterLaunch", "Backup began"},
                                      {"lblEmailAddAfterLaunch", "a@example.com b@example.com"},
                                      {"lblEmailTextComplete", "Backup done"},
                                      {"lblEmailAddComplete", "c@example.com"}};
        QTest::newRow("every field empty")
            << Fields{{Field::skipHolidays, ""}} << ""
            << QMap<QString, QString>{{"lblRemote", "Local Machine - Machine Skedo is currently installed on."},
                                      {"lblDesc", "None Provided"},
                                      {"lblSkipHolidays", "No"},
                                      {"lblFileExist", "No Files Specified"},
                                      {"lblCmdArgs", "No Arguments Specified"},
                                      {"lblEmailMsgAfterLaunch", "No Email Message Specified"},
                                      {"lblEmailAddAfterLaunch", "No Email Addresses Specified"},
                                      {"lblEmailTextComplete", "No Email Message Specified"},
                                      {"lblEmailAddComplete", "No Email Addresses Specified"}};
        // The flags are not consulted: each line follows its own text field.
        QTest::newRow("launch group from its own fields, flags off")
            << Fields{{Field::emailOnLaunch, "0"},   {Field::launchAddresses, "me@example.com"},
                      {Field::fileCheck, "0"},       {Field::requiredFiles, "/data/x"},
                      {Field::emailOnComplete, "1"}, {Field::skipHolidays, "0"}}
            << ""
            << QMap<QString, QString>{{"lblEmailMsgAfterLaunch", "No Email Message Specified"},
                                      {"lblEmailAddAfterLaunch", "me@example.com"},
                                      {"lblFileExist", "/data/x"},
                                      {"lblEmailTextComplete", "No Email Message Specified"},
                                      {"lblSkipHolidays", "No"}};
        // Only the description is trimmed; blanks elsewhere are shown as they are.
        QTest::newRow("blanks only") << Fields{{Field::description, "   "}, {Field::arguments, "  "}} << ""
                                     << QMap<QString, QString>{{"lblDesc", "None Provided"}, {"lblCmdArgs", "  "}};
        QTest::newRow("markup shown as typed") << Fields{{Field::description, "<b>not bold</b>"}} << ""
                                               << QMap<QString, QString>{{"lblDesc", "<b>not bold</b>"}};
    }
    void valueTexts()
    {
        QFETCH(Fields, fields);
        QFETCH(QString, machine);
        using Shown = QMap<QString, QString>;
        QFETCH(Shown, shown);
        UiFixture f(row(1, "/usr/bin/backup", "3/12/2026", "10:00 PM", machine, "Active", "Daily mon tue"));
        // Into the table itself: the file's reader would trim the blanks away.
        for (auto it = fields.begin(); it != fields.end(); ++it)
            taskTable().at(1, it.key()) = it.value();
        const QByteArray before = f.folder.read(QStringLiteral("sktab.dat"));
        frmShowDetails d(1);
        QCOMPARE(d.windowTitle(), QStringLiteral("Task Details"));
        for (auto it = shown.begin(); it != shown.end(); ++it)
            QCOMPARE(text(d, it.key().toLatin1().constData()), it.value());
        QVERIFY(d.findChild<QLabel*>(QStringLiteral("lblDesc"))->textFormat() == Qt::PlainText);
        QCOMPARE(f.folder.read(QStringLiteral("sktab.dat")), before); // the view writes nothing
    }

    void captionsInTheirOrder()
    {
        UiFixture f(oneTask("Hourly 6"));
        frmShowDetails d(1);
        const QList<QPair<const char*, const char*>> lines = {
            {"lblTaskNum", "Task Number:"},
            {"lblTaskLocation", "Task Location:"},
            {"lblRemote", "Execute Task On:"},
            {"lblDesc", "Task Description:"},
            {"lblStatus", "Status:"},
            {"lblNextDate", "Next Start Date:"},
            {"lblFreq", "Frequency:"},
            {"lblSkipHolidays", "Skip Holidays:"},
            {"lblFileExist", "Execute Task Only If File(s) Exist:"},
            {"lblCmdArgs", "Command Line Arguments:"},
            {"lblStopTask", "Stop Task After:"},
            {"lblPolicies", "Policies:"},
            {"lblEmailMsgAfterLaunch", "Email The Following Message After Task Is Launched:"},
            {"lblEmailAddAfterLaunch", "Deliver To Email Address For Above Message:"},
            {"lblEmailTextComplete", "Email The Following Message After Task Has Finished:"},
            {"lblEmailAddComplete", "Deliver To Email Address For Above Message:"},
        };
        d.show();
        int previousTop = -1;
        for (const auto& [value, caption] : lines) {
            const auto* label = d.findChild<QLabel*>(QString::fromLatin1(value));
            const auto* captionLabel = d.findChild<QLabel*>(QString::fromLatin1(value) + QStringLiteral("Caption"));
            QVERIFY2(label && captionLabel, value);
            QCOMPARE(captionLabel->text(), QString::fromLatin1(caption));
            const int top = label->mapTo(&d, QPoint(0, 0)).y();
            QVERIFY2(top > previousTop, value); // top to bottom in the order of the lines
            QCOMPARE(captionLabel->mapTo(&d, QPoint(0, 0)).y(), top);
            QVERIFY(captionLabel->mapTo(&d, QPoint(captionLabel->width(), 0)).x() <= label->mapTo(&d, QPoint()).x());
            previousTop = top;
        }
        QVERIFY(d.findChild<QLabel*>(QStringLiteral("lblNextStarts"))->mapTo(&d, QPoint()).y() > previousTop);
    }

    void inactiveStatusIsBold_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("bold");
        QTest::newRow("inactive") << "Inactive" << true;
        QTest::newRow("active") << "Active" << false;
        QTest::newRow("running") << "Running" << false;
    }
    void inactiveStatusIsBold()
    {
        QFETCH(QString, status);
        QFETCH(bool, bold);
        UiFixture f(row(1, "/usr/bin/backup", "3/12/2026", "10:00 PM", "", "Active", "Hourly 6"));
        taskTable().at(1, Field::status) = status; // run-time statuses exist only in the table
        frmShowDetails d(1);
        QCOMPARE(text(d, "lblStatus"), status);
        QCOMPARE(d.findChild<QLabel*>(QStringLiteral("lblStatus"))->font().bold(), bold);
        QVERIFY(!d.findChild<QLabel*>(QStringLiteral("lblDesc"))->font().bold());
    }

    void reminder()
    {
        UiFixture f(row(1, kReminderMarker, "3/12/2026", "09:30 AM", "", "Active", "Once 1",
                        {{Field::description, "Call the dentist"}}));
        frmShowDetails d(1);
        QCOMPARE(text(d, "lblTaskLocation"), QStringLiteral("** Automated Reminder **"));
        QCOMPARE(text(d, "lblDesc"), QStringLiteral("Call the dentist"));
        QCOMPARE(text(d, "lblFreq"), QString());
        QCOMPARE(text(d, "lblNextStarts"), QStringLiteral("Thursday, 3/12/2026 at 09:30 AM"));
    }

    // The next five starts as the scheduler makes them: stored start first when it launches there.
    void nextStarts_data()
    {
        QTest::addColumn<QString>("frequency");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("skipHolidays");
        QTest::addColumn<QStringList>("starts");
        QTest::newRow("working days across a weekend")
            << "Daily mon tue wed thu fri"
            << "3/12/2026"
            << "10:00 PM"
            << "0"
            << QStringList{"Thursday, 3/12/2026 at 10:00 PM", "Friday, 3/13/2026 at 10:00 PM",
                           "Monday, 3/16/2026 at 10:00 PM", "Tuesday, 3/17/2026 at 10:00 PM",
                           "Wednesday, 3/18/2026 at 10:00 PM"};
        QTest::newRow("stored on a Saturday, which the rule does not name")
            << "Daily mon wed fri"
            << "3/14/2026"
            << "08:00 AM"
            << "0"
            << QStringList{"Monday, 3/16/2026 at 08:00 AM", "Wednesday, 3/18/2026 at 08:00 AM",
                           "Friday, 3/20/2026 at 08:00 AM", "Monday, 3/23/2026 at 08:00 AM",
                           "Wednesday, 3/25/2026 at 08:00 AM"};
        QTest::newRow("weekly") << "Weekly sun"
                                << "3/15/2026"
                                << "07:00 AM"
                                << "0"
                                << QStringList{"Sunday, 3/15/2026 at 07:00 AM", "Sunday, 3/22/2026 at 07:00 AM",
                                               "Sunday, 3/29/2026 at 07:00 AM", "Sunday, 4/5/2026 at 07:00 AM",
                                               "Sunday, 4/12/2026 at 07:00 AM"};
        QTest::newRow("month end across February of a leap year")
            << "Monthly Month End"
            << "1/31/2028"
            << "06:00 AM"
            << "0"
            << QStringList{"Monday, 1/31/2028 at 06:00 AM", "Tuesday, 2/29/2028 at 06:00 AM",
                           "Friday, 3/31/2028 at 06:00 AM", "Sunday, 4/30/2028 at 06:00 AM",
                           "Wednesday, 5/31/2028 at 06:00 AM"};
        QTest::newRow("holiday skipped") << "Daily mon tue wed thu fri"
                                         << "3/13/2026"
                                         << "10:00 PM"
                                         << "1"
                                         << QStringList{
                                                "Friday, 3/13/2026 at 10:00 PM", "Tuesday, 3/17/2026 at 10:00 PM",
                                                "Wednesday, 3/18/2026 at 10:00 PM", "Thursday, 3/19/2026 at 10:00 PM",
                                                "Friday, 3/20/2026 at 10:00 PM"};
        QTest::newRow("holiday kept when the task does not skip it")
            << "Daily mon tue wed thu fri"
            << "3/13/2026"
            << "10:00 PM"
            << "0"
            << QStringList{"Friday, 3/13/2026 at 10:00 PM", "Monday, 3/16/2026 at 10:00 PM",
                           "Tuesday, 3/17/2026 at 10:00 PM", "Wednesday, 3/18/2026 at 10:00 PM",
                           "Thursday, 3/19/2026 at 10:00 PM"};
        QTest::newRow("stored on a skipped holiday")
            << "Weekly mon"
            << "3/16/2026"
            << "09:00 AM"
            << "1"
            << QStringList{"Monday, 3/23/2026 at 09:00 AM", "Monday, 3/30/2026 at 09:00 AM",
                           "Monday, 4/6/2026 at 09:00 AM", "Monday, 4/13/2026 at 09:00 AM",
                           "Monday, 4/20/2026 at 09:00 AM"};
        QTest::newRow("hours across midnight and the holiday by whole days")
            << "Hourly 8"
            << "3/15/2026"
            << "02:00 PM"
            << "1"
            << QStringList{"Sunday, 3/15/2026 at 02:00 PM", "Sunday, 3/15/2026 at 10:00 PM",
                           "Tuesday, 3/17/2026 at 06:00 AM", "Tuesday, 3/17/2026 at 02:00 PM",
                           "Tuesday, 3/17/2026 at 10:00 PM"};
        QTest::newRow("no day named: only a step that cannot be made") << "Daily"
                                                                       << "3/12/2026"
                                                                       << "10:00 PM"
                                                                       << "0" << QStringList{};
    }
    void nextStarts()
    {
        QFETCH(QString, frequency);
        QFETCH(QString, date);
        QFETCH(QString, time);
        QFETCH(QString, skipHolidays);
        QFETCH(QStringList, starts);
        UiFixture f(oneTask(frequency, {{Field::skipHolidays, skipHolidays}}, "/usr/bin/backup", date, time));
        f.folder.write(QStringLiteral("holiday.inf"), "03/16/2026-!-Spring Day\r\n");
        loadHolidays();
        const QByteArray before = f.folder.read(QStringLiteral("sktab.dat"));
        const TaskRow rowBefore = taskTable().rows[1];
        frmShowDetails d(1);
        const QString shown = text(d, "lblNextStarts");
        if (starts.isEmpty())
            QCOMPARE(shown, QStringLiteral("None: the rule gives no start from the stored one."));
        else
            QCOMPARE(shown.split(QLatin1Char('\n')), starts);
        QVERIFY(taskTable().rows[1] == rowBefore);
        QCOMPARE(f.folder.read(QStringLiteral("sktab.dat")), before);
    }

    void policySentences_data()
    {
        QTest::addColumn<TaskPolicies>("policies");
        QTest::addColumn<QStringList>("sentences");
        TaskPolicies p;
        QTest::newRow("none") << p << QStringList{};
        p.runMissedOnce = true;
        QTest::newRow("missed start")
            << p << QStringList{"Runs once at start-up when a start was missed while Skedo was not running."};
        p = {};
        p.retryCount = 1;
        p.retryDelayMinutes = 1;
        p.retryDoubling = true; // one retry has nothing to double
        QTest::newRow("one retry") << p << QStringList{"Tries a failed run once more, after 1 minute."};
        p.retryCount = 3;
        p.retryDelayMinutes = 5;
        QTest::newRow("doubling")
            << p
            << QStringList{
                   "Tries a failed run up to 3 more times, first after 5 minutes, doubling the delay each time."};
        p.retryDoubling = false;
        QTest::newRow("fixed delay") << p << QStringList{"Tries a failed run up to 3 more times, every 5 minutes."};
        p = {};
        p.overlap = OverlapPolicy::QueueOne;
        QTest::newRow("queue one")
            << p << QStringList{"A start that comes while the last run still goes on runs once right after it ends."};
        p.overlap = OverlapPolicy::StopAndRestart;
        QTest::newRow("stop and restart") << p
                                          << QStringList{"A start that comes while the last run still goes on stops "
                                                         "that run and starts the task again."};
        p = {};
        p.waitForAcPower = true;
        QTest::newRow("AC power") << p << QStringList{"Waits for AC power before each launch."};
        p.waitForAcPower = false;
        p.waitForNetwork = true;
        p.waitDeadlineMinutes = 1;
        QTest::newRow("network, deadline") << p
                                           << QStringList{"Waits for the network before each launch.",
                                                          "Skips the start when the wait lasts longer than 1 minute."};
        p = {};
        p.waitDeadlineMinutes = 30; // a deadline without a wait is no policy
        QTest::newRow("deadline alone") << p << QStringList{};
        p = {};
        p.runMissedOnce = true;
        p.retryCount = 2;
        p.retryDelayMinutes = 10;
        p.overlap = OverlapPolicy::QueueOne;
        p.waitForAcPower = true;
        p.waitForNetwork = true;
        p.waitDeadlineMinutes = 45;
        p.randomDelayMinutes = 15;
        QTest::newRow("all, in the editor's order")
            << p
            << QStringList{"Runs once at start-up when a start was missed while Skedo was not running.",
                           "Tries a failed run up to 2 more times, every 10 minutes.",
                           "A start that comes while the last run still goes on runs once right after it ends.",
                           "Waits for AC power and for the network before each launch.",
                           "Skips the start when the wait lasts longer than 45 minutes.",
                           "Starts at a random moment up to 15 minutes after each start time."};
    }
    void policySentences()
    {
        QFETCH(TaskPolicies, policies);
        QFETCH(QStringList, sentences);
        QCOMPARE(skedo::policySentences(policies), sentences);
        UiFixture f(oneTask("Daily mon", policyFields(policies)));
        frmShowDetails d(1);
        QCOMPARE(text(d, "lblPolicies"),
                 sentences.isEmpty() ? QStringLiteral("No Policies Set") : sentences.join(QLatin1Char('\n')));
    }

    void unreadablePoliciesAreSaid()
    {
        const QString unreadable = QStringLiteral("retry=often");
        QVERIFY(!parsePolicyText(unreadable).has_value());
        UiFixture f(oneTask("Daily mon", {{Field::reserved14, unreadable}}));
        frmShowDetails d(1);
        QCOMPARE(text(d, "lblPolicies"), QStringLiteral("Unreadable: the stored policies are kept as they are."));
    }

    // A random delay shows each start as the window its launch falls in, in the row's clock form;
    // a window that crosses midnight ends on the next day's clock.
    void nextStartsShowTheRandomWindow_data()
    {
        QTest::addColumn<bool>("clock24");
        QTest::addColumn<QString>("time");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QStringList>("starts");
        QTest::newRow("24-hour clock") << true << "10:00" << 15
                                       << QStringList{"Monday, 3/16/2026 at 10:00–10:15",
                                                      "Monday, 3/23/2026 at 10:00–10:15"};
        QTest::newRow("12-hour clock") << false << "10:00 AM" << 15
                                       << QStringList{"Monday, 3/16/2026 at 10:00 AM–10:15 AM",
                                                      "Monday, 3/23/2026 at 10:00 AM–10:15 AM"};
        QTest::newRow("across midnight") << true << "23:50" << 30
                                         << QStringList{"Monday, 3/16/2026 at 23:50–00:20",
                                                        "Monday, 3/23/2026 at 23:50–00:20"};
    }
    void nextStartsShowTheRandomWindow()
    {
        QFETCH(bool, clock24);
        QFETCH(QString, time);
        QFETCH(int, minutes);
        QFETCH(QStringList, starts);
        TaskPolicies p;
        p.randomDelayMinutes = minutes;
        UiFixture f(oneTask("Weekly mon", policyFields(p), "/usr/bin/backup", "3/16/2026", time));
        taskTable().clock24 = clock24;
        QCOMPARE(nextStartTexts(1, 2), starts);
    }

    // From the grid's right-click menu: the View item opens the details of the task under the mouse.
    void openedFromThePopUp()
    {
        UiFixture f(oneTask("Hourly 6") + row(2, "/usr/bin/report", "3/13/2026", "07:00 AM", "", "Inactive",
                                              "Weekly fri", {{Field::description, "Weekly report"}}));
        f.window->grid()->selectRow(1);
        QVERIFY(f.window->preparePopUp());
        QAction* view = f.window->action(QStringLiteral("mnuPopUpView"));
        QCOMPARE(view->text(), QStringLiteral("View Task Number 2 - /usr/bin/report Details"));
        QString seenDesc;
        bool modal = false;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<frmShowDetails*>(QApplication::activeModalWidget());
            if (!d)
                return;
            modal = d->isModal();
            seenDesc = text(*d, "lblDesc");
            // Sized to its content: every value label shows its whole text.
            for (const QLabel* label : d->findChildren<QLabel*>())
                if (label->wordWrap() && label->height() < label->heightForWidth(label->width()))
                    seenDesc = QStringLiteral("clipped: ") + label->objectName();
            d->close();
        });
        view->trigger();
        QVERIFY(modal);
        QCOMPARE(seenDesc, QStringLiteral("Weekly report"));
    }
};

QTEST_MAIN(TestDetailsView)
#include "test_details_view.moc"
