// The whole program from an empty schedule: start-up, a task created through the wizard that is due a
// few seconds later, and its run, on the real clock with a real child process and the real log.
#include "FastClockRun.h"
#include "ScriptedPrompt.h"
#include "TestFolder.h"
#include "UiFixture.h"
#include "WizardDriver.h"

#include "core/DateText.h"
#include "engine/Scheduler.h"
#include "lifecycle/Startup.h"
#include "store/TaskOperations.h"
#include "ui/MainWindow.h"

#include <QAction>
#include <QDateEdit>
#include <QFile>
#include <QProcess>
#include <QTimeEdit>

using namespace skedo;
using namespace skedo::test;

class TestWizardProgram : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        isolateSettings();
        datetext::setLocale(QLocale(QStringLiteral("en_US")));
    }

    // The table keeps start times to the minute, so the program runs under libfaketime with a clock
    // that starts a few seconds before a whole minute: this test program starts itself again so.
    void aTaskMadeInTheWizardRunsOnTime()
    {
        if (qEnvironmentVariableIsEmpty("SKEDO_WIZARD_CLOCK_SET")) {
            if (fakeTimeLibrary().isEmpty())
                QSKIP("libfaketime is not installed (package faketime, scripts/install-deps.sh)");
            const QDateTime start(QDate::currentDate().addDays(1), QTime(9, 59, 52));
            QProcess child;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("SKEDO_WIZARD_CLOCK_SET"), QStringLiteral("1"));
            env.insert(QStringLiteral("LD_PRELOAD"), fakeTimeLibrary());
            env.insert(QStringLiteral("FAKETIME"), start.toString(QStringLiteral("'@'yyyy-MM-dd HH:mm:ss")));
            env.insert(QStringLiteral("FAKETIME_DONT_FAKE_MONOTONIC"), QStringLiteral("1"));
            env.insert(QStringLiteral("FAKETIME_DONT_RESET"), QStringLiteral("1"));
            child.setProcessEnvironment(env);
            child.setProcessChannelMode(QProcess::MergedChannels);
            child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("aTaskMadeInTheWizardRunsOnTime")});
            QVERIFY(child.waitForFinished(120000));
            const QByteArray output = child.readAll();
            QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.constData());
            QVERIFY2(output.contains("PASS   : TestWizardProgram::aTaskMadeInTheWizardRunsOnTime()"),
                     output.constData());
            return;
        }
        TestFolder folder;
        ScriptedPrompt boxes;
        folder.write(QStringLiteral("sktab.dat"), settingsLine());
        const QString marker = folder.file(QStringLiteral("ran.txt"));
        const QString script = folder.file(QStringLiteral("job.sh"));
        {
            QFile f(script);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("#!/bin/sh\necho \"$@\" >> \"" + QFile::encodeName(marker) + "\"\n");
            f.close();
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }

        // As main() wires the program.
        Scheduler scheduler;
        auto window = std::make_unique<frmMain>();
        window->driveScheduler(&scheduler);
        QVERIFY(runStartup(QString(), scheduler));
        QVERIFY(scheduler.timersEnabled());
        QCOMPARE(taskTable().taskCount, 0);

        QDateTime due;
        boxes.answers = {PromptAnswer::Yes}; // "Do you wish to schedule a task now?"
        const int steps = driveWizard(
            [&] { window->gridDoubleClicked(); },
            {{"dlgTaskWizardMain", [](WizardPage& page) { next(page); }},
             {"dlgTaskWizardTaskLocation",
              [&](WizardPage& page) {
                  type(page, "wizardTaskTXT", script);
                  type(page, "wizardDescTXT", QStringLiteral("From the wizard"));
                  next(page);
              }},
             {"dlgTaskWizardFreq",
              [&](WizardPage& page) {
                  // The next whole minute, a few seconds away (a minute later on a very slow start).
                  const QDateTime current = QDateTime::currentDateTime();
                  due = QDateTime(current.date(), QTime(current.time().hour(), current.time().minute())).addSecs(60);
                  if (current.secsTo(due) < 2)
                      due = due.addSecs(60);
                  control<QDateEdit>(page, "wizardStartDTP")->setDate(due.date());
                  control<QTimeEdit>(page, "wizardStartTimeDTP")->setTime(due.time());
                  next(page);
              }},
             {"dlgTaskWizConditions",
              [](WizardPage& page) {
                  click(page, "wizTaskcmdlineCK");
                  type(page, "wizTaskcmdlineTXT", QStringLiteral("hello wizard"));
                  next(page);
              }},
             {"dlgTaskWizEmailOptions", [](WizardPage& page) { next(page); }}});
        QCOMPARE(steps, 5);
        QCOMPARE(boxes.unexpected, 0);
        QCOMPARE(boxes.last().text, QStringLiteral("Your new task has successfully been added to Skedo."));
        QCOMPARE(taskTable().taskCount, 1);
        QCOMPARE(window->gridModel()->rowCount(), 1);
        QVERIFY(folder.read(QStringLiteral("sktab.dat")).contains(QFile::encodeName(script)));
        QVERIFY(!QFile::exists(marker)); // not before its time

        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 75000);
        QVERIFY(QDateTime::currentDateTime() >= due.addMSecs(-1000));
        QCOMPARE(folder.read(QStringLiteral("ran.txt")), QByteArray("hello wizard\n"));
        QTRY_VERIFY_WITH_TIMEOUT(folder.read(QStringLiteral("sktab.log")).contains("- Completed task 1"), 15000);
        const QByteArray log = folder.read(QStringLiteral("sktab.log"));
        QVERIFY2(log.contains("- Began task 1"), log.constData());
        // The daily rule moved the next start on by a day, and the file holds it.
        const auto next = datetext::parseDate(taskTable().at(1, Field::startDate));
        QVERIFY(next);
        QCOMPARE(*next, due.date().addDays(1));

        scheduler.disableTimers();
        window.reset();
    }

    // SIGTERM ends the application's event loops (QCoreApplication::exit): an open wizard ends with
    // them, discarding its record, instead of showing its page again. Last, since the exit stays in
    // force for every event loop of this test program.
    void theProgramEndingWhileTheWizardIsOpen()
    {
        if (!qEnvironmentVariableIsEmpty("SKEDO_WIZARD_CLOCK_SET"))
            QSKIP("runs on the real clock only");
        UiFixture f(QByteArray{});
        const int steps = driveWizard([&] { f.window->action(QStringLiteral("addTaskMNU"))->trigger(); },
                                      {{"dlgTaskWizardMain", [](WizardPage& page) { next(page); }},
                                       {"dlgTaskWizardTaskLocation",
                                        [](WizardPage& page) {
                                            type(page, "wizardTaskTXT", QStringLiteral("/bin/sh"));
                                            QCoreApplication::exit(0);
                                        }}},
                                      3000);
        QCOMPARE(steps, 2);
        QVERIFY(!newTaskWizardOpen());
        QVERIFY(!editorState().loadingSettings && !editorState().suppressEditorEvents);
        QCOMPARE(newTaskRecord().task, QString());
        QCOMPARE(taskTable().taskCount, 0);
    }
};

QTEST_MAIN(TestWizardProgram)
#include "test_wizard_program.moc"
