// Editing and saving in the settings editor: what counts as a change, the tab-change question,
// each validation failure with Retry and Cancel, the row written to sktab.dat, and the
// frequency rules that move the start date.
#include "UiFixture.h"

#include "core/DateText.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTimeEdit>
#include <QTimer>

using namespace skedo;
using namespace skedo::test;

namespace {

const QString kSaved = QStringLiteral("Your settings have been saved.");

QByteArray oneTask(const QString& frequency = QStringLiteral("Daily mon tue"), const QString& status = "Active",
                   const QMap<int, QString>& extra = {})
{
    QMap<int, QString> fields = {{Field::description, "Backup"}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        fields[it.key()] = it.value();
    QByteArray lines = row(1, "/usr/bin/backup", "3/20/2026", "10:00 PM", "", status, frequency, fields);
    lines +=
        row(2, kReminderMarker, "3/20/2026", "10:00 PM", "", "Active", "Once 1", {{Field::description, "Call home"}});
    return lines;
}

void clickTab(UiFixture& f, int tab)
{
    QTabBar* bar = f.SSTab()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
}

void typeDescription(UiFixture& f, const QString& text)
{
    QPlainTextEdit* box = f.find<QPlainTextEdit>("taskDescTXT");
    box->setFocus();
    box->moveCursor(QTextCursor::End);
    QTest::keyClicks(box, text);
}

} // namespace

class TestEditorSave : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { isolateSettings(); }

    void whatCountsAsAChange()
    {
        UiFixture f(oneTask("Daily mon tue", "Active", {{Field::stopAfter, ""}}));
        f.openTask(1);
        QVERIFY(!editorState().settingsChanged);
        // Choosing a stop-after unit without opening a list is no change.
        f.find<QCheckBox>("chkStopTask")->click();
        editorState().settingsChanged = false;
        f.find<QRadioButton>("optStopTaskMinutes")->click();
        QVERIFY(!editorState().settingsChanged);
        QVERIFY(f.find<QComboBox>("cboStopTaskMinutes")->isEnabled());
        f.find<QComboBox>("cboPriority")->showPopup();
        f.find<QComboBox>("cboPriority")->hidePopup();
        QVERIFY(editorState().settingsChanged);
        editorState().settingsChanged = false;
        QTest::keyClicks(f.find<QLineEdit>("fileexistTXT"), "x"); // switched off: takes no typing
        QVERIFY(!editorState().settingsChanged);
        typeDescription(f, " x");
        QVERIFY(editorState().settingsChanged);
    }

    void openingAChooserAsksAndKeepsTheEdits_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("no") << int(PromptAnswer::No);
        QTest::newRow("cancel") << int(PromptAnswer::Cancel);
    }
    void openingAChooserAsksAndKeepsTheEdits()
    {
        QFETCH(int, answer);
        UiFixture f(oneTask());
        f.openTask(1);
        typeDescription(f, ", edited");
        f.boxes->answers = {PromptAnswer(answer)};
        QComboBox* chooser = f.find<QComboBox>("cboTaskNum");
        chooser->showPopup();
        chooser->hidePopup();
        QCOMPARE(f.boxes->last().caption, QStringLiteral("Save Settings?"));
        QVERIFY(!editorState().settingsChanged);
        QCOMPARE(f.find<QPlainTextEdit>("taskDescTXT")->toPlainText(), QStringLiteral("Backup, edited"));
        QCOMPARE(f.field(1, Field::description), QStringLiteral("Backup"));
    }

    void aLeadingSemicolonPasses()
    {
        UiFixture f(oneTask());
        f.openTask(1);
        f.SSTab()->setCurrentIndex(2);
        f.find<QCheckBox>("chkEmailWhenLaunched")->click();
        QTest::keyClicks(f.find<QLineEdit>("emailTXT"), "Started");
        QTest::keyClicks(f.find<QLineEdit>("toemailTXT"), ";ops@example.com");
        f.find<QPushButton>("cmdApplySettingsTab1")->click();
        QCOMPARE(f.boxes->last().text, kSaved);
        QCOMPARE(f.savedRows()[1][Field::launchAddresses], QStringLiteral(";ops@example.com"));
    }

    void launchAddressesAloneAskToSave()
    {
        UiFixture f(oneTask(
            "Daily mon tue", "Active",
            {{Field::emailOnLaunch, "1"}, {Field::launchMessage, "Hi"}, {Field::launchAddresses, "a@example.com"}}));
        f.openTask(1);
        f.SSTab()->setCurrentIndex(2);
        QTest::keyClicks(f.find<QLineEdit>("toemailTXT"), " b@example.com");
        f.boxes->answers = {PromptAnswer::Yes};
        clickTab(f, 0);
        QCOMPARE(f.boxes->shown.first().caption, QStringLiteral("Save Settings?"));
        QCOMPARE(f.savedRows()[1][Field::launchAddresses], QStringLiteral("a@example.com b@example.com"));
    }

    void choosingTheChosenOptionAgainChangesNothing()
    {
        UiFixture f(oneTask("Daily mon wed fri"));
        f.openTask(1);
        f.find<QRadioButton>("dailyOP")->click();
        QVERIFY(f.find<QCheckBox>("wedCHK")->isChecked());
        QVERIFY(!editorState().settingsChanged);
        f.find<QRadioButton>("weeklyOP")->click();
        QVERIFY(!f.find<QCheckBox>("wedCHK")->isChecked()); // Weekly starts from Monday alone
        QVERIFY(f.find<QCheckBox>("monCHK")->isChecked());
        QVERIFY(editorState().settingsChanged);
    }

    void tabChangeQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("tabAfter");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("changedAfter");
        QTest::newRow("yes") << int(PromptAnswer::Yes) << 0 << "Backup, edited" << false;
        QTest::newRow("no") << int(PromptAnswer::No) << 0 << "Backup" << false;
        QTest::newRow("cancel") << int(PromptAnswer::Cancel) << 1 << "Backup" << true;
    }
    void tabChangeQuestion()
    {
        QFETCH(int, answer);
        QFETCH(int, tabAfter);
        QFETCH(QString, stored);
        QFETCH(bool, changedAfter);
        UiFixture f(oneTask());
        f.openTask(1);
        typeDescription(f, ", edited");
        f.boxes->answers = {PromptAnswer(answer)};
        clickTab(f, 0);
        QCOMPARE(f.boxes->shown.first().caption, QStringLiteral("Save Settings?"));
        QCOMPARE(f.boxes->shown.first().text, QStringLiteral("Would you like to save your settings?"));
        QCOMPARE(f.boxes->shown.first().buttons, PromptButtons::YesNoCancel);
        QCOMPARE(f.boxes->shown.first().icon, PromptIcon::Question);
        QCOMPARE(f.SSTab()->currentIndex(), tabAfter);
        QCOMPARE(f.field(1, Field::description), stored);
        QCOMPARE(f.savedRows()[1][Field::description], stored);
        QCOMPARE(editorState().settingsChanged, changedAfter);
        QVERIFY(!editorState().suppressEditorEvents);
        if (answer == int(PromptAnswer::Yes))
            QCOMPARE(f.boxes->last().text, kSaved);
        if (answer == int(PromptAnswer::No))
            QCOMPARE(f.find<QPlainTextEdit>("taskDescTXT")->toPlainText(), QStringLiteral("Backup"));
        QCOMPARE(f.boxes->unexpected, 0);
    }

    void leavingWithoutChangesStillValidates()
    {
        UiFixture f(row(1, "/usr/bin/old", "3/1/2026", "10:00 PM", "", "Inactive", "Daily mon"));
        f.openTask(1);
        clickTab(f, 0);
        QCOMPARE(f.boxes->last().text,
                 QStringLiteral("Invalid start date. Start date cannot be prior to current day."));
        QCOMPARE(f.boxes->last().icon, PromptIcon::Exclamation);
        QCOMPARE(f.SSTab()->currentIndex(), 1);
    }

    void validationFailures_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("tab");
        QTest::newRow("files empty") << "files:"
                                     << "Since you have selected \"Execute If File Exists\""
                                     << "fileexistTXT" << 2;
        QTest::newRow("files relative") << "files:ready.txt"
                                        << "Since you have selected \"Execute If File Exists\""
                                        << "fileexistTXT" << 2;
        QTest::newRow("arguments") << "args:"
                                   << "Command line arguments cannot be blank."
                                   << "taskcmdlineTXT" << 2;
        QTest::newRow("launch message")
            << "launch:|a@example.com"
            << "The \"Email Message\" field cannot be blank. Please select the RETRY button "
               "below to enter in a valid email message or select the CANCEL button to NOT "
               "send an email message when the task is started."
            << "emailTXT" << 2;
        QTest::newRow("launch address") << "launch:hello|"
                                        << "The \"To Email Address\" field cannot be blank. Please select the RETRY "
                                           "button below to enter in a valid email address or select the CANCEL button "
                                           "to NOT send an email message when the task is started."
                                        << "toemailTXT" << 2;
        QTest::newRow("launch syntax") << "launch:hello|a@example.com;b@example.com"
                                       << "The proper syntax for the \"to email\" address would be "
                                       << "toemailTXT" << 2;
        QTest::newRow("launch no at") << "launch:hello|nobody"
                                      << "The proper syntax for the \"to email\" address"
                                      << "toemailTXT" << 2;
        QTest::newRow("complete message") << "complete:|a@example.com"
                                          << "The \"Email Message\" field cannot be blank. Please select the RETRY "
                                             "button below to enter in a valid email message or select the CANCEL "
                                             "button to NOT send an email message when the task is complete."
                                          << "txtTaskCompleteEmailMsg" << 2;
        QTest::newRow("complete address") << "complete:done|"
                                          << "The \"To Email Address\" field cannot be blank. Please select the RETRY "
                                             "button below to enter in a valid email address or select the CANCEL "
                                             "button to NOT send an email message when the task is complete."
                                          << "txtTaskCompleteEmailAdd" << 2;
        QTest::newRow("complete syntax") << "complete:done|x;y@example.com"
                                         << "address or select the CANCEL button to NOT send an email message when "
                                            "the task is complete."
                                         << "txtTaskCompleteEmailAdd" << 2;
    }
    void validationFailures()
    {
        QFETCH(QString, setup);
        QFETCH(QString, text);
        QFETCH(QString, focus);
        QFETCH(int, tab);
        for (const PromptAnswer answer : {PromptAnswer::Retry, PromptAnswer::Cancel}) {
            UiFixture f(oneTask());
            f.openTask(1);
            typeDescription(f, " edited");
            const QString kind = setup.section(':', 0, 0);
            const QString values = setup.section(':', 1);
            const auto typeInto = [&f](const char* name, const QString& value) {
                QLineEdit* edit = f.find<QLineEdit>(name);
                edit->clear();
                QTest::keyClicks(edit, value);
            };
            if (kind == "files") {
                f.find<QCheckBox>("fileCK")->click();
                typeInto("fileexistTXT", values);
            } else if (kind == "args") {
                f.find<QCheckBox>("taskcmdlineCK")->click();
            } else if (kind == "launch") {
                f.find<QCheckBox>("chkEmailWhenLaunched")->click();
                typeInto("emailTXT", values.section('|', 0, 0));
                typeInto("toemailTXT", values.section('|', 1));
            } else {
                f.find<QCheckBox>("chkEmailWhenComplete")->click();
                typeInto("txtTaskCompleteEmailMsg", values.section('|', 0, 0));
                typeInto("txtTaskCompleteEmailAdd", values.section('|', 1));
            }
            const QByteArray before = f.folder.read("sktab.dat");
            f.boxes->answers = {answer};
            f.find<QPushButton>("cmdApplySettingsTab1")->click();
            const ShownBox box = f.boxes->shown.first();
            QVERIFY2(box.text.contains(text), qPrintable(box.text));
            QCOMPARE(box.buttons, PromptButtons::RetryCancel);
            QCOMPARE(box.icon, PromptIcon::Exclamation);
            QCOMPARE(box.caption, kProgramTitle);
            QVERIFY(!editorState().suppressEditorEvents);
            if (answer == PromptAnswer::Retry) {
                // Nothing saved; the entries stay for the user to correct, on the named tab.
                QCOMPARE(f.boxes->shown.size(), 1);
                QCOMPARE(f.folder.read("sktab.dat"), before);
                QCOMPARE(f.SSTab()->currentIndex(), tab);
                QCOMPARE(QApplication::focusWidget(), f.find<QWidget>(focus.toLatin1()));
                QVERIFY(f.find<QPlainTextEdit>("taskDescTXT")->toPlainText().endsWith(" edited"));
            } else {
                // The option is dropped with every unsaved change, and the stored row is saved.
                QCOMPARE(f.boxes->last().text, kSaved);
                QCOMPARE(f.field(1, Field::description), QStringLiteral("Backup"));
                QCOMPARE(f.savedRows()[1][Field::fileCheck], QStringLiteral("0"));
                QCOMPARE(f.savedRows()[1][Field::emailOnLaunch], QStringLiteral("0"));
                QCOMPARE(f.savedRows()[1][Field::emailOnComplete], QStringLiteral("0"));
            }
            QCOMPARE(f.boxes->unexpected, 0);
        }
    }

    void reminderWordings_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("addresses");
        QTest::addColumn<QString>("text");
        QTest::newRow("subject")
            << ""
            << "me@example.com"
            << "The \"Email Subject\" field cannot be blank. Please select the RETRY button below to "
               "enter in a subject for the auto-email or select the CANCEL button to NOT send an "
               "email message when the reminder message is displayed.";
        QTest::newRow("address")
            << "Hi"
            << ""
            << "The \"Email Address\" field cannot be blank. Please select the RETRY button below "
               "to enter in a valid email address or select the CANCEL button to NOT send an email "
               "message when the reminder message is displayed.";
        QTest::newRow("syntax") << "Hi"
                                << "me.example.com"
                                << "The proper syntax for the \"to email\" address would be someone@example.com (e.g. "
                                   "jane.doe@example.org). If you want to send the message to multiple email "
                                   "addresses, separate each email address by a space and NOT a semicolon. Please "
                                   "select the RETRY button below to enter in a valid email address or select the "
                                   "CANCEL button to NOT send an email message when the reminder message is displayed.";
    }
    void reminderWordings()
    {
        QFETCH(QString, subject);
        QFETCH(QString, addresses);
        QFETCH(QString, text);
        UiFixture f(oneTask());
        f.openTask(2);
        f.SSTab()->setCurrentIndex(2);
        f.find<QCheckBox>("chkEmailWhenLaunched")->click();
        QTest::keyClicks(f.find<QLineEdit>("emailTXT"), subject);
        QTest::keyClicks(f.find<QLineEdit>("toemailTXT"), addresses);
        f.boxes->answers = {PromptAnswer::Retry};
        f.find<QPushButton>("cmdApplySettingsTab1")->click();
        QCOMPARE(f.boxes->last().text, text);
    }

    void aboutBox()
    {
        UiFixture f(oneTask());
        f.window->action("aboutMNU")->trigger();
        QMessageBox* box = f.window->findChild<QMessageBox*>("aboutBox");
        QVERIFY(box);
        QVERIFY(box->isVisible());
        QVERIFY(!box->isModal());
        QVERIFY(box->text().contains("Skedo"));
        QVERIFY(box->text().contains("Version 2.0.0"));
        QVERIFY(!box->iconPixmap().isNull());
        box->close();
    }

    void startDateAndTimeInThePast()
    {
        UiFixture f(oneTask());
        f.openTask(1);
        f.find<QDateEdit>("startDTP")->setDate(QDate(2026, 3, 10));
        f.find<QTimeEdit>("startTimeDTP")->setTime(QTime(8, 59));
        f.SSTab()->setCurrentIndex(2);
        f.boxes->answers = {};
        f.find<QPushButton>("cmdApplySettingsTab1")->click();
        QCOMPARE(f.boxes->last().text, QStringLiteral("Invalid start time. Start time cannot be in the past."));
        QCOMPARE(f.SSTab()->currentIndex(), 1);
        QCOMPARE(f.field(1, Field::startTime), QStringLiteral("10:00 PM"));
        f.find<QTimeEdit>("startTimeDTP")->setTime(QTime(9, 30));
        f.find<QPushButton>("cmdApplySettingsTab2")->click();
        QCOMPARE(f.boxes->last().text, QStringLiteral("Task number 1 (/usr/bin/backup) settings have been saved."));
        // The file holds the editor's own text forms; the table is back in the canonical ones.
        QCOMPARE(datetext::parseDate(f.savedRows()[1][Field::startDate]), std::optional<QDate>(QDate(2026, 3, 10)));
        QCOMPARE(datetext::parseTime(f.savedRows()[1][Field::startTime]), std::optional<QTime>(QTime(9, 30)));
        QCOMPARE(f.field(1, Field::startTime), QStringLiteral("09:30 AM"));
    }

    void savingWritesTheRow()
    {
        UiFixture f(oneTask());
        f.openTask(1);
        f.find<QCheckBox>("statusCK")->click();
        f.find<QComboBox>("cboPriority")->setCurrentIndex(0);
        f.find<QCheckBox>("wedCHK")->click();
        f.find<QCheckBox>("holidayCHK")->click();
        f.SSTab()->setCurrentIndex(2);
        f.find<QCheckBox>("fileCK")->click();
        QTest::keyClicks(f.find<QLineEdit>("fileexistTXT"), " /data/in.csv /data/ok ");
        f.find<QCheckBox>("taskcmdlineCK")->click();
        QTest::keyClicks(f.find<QLineEdit>("taskcmdlineTXT"), "--fast");
        f.find<QCheckBox>("chkStopTask")->click();
        f.find<QComboBox>("cboStopTaskHours")->setCurrentText("3");
        f.find<QCheckBox>("chkEmailWhenComplete")->click();
        QTest::keyClicks(f.find<QLineEdit>("txtTaskCompleteEmailMsg"), "Done");
        QTest::keyClicks(f.find<QLineEdit>("txtTaskCompleteEmailAdd"), "ops@example.com me@example.com");
        f.window->action("saveSettMNU")->trigger();
        QCOMPARE(f.boxes->last().text, QStringLiteral("Task number 1 (/usr/bin/backup) settings have been saved."));
        const QStringList saved = f.savedRows()[1];
        QCOMPARE(saved[Field::number], QStringLiteral("1"));
        QCOMPARE(saved[Field::task], QStringLiteral("/usr/bin/backup"));
        QCOMPARE(saved[Field::status], QStringLiteral("Inactive"));
        QCOMPARE(saved[Field::frequency], QStringLiteral("Daily mon tue wed"));
        QCOMPARE(saved[Field::priority], QStringLiteral("h"));
        QCOMPARE(saved[Field::skipHolidays], QStringLiteral("1"));
        QCOMPARE(saved[Field::fileCheck], QStringLiteral("1"));
        QCOMPARE(saved[Field::requiredFiles], QStringLiteral("/data/in.csv /data/ok"));
        QCOMPARE(saved[Field::arguments], QStringLiteral("--fast"));
        QCOMPARE(saved[Field::stopAfter], QStringLiteral("Hours 3"));
        QCOMPARE(saved[Field::emailOnComplete], QStringLiteral("1"));
        QCOMPARE(saved[Field::completeAddresses], QStringLiteral("ops@example.com me@example.com"));
        QCOMPARE(saved[Field::runTaskOn], QString());
        QCOMPARE(f.window->gridModel()->text(0, 6), QStringLiteral("Inactive"));
        QVERIFY(!editorState().settingsChanged);
    }

    void weekdayWords_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QStringList>("ticks");
        QTest::addColumn<QString>("stored");
        QTest::newRow("daily one day") << "dailyOP" << QStringList{"friCHK"} << "Weekly fri";
        QTest::newRow("weekly many") << "weeklyOP" << QStringList{"tueCHK", "sunCHK"} << "Daily mon tue sun";
    }
    void weekdayWords()
    {
        QFETCH(QString, option);
        QFETCH(QStringList, ticks);
        QFETCH(QString, stored);
        UiFixture f(oneTask("Monthly 20"));
        f.openTask(1);
        f.find<QRadioButton>(option.toLatin1())->click();
        if (option == "dailyOP") // Daily ticks every day; keep only the listed ones
            for (const char* day : {"monCHK", "tueCHK", "wedCHK", "thuCHK", "satCHK", "sunCHK"})
                f.find<QCheckBox>(day)->click();
        for (const QString& day : ticks)
            if (!f.find<QCheckBox>(day.toLatin1())->isChecked())
                f.find<QCheckBox>(day.toLatin1())->click();
        f.find<QPushButton>("cmdApplySettingsTab1")->click();
        QCOMPARE(f.savedRows()[1][Field::frequency], stored);
    }

    void lastWeekdayUnticked()
    {
        UiFixture f(oneTask("Weekly mon"));
        f.openTask(1);
        f.find<QCheckBox>("monCHK")->click();
        QCOMPARE(f.boxes->last().text, QStringLiteral("Since you selected the weekly option, you must select the day "
                                                      "of the week you want to execute your task."));
        QVERIFY(!editorState().settingsChanged);
        // Saving with no day ticked ticks Monday.
        f.find<QPushButton>("cmdApplySettingsTab1")->click();
        QCOMPARE(f.savedRows()[1][Field::frequency], QStringLiteral("Weekly mon"));
    }

    void weekdayMovesTheStartDate_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QDate>("moved");
        // Wednesday of next week with Monday ticked: the Monday after it.
        QTest::newRow("monday after") << QDate(2026, 3, 18) << "monCHK" << QDate(2026, 3, 23);
        QTest::newRow("same day") << QDate(2026, 3, 20) << "friCHK" << QDate(2026, 3, 20);
        QTest::newRow("six days on") << QDate(2026, 3, 21) << "friCHK" << QDate(2026, 3, 27);
    }
    void weekdayMovesTheStartDate()
    {
        QFETCH(QDate, start);
        QFETCH(QString, day);
        QFETCH(QDate, moved);
        UiFixture f(oneTask("Weekly wed"));
        f.openTask(1);
        f.find<QDateEdit>("startDTP")->setDate(start);
        f.find<QCheckBox>("wedCHK")->click(); // none ticked: the warning
        f.find<QCheckBox>(day.toLatin1())->click();
        QCOMPARE(f.find<QDateEdit>("startDTP")->date(), moved);
    }

    void monthEnd_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::newRow("leap February") << QDate(2028, 2, 10) << QDate(2028, 2, 29);
        QTest::newRow("February") << QDate(2027, 2, 10) << QDate(2027, 2, 28);
        QTest::newRow("April") << QDate(2026, 4, 2) << QDate(2026, 4, 30);
    }
    void monthEnd()
    {
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        UiFixture f(oneTask("Monthly 5"));
        f.openTask(1);
        f.find<QDateEdit>("startDTP")->setDate(start);
        QComboBox* days = f.find<QComboBox>("dayOfMonthCBO");
        days->setCurrentIndex(27);
        emit days->activated(27);
        QCOMPARE(f.find<QDateEdit>("startDTP")->date(), end);
        f.find<QPushButton>("cmdApplySettingsTab1")->click();
        QCOMPARE(f.savedRows()[1][Field::frequency], QStringLiteral("Monthly Month End"));
    }

    void dayOfMonthFollowsTheDate()
    {
        UiFixture f(oneTask("Monthly 5"));
        f.clock->set(QDateTime(QDate(2026, 3, 18), QTime(9, 0)));
        f.openTask(1);
        f.find<QDateEdit>("startDTP")->setDate(QDate(2026, 3, 21));
        QCOMPARE(f.find<QComboBox>("dayOfMonthCBO")->currentText(), QStringLiteral("21"));
        QComboBox* days = f.find<QComboBox>("dayOfMonthCBO");
        days->setCurrentIndex(14);
        emit days->activated(14);
        QCOMPARE(f.find<QDateEdit>("startDTP")->date(), QDate(2026, 4, 15));
        f.find<QDateEdit>("startDTP")->setDate(QDate(2026, 4, 29));
        QCOMPARE(days->currentText(), QStringLiteral("Month End"));
    }

    void reminderSavesOnce()
    {
        UiFixture f(oneTask());
        f.openTask(2);
        f.find<QComboBox>("hourCBO")->setCurrentText("1");
        f.SSTab()->setCurrentIndex(2);
        f.find<QCheckBox>("chkEmailWhenLaunched")->click();
        QTest::keyClicks(f.find<QLineEdit>("emailTXT"), "Reminder");
        QTest::keyClicks(f.find<QLineEdit>("toemailTXT"), "me@example.com");
        f.find<QCheckBox>("chkEmailWhenComplete")->click(); // "Send Email Only": no completion checks
        f.find<QPushButton>("cmdApplySettingsTab1")->click();
        QCOMPARE(f.boxes->last().text, kSaved);
        const QStringList saved = f.savedRows()[2];
        QCOMPARE(saved[Field::frequency], QStringLiteral("Once 1"));
        QCOMPARE(saved[Field::emailOnComplete], QStringLiteral("1"));
        QCOMPARE(saved[Field::launchMessage], QStringLiteral("Reminder"));
    }

    void savingARunningTaskIsRefused()
    {
        UiFixture f(oneTask());
        f.openTask(1);
        taskTable().at(1, Field::status) = QStringLiteral("Waiting");
        typeDescription(f, " edited");
        const QByteArray before = f.folder.read("sktab.dat");
        f.find<QPushButton>("cmdApplySettingsTab1")->click();
        QVERIFY(f.boxes->last().text.startsWith(
            "Task number 1 (/usr/bin/backup) is currently running. To save your settings, you must wait"));
        QVERIFY(f.boxes->last().text.endsWith("the \"Stop Task\" option from the popup menu."));
        QVERIFY(!editorState().settingsChanged);
        QCOMPARE(f.folder.read("sktab.dat"), before);
    }

    // "-!-" typed into a text field is refused with a message naming the field, and nothing is
    // written: saved, it would shift every later field at the next load.
    void separatorInAFieldIsRefused_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::newRow("description") << "taskDescTXT"
                                     << "Task Description or Comments";
        QTest::newRow("arguments") << "taskcmdlineTXT"
                                   << "Command Line Arguments";
        QTest::newRow("completion message") << "txtTaskCompleteEmailMsg"
                                            << "Completion email message";
    }
    void separatorInAFieldIsRefused()
    {
        QFETCH(QString, control);
        QFETCH(QString, name);
        UiFixture f(oneTask());
        f.openTask(1);
        if (control == QLatin1String("taskDescTXT")) {
            typeDescription(f, " -!- nightly");
        } else {
            f.SSTab()->setCurrentIndex(2);
            if (control == QLatin1String("taskcmdlineTXT")) {
                f.find<QCheckBox>("taskcmdlineCK")->click();
            } else {
                f.find<QCheckBox>("chkEmailWhenComplete")->click();
                QTest::keyClicks(f.find<QLineEdit>("txtTaskCompleteEmailAdd"), "ops@example.com");
            }
            QTest::keyClicks(f.find<QLineEdit>(control.toLatin1().constData()), "a -!- b");
        }
        const QByteArray before = f.folder.read("sktab.dat");
        f.window->action("saveSettMNU")->trigger();
        QCOMPARE(f.boxes->last().text, "The task cannot be saved: the \"" + name +
                                           "\" field cannot contain \"-!-\". "
                                           "Please change the \"" +
                                           name + "\" field and then try again.");
        QCOMPARE(f.folder.read("sktab.dat"), before);
        QVERIFY(!taskTable().at(1, Field::description).contains(QStringLiteral("-!-")));
        QVERIFY(!taskTable().at(1, Field::arguments).contains(QStringLiteral("-!-")));
    }

    void aTaskNumberOutsideTheTableIsNeverWritten_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::newRow("zero") << "0 /usr/bin/backup";
        QTest::newRow("past the end") << "9 /usr/bin/backup";
        QTest::newRow("no number") << "backup";
    }
    void aTaskNumberOutsideTheTableIsNeverWritten()
    {
        QFETCH(QString, entry);
        UiFixture f(oneTask());
        f.openTask(1);
        typeDescription(f, " edited");
        const QString settingsRow = f.folder.read("sktab.dat").split('\n').first();
        f.find<QComboBox>("cboTaskNumTab2")->setItemText(0, entry);
        f.find<QPushButton>("cmdApplySettingsTab1")->click();
        QVERIFY(f.boxes->last().text.startsWith("Unable to save your settings."));
        QCOMPARE(f.field(0, 1), QStringLiteral("Task"));
        QCOMPARE(f.field(9, 1), QString());
        QCOMPARE(f.folder.read("sktab.dat").split('\n').first(), settingsRow.toUtf8());
        QCOMPARE(f.field(1, Field::description), QStringLiteral("Backup"));
    }

    void emailNeedsAServer()
    {
        UiFixture f(oneTask(), settingsLine(QString()));
        f.openTask(1);
        // The e-mail server window opens modally; it is cancelled, so no server is set.
        int dialogs = 0;
        QTimer cancelServerWindow;
        cancelServerWindow.setInterval(5);
        QObject::connect(&cancelServerWindow, &QTimer::timeout, [&dialogs] {
            auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (modal && modal->objectName() == QLatin1String("frmEmailSettings") && modal->isVisible()) {
                ++dialogs;
                modal->reject();
            }
        });
        cancelServerWindow.start();
        f.boxes->answers = {PromptAnswer::Yes};
        f.find<QCheckBox>("chkEmailWhenLaunched")->click();
        cancelServerWindow.stop();
        QVERIFY(f.boxes->last().text.startsWith("Unable to locate your email server."));
        QCOMPARE(dialogs, 1);
        QVERIFY(!f.find<QCheckBox>("chkEmailWhenLaunched")->isChecked());
        QVERIFY(!f.find<QLineEdit>("emailTXT")->isEnabled());
    }

    void changeButtonTakesAnExistingProgram()
    {
        UiFixture f(oneTask());
        f.openTask(1);
        f.folder.write("tool.sh", "#!/bin/sh\n");
        f.boxes->files = {f.folder.file("missing.sh")};
        f.find<QPushButton>("browBTN")->click();
        QCOMPARE(f.boxes->last().caption, QStringLiteral("File Not Found"));
        QCOMPARE(f.boxes->last().text, QStringLiteral("Unable to locate ") + f.folder.file("missing.sh") +
                                           "\r\n\r\nPlease verify the correct file name was given.");
        QCOMPARE(f.find<QComboBox>("cboTaskNum")->currentText(), QStringLiteral("1 /usr/bin/backup"));
        f.boxes->files = {f.folder.file("tool.sh")};
        f.find<QPushButton>("browBTN")->click();
        QCOMPARE(f.find<QComboBox>("cboTaskNum")->currentText(), QStringLiteral("1 ") + f.folder.file("tool.sh"));
        QCOMPARE(f.find<QComboBox>("cboTaskNumTab2")->currentText(), QStringLiteral("1 ") + f.folder.file("tool.sh"));
        QVERIFY(editorState().settingsChanged);
        QCOMPARE(f.field(1, Field::task), QStringLiteral("/usr/bin/backup")); // pending until saved
        f.find<QPushButton>("cmdApplySettingsTab1")->click();
        QCOMPARE(f.savedRows()[1][Field::task], f.folder.file("tool.sh"));
    }
};

QTEST_MAIN(TestEditorSave)
#include "test_editor_save.moc"
