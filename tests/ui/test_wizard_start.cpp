// The New Task wizard's entry points, page 1 and page 2: the page flow, the exit question, the
// kinds, the path and message checks and the remote option.
#include "RemoteUiFixture.h"
#include "UiFixture.h"
#include "WizardDriver.h"

#include "remote/RemoteCheck.h"
#include "remote/RemoteProtocol.h"
#include "store/TaskOperations.h"
#include "ui/WaitWindow.h"
#include "ui/wizard/NewTaskWizard.h"
#include "ui/wizard/WizardMachineBrowser.h"

#include <QAction>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QTemporaryDir>

using namespace skedo;
using namespace skedo::test;

namespace {

const QString kExitQuestion = QStringLiteral("Are you sure you wish to exit the New Task Wizard?");

QByteArray oneTask()
{
    return row(1, "/usr/bin/backup", "3/20/2026", "10:00 PM", "", "Active", "Daily mon tue wed");
}

// A program that exists wherever the tests run.
QString existingProgram()
{
    return QStringLiteral("/bin/sh");
}

bool editorFlagsClear()
{
    return !editorState().loadingSettings && !editorState().suppressEditorEvents;
}

} // namespace

class TestWizardStart : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { isolateSettings(); }
    void cleanup() { plugMachineBrowserIntoWizard(); }

    void everyEntryPointOpensPageOne_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::newRow("menu") << "addTaskMNU";
        QTest::newRow("toolbar") << "Toolbar1.New";
        QTest::newRow("popup") << "mnuPopUpNewTask";
        QTest::newRow("empty grid question") << "question";
        QTest::newRow("empty editor tab question") << "tab";
    }
    void everyEntryPointOpensPageOne()
    {
        QFETCH(QString, entry);
        const bool empty = entry == QLatin1String("question") || entry == QLatin1String("tab");
        UiFixture f(empty ? QByteArray{} : oneTask());
        const QByteArray before = f.folder.read(QStringLiteral("sktab.dat"));
        bool flagsHeld = false;
        const auto start = [&] {
            if (entry == QLatin1String("question")) {
                f.boxes->answers = {PromptAnswer::Yes};
                f.window->gridDoubleClicked();
            } else if (entry == QLatin1String("tab")) {
                f.boxes->answers = {PromptAnswer::Yes};
                f.SSTab()->setCurrentIndex(1);
            } else {
                f.window->action(entry)->trigger();
            }
        };
        const int steps =
            driveWizard(start, {{"dlgTaskWizardMain", [&](WizardPage& page) {
                                     QCOMPARE(page.windowTitle(), QStringLiteral("Task Wizard"));
                                     QVERIFY(ticked(page, "optNewTaskProgram"));
                                     QVERIFY(!ticked(page, "optNewTaskReminder"));
                                     QVERIFY(!page.cmdBack->isVisible());
                                     QCOMPARE(page.cmdNext->text(), QStringLiteral("Next >"));
                                     QCOMPARE(page.cmdCancel->text(), QStringLiteral("Cancel"));
                                     flagsHeld = editorState().loadingSettings && editorState().suppressEditorEvents;
                                     f.boxes->answers = {PromptAnswer::Yes};
                                     cancel(page);
                                 }}});
        QCOMPARE(steps, 1);
        QVERIFY(flagsHeld);
        QCOMPARE(f.boxes->last().text, kExitQuestion);
        QCOMPARE(f.boxes->last().buttons, PromptButtons::YesNo);
        QCOMPARE(f.boxes->last().icon, PromptIcon::Question);
        QVERIFY(editorFlagsClear());
        QCOMPARE(f.folder.read(QStringLiteral("sktab.dat")), before);
        QVERIFY(!newTaskWizardOpen());
    }

    void theFullTableIsRefused()
    {
        UiFixture f(oneTask());
        taskTable().taskCount = kMaxTasks;
        const int steps = driveWizard([&] { f.window->action(QStringLiteral("addTaskMNU"))->trigger(); },
                                      {{"dlgTaskWizardMain", [](WizardPage& page) { cancel(page); }}}, 300);
        QCOMPARE(steps, 0); // the page never appeared
        QCOMPARE(f.boxes->last().text,
                 QStringLiteral("Unable to add task! Skedo can schedule a maximum of 500 tasks. To add an additional "
                                "task, you can delete one or more existing tasks that are less critical."));
        QCOMPARE(f.boxes->last().icon, PromptIcon::Exclamation);
        QVERIFY(editorFlagsClear());
        taskTable().taskCount = 1;
    }

    // No keeps the page and what it holds; the close box and Escape ask the same question.
    void exitQuestionOnPagesOneAndTwo_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("cancel") << "cancel";
        QTest::newRow("escape") << "escape";
        QTest::newRow("close box") << "close";
    }
    void exitQuestionOnPagesOneAndTwo()
    {
        QFETCH(QString, how);
        UiFixture f(oneTask());
        const auto leave = [how](WizardPage& page) {
            if (how == QLatin1String("cancel"))
                cancel(page);
            else if (how == QLatin1String("escape"))
                QTest::keyClick(&page, Qt::Key_Escape);
            else
                page.close();
        };
        int questions = 0;
        const int steps = driveWizard([&] { f.window->action(QStringLiteral("addTaskMNU"))->trigger(); },
                                      {{"dlgTaskWizardMain",
                                        [&](WizardPage& page) {
                                            click(page, "optNewTaskReminder");
                                            f.boxes->answers = {PromptAnswer::No};
                                            leave(page);
                                            QVERIFY(page.isVisible());
                                            QVERIFY(ticked(page, "optNewTaskReminder"));
                                            next(page);
                                        }},
                                       {"dlgTaskWizardTaskLocation", [&](WizardPage& page) {
                                            type(page, "wizardDescTXT", QStringLiteral("Water the plants"));
                                            f.boxes->answers = {PromptAnswer::No};
                                            leave(page);
                                            QVERIFY(page.isVisible());
                                            QCOMPARE(textOf(page, "wizardDescTXT"), QStringLiteral("Water the plants"));
                                            QVERIFY(editorState().loadingSettings);
                                            questions = static_cast<int>(std::count_if(
                                                f.boxes->shown.begin(), f.boxes->shown.end(),
                                                [](const ShownBox& b) { return b.text == kExitQuestion; }));
                                            f.boxes->answers = {PromptAnswer::Yes};
                                            leave(page);
                                        }}});
        QCOMPARE(steps, 2);
        QCOMPARE(questions, 2);
        QCOMPARE(f.boxes->last().text, kExitQuestion);
        QVERIFY(editorFlagsClear());
        QCOMPARE(newTaskRecord().kind, QString());
        QCOMPARE(newTaskRecord().description, QString());
        QCOMPARE(taskTable().taskCount, 1);
        QCOMPARE(f.boxes->unexpected, 0);
    }

    // A page whose modal loop is ended from outside (the program quitting) ends the wizard instead
    // of showing itself again and again.
    void aPageEndedFromOutsideEndsTheWizard()
    {
        UiFixture f(oneTask());
        const int steps = driveWizard([&] { f.window->action(QStringLiteral("addTaskMNU"))->trigger(); },
                                      {{"dlgTaskWizardMain", [](WizardPage& page) { next(page); }},
                                       {"dlgTaskWizardTaskLocation",
                                        [](WizardPage& page) {
                                            type(page, "wizardTaskTXT", QStringLiteral("/bin/sh"));
                                            page.QDialog::setVisible(false);
                                        }}},
                                      2000);
        QCOMPARE(steps, 2);
        QVERIFY(!newTaskWizardOpen());
        QVERIFY(editorFlagsClear());
        QCOMPARE(newTaskRecord().kind, QString());
        QCOMPARE(taskTable().taskCount, 1);
    }

    // Enter is Next wherever the focus is in a one-line box; the Tab order follows the page.
    void theKeyboard()
    {
        UiFixture f(oneTask());
        QStringList order;
        const int steps =
            driveWizard([&] { f.window->action(QStringLiteral("addTaskMNU"))->trigger(); },
                        {{"dlgTaskWizardMain", [](WizardPage& page) { QTest::keyClick(&page, Qt::Key_Return); }},
                         {"dlgTaskWizardTaskLocation", [&](WizardPage& page) {
                              QWidget* w = control<QWidget>(page, "wizardTaskTXT");
                              w->setFocus();
                              for (int i = 0; i < 6; ++i) {
                                  order << w->objectName();
                                  w = w->nextInFocusChain();
                                  while (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisible())
                                      w = w->nextInFocusChain();
                              }
                              control<QWidget>(page, "wizardTaskTXT")->setFocus();
                              QTest::keyClick(control<QWidget>(page, "wizardTaskTXT"), Qt::Key_Return);
                              QVERIFY(page.isVisible());
                              f.boxes->answers = {PromptAnswer::Yes};
                              QTest::keyClick(&page, Qt::Key_Escape);
                          }}});
        QCOMPARE(steps, 2);
        QCOMPARE(order, QStringList({"wizardTaskTXT", "browBTN", "chkRemoteTaskWiz", "wizardDescTXT",
                                     "cboNewTaskPriority", "cmdBack"}));
        QVERIFY(f.boxes->shown.at(f.boxes->shown.size() - 2)
                    .text.startsWith(QStringLiteral("Task field cannot be empty.")));
        QCOMPARE(f.boxes->last().text, kExitQuestion);
    }

    void aReminderNeedsTheCompanionProgram()
    {
        UiFixture f(oneTask());
        QTemporaryDir emptyBin;
        const QByteArray binDir = qgetenv("SKEDO_BIN_DIR");
        qputenv("SKEDO_BIN_DIR", emptyBin.path().toUtf8());
        const int steps = driveWizard([&] { f.window->action(QStringLiteral("addTaskMNU"))->trigger(); },
                                      {{"dlgTaskWizardMain", [&](WizardPage& page) {
                                            click(page, "optNewTaskReminder");
                                            next(page);
                                            QVERIFY(page.isVisible());
                                            f.boxes->answers = {PromptAnswer::Yes};
                                            cancel(page);
                                        }}});
        qputenv("SKEDO_BIN_DIR", binDir);
        QCOMPARE(steps, 1);
        const ShownBox& missing = f.boxes->shown.at(f.boxes->shown.size() - 2);
        QCOMPARE(missing.text, QStringLiteral("Unable to locate ") + emptyBin.path() +
                                   QStringLiteral("/skremind. This program is required is order to schedule an "
                                                  "automated reminder message. To correct this problem, please "
                                                  "re-install Skedo."));
        QCOMPARE(missing.icon, PromptIcon::Exclamation);
    }

    void pageTwoRefusesWhatIsNoProgram_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("empty path") << "task"
                                    << "   "
                                    << "Task field cannot be empty. Please enter in the full path to the program you "
                                       "wish to schedule (e.g. /usr/local/bin/myprogram)"
                                    << "wizardTaskTXT";
        QTest::newRow("missing file") << "task"
                                      << " /no/such/program "
                                      << "Unable to locate /no/such/program. Please enter the full path to the "
                                         "program you wish to schedule (e.g. /usr/local/bin/myprogram)"
                                      << "wizardTaskTXT";
        QTest::newRow("a folder") << "task"
                                  << "/usr"
                                  << "Unable to locate /usr. Please enter the full path to the program you wish to "
                                     "schedule (e.g. /usr/local/bin/myprogram)"
                                  << "wizardTaskTXT";
        const QString tooLong = QLatin1Char('/') + QString(5000, QLatin1Char('a'));
        QTest::newRow("unexaminable path")
            << "task" << tooLong
            << tooLong + " is an invalid path. Please verify you typed in the correct path to the task you wish to "
                         "schedule and then try again."
            << "browBTN";
        QTest::newRow("empty reminder") << "reminder"
                                        << ""
                                        << "Reminder field cannot be empty. Please enter in a message that you would "
                                           "like to be reminded of."
                                        << "wizardDescTXT";
    }
    void pageTwoRefusesWhatIsNoProgram()
    {
        QFETCH(QString, kind);
        QFETCH(QString, path);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        UiFixture f(oneTask());
        QString focused;
        const int steps = driveWizard([&] { f.window->action(QStringLiteral("addTaskMNU"))->trigger(); },
                                      {{"dlgTaskWizardMain",
                                        [&](WizardPage& page) {
                                            if (kind == QLatin1String("reminder"))
                                                click(page, "optNewTaskReminder");
                                            next(page);
                                        }},
                                       {"dlgTaskWizardTaskLocation", [&](WizardPage& page) {
                                            if (kind == QLatin1String("task"))
                                                control<QLineEdit>(page, "wizardTaskTXT")->setText(path);
                                            else
                                                type(page, "wizardDescTXT", QStringLiteral("   "));
                                            next(page);
                                            QVERIFY(page.isVisible());
                                            focused = page.focusWidget() ? page.focusWidget()->objectName() : QString();
                                            f.boxes->answers = {PromptAnswer::Yes};
                                            cancel(page);
                                        }}});
        QCOMPARE(steps, 2);
        const ShownBox& refusal = f.boxes->shown.at(f.boxes->shown.size() - 2);
        QCOMPARE(refusal.text, message);
        QCOMPARE(refusal.icon, PromptIcon::Exclamation);
        QCOMPARE(refusal.caption, QStringLiteral("Skedo"));
        QCOMPARE(focused, focus);
        QCOMPARE(newTaskRecord().task, QString());
    }

    // A bare name is taken as the launcher would run it: the executable of that name on PATH, kept
    // with its full path; a name PATH does not give is refused, even with a file of that name here.
    void pageTwoLooksUpABareNameOnPath_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // the file in the PATH folder; empty: refused
        QTest::newRow("on PATH") << "skedo-tool"
                                 << "skedo-tool";
        QTest::newRow("on PATH, with blanks around") << "  skedo-tool "
                                                     << "skedo-tool";
        QTest::newRow("on PATH but not executable") << "skedo-plain"
                                                    << "";
        QTest::newRow("a folder on PATH") << "skedo-folder"
                                          << "";
        QTest::newRow("only in the working folder") << "skedo-here"
                                                    << "";
        QTest::newRow("nowhere") << "skedo-absent"
                                 << "";
    }
    void pageTwoLooksUpABareNameOnPath()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        UiFixture f(oneTask());
        QTemporaryDir bin;
        QTemporaryDir here;
        const auto makeFile = [](const QString& path, bool executable) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("#!/bin/sh\nexit 0\n");
            file.close();
            QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner;
            QVERIFY(file.setPermissions(executable ? mode | QFile::ExeOwner : mode));
        };
        makeFile(bin.filePath(QStringLiteral("skedo-tool")), true);
        makeFile(bin.filePath(QStringLiteral("skedo-plain")), false);
        QVERIFY(QDir(bin.path()).mkdir(QStringLiteral("skedo-folder")));
        makeFile(here.filePath(QStringLiteral("skedo-here")), true);
        const QByteArray pathBefore = qgetenv("PATH");
        const QString folderBefore = QDir::currentPath();
        qputenv("PATH", QFile::encodeName(bin.path()) + ":/usr/bin:/bin");
        QDir::setCurrent(here.path());
        QString taskOnPageThree;
        const int steps = driveWizard([&] { f.window->action(QStringLiteral("addTaskMNU"))->trigger(); },
                                      {{"dlgTaskWizardMain", [](WizardPage& page) { next(page); }},
                                       {"dlgTaskWizardTaskLocation",
                                        [&](WizardPage& page) {
                                            control<QLineEdit>(page, "wizardTaskTXT")->setText(typed);
                                            next(page);
                                            if (page.isVisible()) {
                                                f.boxes->answers = {PromptAnswer::Yes};
                                                cancel(page);
                                            }
                                        }},
                                       {"dlgTaskWizardFreq", [&](WizardPage& page) {
                                            taskOnPageThree = newTaskRecord().task;
                                            f.boxes->answers = {PromptAnswer::Yes};
                                            cancel(page);
                                        }}});
        qputenv("PATH", pathBefore);
        QDir::setCurrent(folderBefore);
        if (stored.isEmpty()) {
            QCOMPARE(steps, 2);
            const ShownBox& refusal = f.boxes->shown.at(f.boxes->shown.size() - 2);
            QCOMPARE(refusal.text, QStringLiteral("Unable to locate ") + typed.trimmed() +
                                       QStringLiteral(". Please enter the full path to the program you wish to "
                                                      "schedule (e.g. /usr/local/bin/myprogram)"));
        } else {
            QCOMPARE(steps, 3);
            QCOMPARE(taskOnPageThree, bin.filePath(stored));
        }
    }

    void pageTwoInBothModes()
    {
        UiFixture f(oneTask());
        const int steps = driveWizard(
            [&] { f.window->action(QStringLiteral("addTaskMNU"))->trigger(); },
            {{"dlgTaskWizardMain", [](WizardPage& page) { next(page); }},
             {"dlgTaskWizardTaskLocation",
              [&](WizardPage& page) {
                  QCOMPARE(page.windowTitle(), QStringLiteral("Task Wizard - Location"));
                  QCOMPARE(page.cmdBack->text(), QStringLiteral("< Back"));
                  for (const char* frame : {"frmLocation", "frmRemote", "frmDesc", "frmPriority"})
                      QVERIFY2(control<QWidget>(page, frame)->isVisible(), frame);
                  QCOMPARE(control<QGroupBox>(page, "frmDesc")->title(), QStringLiteral("Task Description"));
                  auto* priority = control<QComboBox>(page, "cboNewTaskPriority");
                  QCOMPARE(priority->count(), 3);
                  QCOMPARE(priority->itemText(0), QStringLiteral("High System Priority"));
                  QCOMPARE(priority->currentText(), QStringLiteral("Normal System Priority"));
                  type(page, "wizardDescTXT", QString(120, QLatin1Char('d')));
                  QCOMPARE(textOf(page, "wizardDescTXT").size(), 100);
                  back(page);
              }},
             {"dlgTaskWizardMain",
              [](WizardPage& page) {
                  QVERIFY(ticked(page, "optNewTaskProgram"));
                  click(page, "optNewTaskReminder");
                  next(page);
              }},
             {"dlgTaskWizardTaskLocation", [&](WizardPage& page) {
                  for (const char* frame : {"frmLocation", "frmRemote", "frmPriority"})
                      QVERIFY2(!control<QWidget>(page, frame)->isVisible(), frame);
                  QCOMPARE(control<QGroupBox>(page, "frmDesc")->title(), QStringLiteral("Message"));
                  QCOMPARE(control<QLabel>(page, "lblDesc")->text(), QStringLiteral("Reminder Message"));
                  type(page, "wizardDescTXT", QString(1200, QLatin1Char('m')));
                  QCOMPARE(textOf(page, "wizardDescTXT").size(), 1000);
                  f.boxes->answers = {PromptAnswer::Yes};
                  cancel(page);
              }}});
        QCOMPARE(steps, 4);
    }

    // Back keeps the record; a reminder turned back into a task starts with an empty path and text.
    void backKeepsWhatWasEntered()
    {
        UiFixture f(oneTask());
        QString pathAgain, descAgain, priorityAgain, descAsTask;
        const int steps = driveWizard([&] { f.window->action(QStringLiteral("addTaskMNU"))->trigger(); },
                                      {{"dlgTaskWizardMain", [](WizardPage& page) { next(page); }},
                                       {"dlgTaskWizardTaskLocation",
                                        [&](WizardPage& page) {
                                            type(page, "wizardTaskTXT", QStringLiteral("  ") + existingProgram());
                                            type(page, "wizardDescTXT", QStringLiteral(" Nightly job "));
                                            control<QComboBox>(page, "cboNewTaskPriority")->setCurrentIndex(2);
                                            next(page);
                                        }},
                                       {"dlgTaskWizardFreq", [](WizardPage& page) { back(page); }},
                                       {"dlgTaskWizardTaskLocation",
                                        [&](WizardPage& page) {
                                            pathAgain = textOf(page, "wizardTaskTXT");
                                            descAgain = textOf(page, "wizardDescTXT");
                                            priorityAgain = textOf(page, "cboNewTaskPriority");
                                            back(page);
                                        }},
                                       {"dlgTaskWizardMain",
                                        [](WizardPage& page) {
                                            click(page, "optNewTaskReminder");
                                            next(page);
                                        }},
                                       {"dlgTaskWizardTaskLocation",
                                        [&](WizardPage& page) {
                                            type(page, "wizardDescTXT", QStringLiteral("Call home"));
                                            next(page);
                                        }},
                                       {"dlgTaskWizardFreq", [](WizardPage& page) { back(page); }},
                                       {"dlgTaskWizardTaskLocation", [](WizardPage& page) { back(page); }},
                                       {"dlgTaskWizardMain", [](WizardPage& page) { next(page); }},
                                       {"dlgTaskWizardTaskLocation", [&](WizardPage& page) {
                                            descAsTask = textOf(page, "wizardDescTXT") + textOf(page, "wizardTaskTXT");
                                            f.boxes->answers = {PromptAnswer::Yes};
                                            cancel(page);
                                        }}});
        QCOMPARE(steps, 10);
        QCOMPARE(pathAgain, existingProgram());
        QCOMPARE(descAgain, QStringLiteral(" Nightly job "));
        QCOMPARE(priorityAgain, QStringLiteral("Low System Priority"));
        QCOMPARE(descAsTask, QString());
    }

    void theRemoteBoxWithoutABrowser()
    {
        UiFixture f(oneTask());
        emptyWizardMachineBrowser();
        bool unticked = false;
        QString emptyText;
        const int steps = driveWizard([&] { f.window->action(QStringLiteral("addTaskMNU"))->trigger(); },
                                      {{"dlgTaskWizardMain", [](WizardPage& page) { next(page); }},
                                       {"dlgTaskWizardTaskLocation", [&](WizardPage& page) {
                                            click(page, "chkRemoteTaskWiz");
                                            emptyText = f.boxes->last().text;
                                            type(page, "wizardTaskTXT", existingProgram());
                                            click(page, "chkRemoteTaskWiz");
                                            unticked = !ticked(page, "chkRemoteTaskWiz");
                                            f.boxes->answers = {PromptAnswer::Yes};
                                            cancel(page);
                                        }}});
        QCOMPARE(steps, 2);
        QCOMPARE(emptyText, QStringLiteral("Task field cannot be empty. Please enter in the full path to the program "
                                           "you wish to schedule from the remote machine (e.g. "
                                           "/usr/local/bin/myprogram)."));
        QVERIFY(unticked);
        QVERIFY(f.boxes->shown.at(f.boxes->shown.size() - 2).text.contains(QStringLiteral("no network machine")));
    }

    // The real browser and the real agent on loopback: the machine is picked and checked there, a
    // path typed afterwards is checked again before it is taken, and the task goes to that machine.
    void aRemotePathIsCheckedOnTheMachine()
    {
        FakeAvahi avahi(FakeAvahi::listing({"127.0.0.1"}));
        RemoteUiFixture f(oneTask());
        QVERIFY2(f.agentStarted, f.agent.log.constData());
        bool tickedAfterBrowser = false, hiddenDuringCheck = false;
        const int steps = driveWizard(
            [&] { f.ui.window->action(QStringLiteral("addTaskMNU"))->trigger(); },
            {{"dlgTaskWizardMain", [](WizardPage& page) { next(page); }},
             {"dlgTaskWizardTaskLocation",
              [](WizardPage& page) {
                  type(page, "wizardTaskTXT", QStringLiteral("/bin/sh"));
                  click(page, "chkRemoteTaskWiz");
              }},
             onDialog("frmNetworkMachines",
                      [](QDialog& browser) {
                          browser.findChild<QLineEdit*>(QStringLiteral("txtHostName"))->setText("127.0.0.1");
                          browser.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
                      }),
             {"dlgTaskWizardTaskLocation",
              [&](WizardPage& page) {
                  tickedAfterBrowser = ticked(page, "chkRemoteTaskWiz") && machineChoice().hostValidated;
                  type(page, "wizardTaskTXT", QStringLiteral("/bin/true"));
                  next(page);
                  hiddenDuringCheck = !page.isVisible() && wizardPageHidden();
              }},
             {"dlgTaskWizardTaskLocation", [](WizardPage& page) { next(page); }},
             {"dlgTaskWizardFreq", [](WizardPage& page) { next(page); }},
             {"dlgTaskWizConditions", [](WizardPage& page) { next(page); }},
             {"dlgTaskWizEmailOptions", [](WizardPage& page) { next(page); }}},
            20000);
        QCOMPARE(steps, 8);
        QVERIFY(tickedAfterBrowser);
        QVERIFY(hiddenDuringCheck);
        QVERIFY(f.agent.log.contains("/bin/true"));
        QCOMPARE(f.ui.field(2, Field::task), QStringLiteral("/bin/true"));
        QCOMPARE(f.ui.field(2, Field::runTaskOn), QStringLiteral("127.0.0.1"));
        QVERIFY(!wizardPageHidden());
        QVERIFY(!waitWindowVisible());
    }

    // Back to page 2 after a remote task was entered: the box is ticked again for that machine, and
    // unticking it makes the task local, checked on this computer, with no machine stored.
    void aRemoteTaskMadeLocalAgain()
    {
        FakeAvahi avahi(FakeAvahi::listing({"127.0.0.1"}));
        RemoteUiFixture f(oneTask());
        QVERIFY2(f.agentStarted, f.agent.log.constData());
        bool tickedAgain = false;
        QString firstPass, secondPass;
        const int steps = driveWizard(
            [&] { f.ui.window->action(QStringLiteral("addTaskMNU"))->trigger(); },
            {{"dlgTaskWizardMain", [](WizardPage& page) { next(page); }},
             {"dlgTaskWizardTaskLocation",
              [](WizardPage& page) {
                  type(page, "wizardTaskTXT", QStringLiteral("/bin/sh"));
                  click(page, "chkRemoteTaskWiz");
              }},
             onDialog("frmNetworkMachines",
                      [](QDialog& browser) {
                          browser.findChild<QLineEdit*>(QStringLiteral("txtHostName"))->setText("127.0.0.1");
                          browser.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
                      }),
             {"dlgTaskWizardTaskLocation", [](WizardPage& page) { next(page); }},
             {"dlgTaskWizardFreq",
              [&](WizardPage& page) {
                  firstPass = newTaskRecord().runTaskOn;
                  back(page);
              }},
             {"dlgTaskWizardTaskLocation",
              [&](WizardPage& page) {
                  tickedAgain = ticked(page, "chkRemoteTaskWiz") && machineChoice().chosenHost == "127.0.0.1";
                  click(page, "chkRemoteTaskWiz");
                  next(page);
              }},
             {"dlgTaskWizardFreq",
              [&](WizardPage& page) {
                  secondPass = newTaskRecord().task + QLatin1Char('@') + newTaskRecord().runTaskOn;
                  f.ui.boxes->answers = {PromptAnswer::Yes};
                  cancel(page);
              }}},
            20000);
        QCOMPARE(steps, 7);
        QCOMPARE(firstPass, QStringLiteral("127.0.0.1"));
        QVERIFY(tickedAgain);
        QCOMPARE(secondPass, QStringLiteral("/bin/sh@"));
    }

    // The machine lacks the program: the check says so and runs Browse; the file chosen there is
    // checked on the same machine, and passes.
    void aProgramMissingOnTheMachineIsChosenAgain()
    {
        FakeAvahi avahi(FakeAvahi::listing({"127.0.0.1"}));
        RemoteUiFixture f(oneTask());
        QVERIFY2(f.agentStarted, f.agent.log.constData());
        f.ui.boxes->files = {QStringLiteral("/bin/sh")};
        QString pathAfterBrowse, taken;
        const int steps = driveWizard(
            [&] { f.ui.window->action(QStringLiteral("addTaskMNU"))->trigger(); },
            {{"dlgTaskWizardMain", [](WizardPage& page) { next(page); }},
             {"dlgTaskWizardTaskLocation",
              [](WizardPage& page) {
                  type(page, "wizardTaskTXT", QStringLiteral("/no/such/program"));
                  click(page, "chkRemoteTaskWiz");
              }},
             onDialog("frmNetworkMachines",
                      [](QDialog& browser) {
                          browser.findChild<QLineEdit*>(QStringLiteral("txtHostName"))->setText("127.0.0.1");
                          browser.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
                      }),
             {"dlgTaskWizardTaskLocation",
              [&](WizardPage& page) {
                  pathAfterBrowse = textOf(page, "wizardTaskTXT");
                  next(page);
              }},
             {"dlgTaskWizardFreq",
              [&](WizardPage& page) {
                  taken = newTaskRecord().task + QLatin1Char('@') + newTaskRecord().runTaskOn;
                  f.ui.boxes->answers = {PromptAnswer::Yes};
                  cancel(page);
              }}},
            20000);
        QCOMPARE(steps, 5);
        QCOMPARE(taken, QStringLiteral("/bin/sh@127.0.0.1"));
        const ShownBox* missing = nullptr;
        for (const ShownBox& b : f.ui.boxes->shown)
            if (b.text.startsWith(QStringLiteral("127.0.0.1 cannot find /no/such/program")))
                missing = &b;
        QVERIFY(missing);
        QCOMPARE(pathAfterBrowse, QStringLiteral("/bin/sh"));
        QVERIFY(f.ui.boxes->files.empty());
        QCOMPARE(newTaskRecord().task, QString()); // cancelled on page 3
    }

    // A check that ends without an answer about the path (the machine is gone) shows page 2 again
    // instead of leaving the wizard hidden.
    void anUnreachableMachineShowsThePageAgain()
    {
        FakeAvahi avahi(FakeAvahi::listing({"127.0.0.1"}));
        RemoteUiFixture f(oneTask());
        QVERIFY2(f.agentStarted, f.agent.log.constData());
        bool shownAgain = false;
        const int steps = driveWizard(
            [&] { f.ui.window->action(QStringLiteral("addTaskMNU"))->trigger(); },
            {{"dlgTaskWizardMain", [](WizardPage& page) { next(page); }},
             {"dlgTaskWizardTaskLocation",
              [](WizardPage& page) {
                  type(page, "wizardTaskTXT", QStringLiteral("/bin/sh"));
                  click(page, "chkRemoteTaskWiz");
              }},
             onDialog("frmNetworkMachines",
                      [](QDialog& browser) {
                          browser.findChild<QLineEdit*>(QStringLiteral("txtHostName"))->setText("127.0.0.1");
                          browser.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
                      }),
             {"dlgTaskWizardTaskLocation",
              [&](WizardPage& page) {
                  f.agent.stop();
                  type(page, "wizardTaskTXT", QStringLiteral("/bin/true"));
                  next(page);
              }},
             onDialog("frmDownloadOT", [](QDialog& prompt) { prompt.reject(); }),
             {"dlgTaskWizardTaskLocation",
              [&](WizardPage& page) {
                  shownAgain = !wizardPageHidden() && !remoteState().validatingRemote;
                  f.ui.boxes->answers = {PromptAnswer::Yes};
                  cancel(page);
              }}},
            20000);
        QCOMPARE(steps, 6);
        QVERIFY(shownAgain);
        QCOMPARE(taskTable().taskCount, 1);
        QVERIFY(editorFlagsClear());
    }
};

QTEST_MAIN(TestWizardStart)
#include "test_wizard_start.moc"
