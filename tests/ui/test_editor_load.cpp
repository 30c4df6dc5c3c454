// Loading rows into the settings editor: each frequency rule, the conditions, the two modes, and
// the state flags a load leaves behind.
#include "UiFixture.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>

using namespace skedo;
using namespace skedo::test;

namespace {

const char* const kWeekdays[7] = {"monCHK", "tueCHK", "wedCHK", "thuCHK", "friCHK", "satCHK", "sunCHK"};

QString weekdayTicks(const UiFixture& f)
{
    QString ticks;
    for (const char* name : kWeekdays) {
        QCheckBox* box = f.find<QCheckBox>(name);
        ticks += !box->isEnabled() ? QLatin1Char('-') : box->isChecked() ? QLatin1Char('x') : QLatin1Char('o');
    }
    return ticks;
}

} // namespace

class TestEditorLoad : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { isolateSettings(); }

    void frequencyRules_data()
    {
        QTest::addColumn<QString>("frequency");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("weekdays"); // x ticked, o unticked, - disabled
        QTest::addColumn<QString>("listName");
        QTest::addColumn<QString>("listText");
        QTest::newRow("daily") << "Daily mon wed fri"
                               << "dailyOP"
                               << "xoxoxoo"
                               << ""
                               << "";
        QTest::newRow("weekly") << "Weekly sun"
                                << "weeklyOP"
                                << "oooooox"
                                << ""
                                << "";
        QTest::newRow("monthly") << "Monthly 15"
                                 << "monthlyOP"
                                 << "-------"
                                 << "dayOfMonthCBO"
                                 << "15";
        QTest::newRow("month end") << "Monthly Month End"
                                   << "monthlyOP"
                                   << "-------"
                                   << "dayOfMonthCBO"
                                   << "Month End";
        QTest::newRow("hourly") << "Hourly 6"
                                << "hourlyOP"
                                << "-------"
                                << "hourCBO"
                                << "6";
        QTest::newRow("once") << "Once 1"
                              << "hourlyOP"
                              << "-------"
                              << "hourCBO"
                              << "1";
        QTest::newRow("minute") << "Minute 45"
                                << "minuteOP"
                                << "-------"
                                << "minuteCBO"
                                << "45";
        // The days the scheduler runs the task on are the days shown, whatever their letter case.
        QTest::newRow("day names in upper case") << "Weekly WED"
                                                 << "weeklyOP"
                                                 << "ooxoooo"
                                                 << ""
                                                 << "";
    }
    void frequencyRules()
    {
        QFETCH(QString, frequency);
        QFETCH(QString, option);
        QFETCH(QString, weekdays);
        QFETCH(QString, listName);
        QFETCH(QString, listText);
        UiFixture f(row(1, "/usr/bin/true", "3/20/2026", "10:00 PM", "", "Active", frequency));
        f.openTask(1);
        QVERIFY(f.find<QRadioButton>(option.toLatin1())->isChecked());
        QCOMPARE(weekdayTicks(f), weekdays);
        for (const char* list : {"dayOfMonthCBO", "hourCBO", "minuteCBO"}) {
            QComboBox* box = f.find<QComboBox>(list);
            const bool isTheList = listName == QLatin1String(list);
            QCOMPARE(box->isEnabled(), isTheList);
            QCOMPARE(box->currentText(), isTheList ? listText : QStringLiteral("1"));
        }
        QVERIFY(!editorState().settingsChanged);
        QVERIFY(!editorState().loadingSettings);
    }

    void everyFieldReachesItsControl()
    {
        UiFixture f(row(1, "/usr/bin/report", "3/20/2026", "10:05 PM", "BuildHost", "Waiting", "Weekly fri",
                        {{Field::fileCheck, "1"},
                         {Field::requiredFiles, "/data/a /data/b"},
                         {Field::argsCheck, "1"},
                         {Field::arguments, "--all"},
                         {Field::emailOnLaunch, "1"},
                         {Field::launchMessage, "started"},
                         {Field::launchAddresses, "a@example.com"},
                         {Field::stopAfter, "Minutes 30"},
                         {Field::description, "Weekly report"},
                         {Field::skipHolidays, "1"},
                         {Field::priority, "l"}}));
        f.openTask(1);
        QCOMPARE(f.find<QDateEdit>("startDTP")->date(), QDate(2026, 3, 20));
        QCOMPARE(f.find<QTimeEdit>("startTimeDTP")->time(), QTime(22, 5));
        QVERIFY(f.find<QCheckBox>("statusCK")->isChecked()); // Waiting shows as Active
        QCOMPARE(f.find<QComboBox>("cboPriority")->currentText(), QStringLiteral("Low System Priority"));
        QVERIFY(f.find<QCheckBox>("fileCK")->isChecked());
        QCOMPARE(f.find<QLineEdit>("fileexistTXT")->text(), QStringLiteral("/data/a /data/b"));
        QVERIFY(f.find<QLineEdit>("fileexistTXT")->isEnabled());
        QCOMPARE(f.find<QLineEdit>("taskcmdlineTXT")->text(), QStringLiteral("--all"));
        QVERIFY(f.find<QCheckBox>("chkStopTask")->isChecked());
        QVERIFY(f.find<QRadioButton>("optStopTaskMinutes")->isChecked());
        QCOMPARE(f.find<QComboBox>("cboStopTaskMinutes")->currentText(), QStringLiteral("30"));
        QVERIFY(f.find<QComboBox>("cboStopTaskMinutes")->isEnabled());
        QVERIFY(!f.find<QComboBox>("cboStopTaskHours")->isEnabled());
        QCOMPARE(f.find<QLineEdit>("emailTXT")->text(), QStringLiteral("started"));
        QCOMPARE(f.find<QLineEdit>("toemailTXT")->text(), QStringLiteral("a@example.com"));
        QVERIFY(!f.find<QCheckBox>("chkEmailWhenComplete")->isChecked());
        QLineEdit* completeMessage = f.find<QLineEdit>("txtTaskCompleteEmailMsg");
        QVERIFY(!completeMessage->isEnabled());
        QCOMPARE(completeMessage->palette().color(QPalette::Disabled, QPalette::Base), QColor(0xE0, 0xE0, 0xE0));
        QCOMPARE(f.find<QLineEdit>("emailTXT")->palette().color(QPalette::Active, QPalette::Base), QColor(Qt::white));
        QVERIFY(f.find<QCheckBox>("chkRemoteTask")->isChecked());
        QCOMPARE(f.find<QLineEdit>("txtRemoteHost")->text(), QStringLiteral("BuildHost"));
        QCOMPARE(f.find<QPushButton>("cmdBroweNet")->text(), QStringLiteral("Change"));
        QCOMPARE(f.find<QPlainTextEdit>("taskDescTXT")->toPlainText(), QStringLiteral("Weekly report"));
        QVERIFY(f.find<QCheckBox>("holidayCHK")->isChecked());
        QCOMPARE(f.find<QLabel>("lblTask")->text(), QStringLiteral("Scheduled Task"));
        QVERIFY(!editorState().settingsChanged);
    }

    void switchedOffOptions()
    {
        UiFixture f(row(1, "/usr/bin/true", "3/20/2026", "10:00 PM", "", "Inactive", "Daily mon tue"));
        f.openTask(1);
        QVERIFY(!f.find<QCheckBox>("statusCK")->isChecked());
        QVERIFY(!f.find<QCheckBox>("chkRemoteTask")->isChecked());
        QCOMPARE(f.find<QPushButton>("cmdBroweNet")->text(), QStringLiteral("Browse"));
        QVERIFY(!f.find<QPushButton>("cmdBroweNet")->isEnabled());
        QVERIFY(!f.find<QLineEdit>("txtRemoteHost")->isEnabled());
        QVERIFY(!f.find<QCheckBox>("chkStopTask")->isChecked());
        QVERIFY(!f.find<QRadioButton>("optStopTaskHours")->isChecked());
        QVERIFY(!f.find<QRadioButton>("optStopTaskHours")->isEnabled());
        QCOMPARE(f.find<QComboBox>("cboPriority")->currentText(), QStringLiteral("Normal System Priority"));
    }

    // The editor ticks a flag exactly when the scheduler acts on it: the flag reads as the number 1.
    void flagsReadAsTheSchedulerReadsThem_data()
    {
        QTest::addColumn<QString>("flag");
        QTest::addColumn<bool>("ticked");
        QTest::newRow("1") << "1" << true;
        QTest::newRow("blank first") << " 1" << true;
        QTest::newRow("decimal one") << "1.0" << true;
        QTest::newRow("one and a half") << "1.5" << false;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("text") << "y" << false;
    }
    void flagsReadAsTheSchedulerReadsThem()
    {
        QFETCH(QString, flag);
        QFETCH(bool, ticked);
        UiFixture f(row(1, "/usr/bin/true", "3/20/2026", "10:00 PM", "", "Active", "Daily mon tue",
                        {{Field::fileCheck, flag}, {Field::requiredFiles, "/data/a"}, {Field::skipHolidays, flag}}));
        f.openTask(1);
        QCOMPARE(f.find<QCheckBox>("fileCK")->isChecked(), ticked);
        QCOMPARE(f.find<QLineEdit>("fileexistTXT")->isEnabled(), ticked);
        QCOMPARE(f.find<QCheckBox>("holidayCHK")->isChecked(), ticked);
    }

    void listContents()
    {
        UiFixture f(row(1, "/usr/bin/true", "3/20/2026", "10:00 PM", "", "Active", "Daily mon"));
        QComboBox* days = f.find<QComboBox>("dayOfMonthCBO");
        QCOMPARE(days->count(), 28);
        QCOMPARE(days->itemText(26), QStringLiteral("27"));
        QCOMPARE(days->itemText(27), QStringLiteral("Month End"));
        QCOMPARE(f.find<QComboBox>("hourCBO")->count(), 23);
        QCOMPARE(f.find<QComboBox>("minuteCBO")->count(), 59);
        QCOMPARE(f.find<QComboBox>("cboStopTaskHours")->count(), 23);
        QCOMPARE(f.find<QComboBox>("cboStopTaskMinutes")->count(), 59);
        QCOMPARE(f.find<QComboBox>("cboPriority")->count(), 3);
        QCOMPARE(f.find<QComboBox>("cboTaskNum")->itemText(0), QStringLiteral("1 /usr/bin/true"));
    }

    void reminderMode()
    {
        QByteArray lines = row(1, "/usr/bin/true", "3/20/2026", "10:00 PM", "", "Active", "Daily mon");
        lines += row(2, kReminderMarker, "3/20/2026", "10:00 PM", "", "Active", "Once 2",
                     {{Field::description, "Call home"}});
        lines += row(3, kReminderMarker, "3/20/2026", "10:00 PM", "", "Active", "Once 1",
                     {{Field::emailOnLaunch, "1"},
                      {Field::launchMessage, "Subject"},
                      {Field::launchAddresses, "me@example.com"}});
        UiFixture f(lines);
        f.openTask(2);
        QVERIFY(f.editor().reminderMode());
        for (const char* hidden : {"taskcmdlineCK", "taskcmdlineTXT", "lblCommandLine", "chkStopTask",
                                   "cboStopTaskHours", "frmNetworkOptions", "frmTaskPriority", "browBTN", "hourCBO",
                                   "minuteOP", "minuteCBO", "txtTaskCompleteEmailMsg", "txtTaskCompleteEmailAdd"})
            QVERIFY2(f.find<QWidget>(hidden)->isHidden(), hidden);
        QCOMPARE(f.find<QGroupBox>("frmConditions")->title(), QStringLiteral("Conditions"));
        QCOMPARE(f.find<QCheckBox>("fileCK")->text(), QStringLiteral("Execute Reminder Only If File(s) Exists."));
        QCOMPARE(f.find<QLabel>("lblNextStartDate")->text(), QStringLiteral("Next Remind Date"));
        QCOMPARE(f.find<QLabel>("lblEmailWhenLaunchedMsg")->text(), QStringLiteral("Email Subject"));
        QCOMPARE(f.find<QGroupBox>("frmTaskDesc")->title(), QStringLiteral("Message"));
        QCOMPARE(f.find<QLabel>("lblTaskDesc")->text(), QStringLiteral("Reminder Message"));
        QVERIFY(f.find<QRadioButton>("hourlyOP")->text().startsWith("Execute reminder message only once"));
        QVERIFY(f.find<QCheckBox>("chkEmailWhenComplete")->text().startsWith("Send Email Only."));
        // "Send Email Only" is offered exactly while the e-mail reminder is ticked.
        QVERIFY(!f.find<QCheckBox>("chkEmailWhenComplete")->isEnabled());
        f.find<QComboBox>("cboTaskNum")->setCurrentIndex(2);
        emit f.find<QComboBox>("cboTaskNum")->activated(2);
        QCOMPARE(editorState().currentTaskNumber, 3);
        QVERIFY(f.find<QCheckBox>("chkEmailWhenComplete")->isEnabled());
        f.find<QCheckBox>("chkEmailWhenLaunched")->click();
        QVERIFY(!f.find<QCheckBox>("chkEmailWhenComplete")->isEnabled());
        // Back to a task: everything shows again and the long texts are gone.
        f.find<QComboBox>("cboTaskNum")->setCurrentIndex(0);
        editorState().settingsChanged = false;
        emit f.find<QComboBox>("cboTaskNum")->activated(0);
        QVERIFY(!f.editor().reminderMode());
        QVERIFY(!f.find<QWidget>("frmNetworkOptions")->isHidden());
        QCOMPARE(f.find<QRadioButton>("hourlyOP")->text(), QStringLiteral("Every"));
    }

    // A moved next start reloads the editor only when it is the task the editor shows, and then
    // once in the next pass however many moves came; suppressed, only the pickers move.
    void reloadEditorHook()
    {
        UiFixture f(row(1, "/usr/bin/true", "3/20/2026", "10:00 PM", "", "Active", "Daily mon") +
                    row(2, "/usr/bin/false", "3/21/2026", "9:00 AM", "", "Active", "Daily mon"));
        f.openTask(1);
        QCOMPARE(f.editor().chooserTaskNumber(), 1);
        int loads = 0;
        QObject::connect(&f.editor(), &TaskEditor::settingsLoaded, [&](int n) {
            QCOMPARE(n, 1);
            ++loads;
        });

        taskTable().at(2, Field::startDate) = QStringLiteral("3/29/2026");
        emit hooks().reloadEditor(2, QStringLiteral("3/29/2026"), QStringLiteral("9:00 AM"));
        QCoreApplication::processEvents();
        QCOMPARE(f.find<QDateEdit>("startDTP")->date(), QDate(2026, 3, 20)); // another task's move
        QCOMPARE(loads, 0);

        for (const char* date : {"3/25/2026", "3/26/2026", "3/27/2026"}) {
            taskTable().at(1, Field::startDate) = QString::fromLatin1(date);
            emit hooks().reloadEditor(1, QString::fromLatin1(date), QStringLiteral("10:00 PM"));
        }
        QCOMPARE(f.find<QDateEdit>("startDTP")->date(), QDate(2026, 3, 20)); // not before the next pass
        QCoreApplication::processEvents();
        QCOMPARE(f.find<QDateEdit>("startDTP")->date(), QDate(2026, 3, 27));
        QCOMPARE(loads, 1);

        // Suppressed: only the pickers move.
        editorState().suppressEditorEvents = true;
        f.find<QPlainTextEdit>("taskDescTXT")->setPlainText("typed");
        taskTable().at(1, Field::startDate) = QStringLiteral("3/28/2026");
        taskTable().at(1, Field::startTime) = QStringLiteral("11:00 PM");
        emit hooks().reloadEditor(1, QStringLiteral("3/28/2026"), QStringLiteral("11:00 PM"));
        QCoreApplication::processEvents();
        QCOMPARE(f.find<QDateEdit>("startDTP")->date(), QDate(2026, 3, 28));
        QCOMPARE(f.find<QTimeEdit>("startTimeDTP")->time(), QTime(23, 0));
        QCOMPARE(f.find<QPlainTextEdit>("taskDescTXT")->toPlainText(), QStringLiteral("typed"));
        editorState().suppressEditorEvents = false;
    }

    // A deletion moves the rows up under the editor: its unsaved edits belonged to the row it
    // showed and go, whether a row is shown next or the table is left empty; a deletion answered
    // No keeps them.
    void aDeletionDropsTheEditorsUnsavedEdits_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("shownAfter"); // the chooser's text, empty when no task is left
        QTest::newRow("rows left") << 3 << "2 /usr/bin/env";
        QTest::newRow("the only task") << 1 << "";
    }
    void aDeletionDropsTheEditorsUnsavedEdits()
    {
        QFETCH(int, count);
        QFETCH(QString, shownAfter);
        const QStringList programs = {"/usr/bin/true", "/usr/bin/false", "/usr/bin/env"};
        QByteArray rows;
        for (int n = 1; n <= count; ++n)
            rows += row(n, programs.at(n - 1), "3/20/2026", "10:00 PM", "", "Active", "Daily mon");
        UiFixture f(rows);
        f.openTask(count);
        QTest::keyClicks(f.find<QPlainTextEdit>("taskDescTXT"), QStringLiteral("typed"));
        QVERIFY(editorState().settingsChanged);
        f.SSTab()->setCurrentIndex(0);
        f.window->grid()->selectRow(0);
        f.boxes->answers = {PromptAnswer::No};
        QTest::keyClick(f.window->grid(), Qt::Key_Delete);
        QCOMPARE(taskTable().taskCount, count);
        QVERIFY(editorState().settingsChanged);

        f.boxes->answers = {PromptAnswer::Yes};
        QTest::keyClick(f.window->grid(), Qt::Key_Delete);
        QCOMPARE(taskTable().taskCount, count - 1);
        QVERIFY(!editorState().settingsChanged);
        QCOMPARE(f.find<QComboBox>("cboTaskNum")->currentText(), shownAfter);
        if (count == 1)
            QCOMPARE(f.SSTab()->currentIndex(), 0);
    }

    void loadOutsideTheTable()
    {
        UiFixture f(row(1, "/usr/bin/true", "3/20/2026", "10:00 PM", "", "Active", "Daily mon"));
        f.editor().loadSettingsForm(0);
        QVERIFY(editorState().loadingSettings); // stays set until the next complete load
        f.editor().loadSettingsForm(7);
        QVERIFY(!editorState().loadingSettings);
        QCOMPARE(editorState().currentTaskNumber, 1);
    }
};

QTEST_MAIN(TestEditorLoad)
#include "test_editor_load.moc"
