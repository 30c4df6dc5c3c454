// The main window: the grid's texts and columns, the right-click menu, sorting, deleting, the
// grid's commands and the hooks the window fills.
#include "UiFixture.h"

#include "engine/Scheduler.h"
#include "notify/ActivityLog.h"
#include "ui/WaitWindow.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>

using namespace skedo;
using namespace skedo::test;

namespace {

QByteArray fourTasks()
{
    QByteArray lines;
    lines += row(1, "/usr/bin/backup", "3/20/2026", "10:00 PM", "", "Active", "Daily mon tue wed",
                 {{Field::description, "Nightly"}});
    lines += row(2, kReminderMarker, "3/12/2026", "09:30 AM", "zeta", "Inactive", "Once 1");
    lines += row(3, "/opt/report", "1/31/2027", "06:00 AM", "SERVER", "Running", "Monthly Month End");
    lines += row(4, "/usr/bin/sync", "3/11/2026", "11:15 AM", "Alpha", "Active", "Minute");
    return lines;
}

// A task file never holds "Running": the monitor sets it while the program runs.
void markRunning(UiFixture& f)
{
    taskTable().at(3, Field::status) = QStringLiteral("Running");
    f.window->redrawTaskGrid();
}

QStringList visibleItems(QMenu* menu)
{
    QStringList names;
    for (QAction* a : menu->actions())
        if (a->isVisible())
            names << a->objectName();
    return names;
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { isolateSettings(); }

    void gridShowsEveryTask()
    {
        UiFixture f(fourTasks());
        markRunning(f);
        TaskGridModel* model = f.window->gridModel();
        QCOMPARE(model->rowCount(), 4);
        QCOMPARE(model->columnCount(), 8);
        QCOMPARE(model->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Run Task On"));
        QCOMPARE(model->text(0, 0), QStringLiteral("1"));
        QCOMPARE(model->text(0, 2), QStringLiteral("3/20/2026"));
        QCOMPARE(model->text(0, 3), QStringLiteral("10:00 PM"));
        QCOMPARE(model->text(0, 4), QStringLiteral("Local Machine"));
        QCOMPARE(model->text(0, 5), QStringLiteral("Daily "));
        QCOMPARE(model->text(0, 7), QStringLiteral("Nightly"));
        QCOMPARE(model->text(1, 4), QStringLiteral("zeta"));
        QCOMPARE(model->text(2, 4), QStringLiteral("Server"));
        QCOMPARE(model->text(2, 6), QStringLiteral("Running"));
        QCOMPARE(model->text(3, 5), QString()); // "Minute" holds no space
        QVERIFY(!model->data(model->index(0, 1), Qt::ToolTipRole).isValid());
        QCOMPARE(f.find<QWidget>("lstTasks")->toolTip(), QStringLiteral("Task Grid"));
    }

    void columnsFillTheGridInProportion()
    {
        UiFixture f(fourTasks());
        TaskGridView* grid = f.window->grid();
        grid->resize(900, 400);
        QCoreApplication::processEvents();
        int total = 0;
        for (int c = 0; c < 8; ++c)
            total += grid->columnWidth(c);
        QCOMPARE(total, grid->viewport()->width());
        QVERIFY(grid->columnWidth(1) > 3 * grid->columnWidth(0));
    }

    void hooksReachTheWindow()
    {
        UiFixture f(fourTasks());
        emit hooks().showPaneText(QStringLiteral("12:00 - Began task 1"));
        QCOMPARE(f.find<QPlainTextEdit>("msgTXT")->toPlainText(), QStringLiteral("12:00 - Began task 1"));
        emit hooks().setBusyCursor(true);
        QCOMPARE(f.window->cursor().shape(), Qt::WaitCursor);
        QCOMPARE(f.find<QWidget>("lstTasks")->cursor().shape(), Qt::WaitCursor);
        emit hooks().setBusyCursor(false);
        QCoreApplication::processEvents(); // the normal pointer returns in the next pass
        QCOMPARE(f.window->cursor().shape(), Qt::ArrowCursor);
        f.SSTab()->setCurrentIndex(1);
        emit hooks().showMainTab();
        QCOMPARE(f.SSTab()->currentIndex(), 0);
        emit hooks().showMainWindow(false);
        QVERIFY(f.window->windowTitle().startsWith(QStringLiteral("Skedo 2.0 - Tuesday, Mar 10, 2026 9:00:00")));
        QCOMPARE(f.find<QGroupBox>("Frame1")->title(),
                 QStringLiteral("Tasks - Right mouse click task below for additional options."));
    }

    // A burst of launches within one pass: the pointer changes once each way, and the pane's
    // document grows by lines yet always reads as the pane text, through its restarts after the
    // 26th line.
    void burstChangesThePointerOnceAndGrowsThePane()
    {
        UiFixture f(fourTasks());
        QCoreApplication::processEvents();
        struct PointerChanges : QObject {
            int count = 0;
            bool eventFilter(QObject*, QEvent* e) override
            {
                count += e->type() == QEvent::CursorChange ? 1 : 0;
                return false;
            }
        } changes;
        f.window->installEventFilter(&changes);
        emit hooks().setBusyCursor(true);
        const int onceOn = changes.count;
        QVERIFY(onceOn > 0);
        emit hooks().setBusyCursor(false);
        for (int i = 0; i < 40; ++i) {
            emit hooks().setBusyCursor(true);
            emit hooks().setBusyCursor(false);
        }
        QCOMPARE(changes.count, onceOn);
        QCOMPARE(f.window->cursor().shape(), Qt::WaitCursor);
        QCoreApplication::processEvents();
        QCOMPARE(changes.count, 2 * onceOn);
        QCOMPARE(f.window->cursor().shape(), Qt::ArrowCursor);
        f.window->removeEventFilter(&changes);

        QPlainTextEdit* pane = f.find<QPlainTextEdit>("msgTXT");
        const auto shownAsPane = [&] {
            QString expected = paneText();
            expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            return pane->toPlainText() == expected;
        };
        int line = 0;
        for (int burst : {1, 3, 20, 1, 2, 30, 5, 26, 27}) {
            for (int i = 0; i < burst; ++i)
                showMessage(QStringLiteral("- line %1").arg(++line));
            QCoreApplication::processEvents();
            QVERIFY2(shownAsPane(), qPrintable(QStringLiteral("after line %1").arg(line)));
            QVERIFY(pane->document()->blockCount() <= 27); // 26 lines and the empty one after them
        }
        QVERIFY(pane->toPlainText().startsWith(QStringLiteral("3/10/2026 9:00:00 AM - line %1\n").arg(line)));
    }

    void emptyTableAsksForAFirstTask()
    {
        UiFixture f(QByteArray{});
        emit hooks().showMainWindow(false);
        QCOMPARE(f.find<QGroupBox>("Frame1")->title(),
                 QStringLiteral("Tasks - To add a task, click the 'Add Task' button below."));
        int wizards = 0;
        QObject::disconnect(&hooks(), &WindowHooks::showNewTaskWizard, nullptr, nullptr); // no real wizard
        QObject::connect(&hooks(), &WindowHooks::showNewTaskWizard, [&wizards] {
            ++wizards;
            editorState() = EditorState{}; // as the wizard's end leaves the editor
        });
        f.boxes->answers = {PromptAnswer::No};
        f.window->gridDoubleClicked();
        QCOMPARE(f.boxes->last().text, QStringLiteral("You currently do not have any scheduled tasks. Do you wish to "
                                                      "schedule a task now?"));
        QCOMPARE(f.boxes->last().buttons, PromptButtons::YesNo);
        QCOMPARE(wizards, 0);
        f.boxes->answers = {PromptAnswer::Yes};
        f.window->action(QStringLiteral("editTaskMNU"))->trigger();
        QCOMPARE(wizards, 1);
        const auto shown = f.boxes->shown.size();
        QTest::keyClick(f.window->grid(), Qt::Key_Delete);
        QCOMPARE(f.boxes->shown.size(), shown); // nothing happens without rows
        // The editor's tabs lead back to the grid with the same question.
        f.boxes->answers = {PromptAnswer::Yes};
        f.SSTab()->setCurrentIndex(2);
        QCOMPARE(f.SSTab()->currentIndex(), 0);
        QCOMPARE(f.boxes->shown.size(), shown + 1);
        QCOMPARE(wizards, 2);
    }

    void doubleClickOpensTheEditor()
    {
        UiFixture f(fourTasks());
        f.window->grid()->selectRow(3);
        f.window->gridDoubleClicked();
        QCOMPARE(f.SSTab()->currentIndex(), 1);
        QCOMPARE(editorState().currentTaskNumber, 4);
        QCOMPARE(f.find<QComboBox>("cboTaskNum")->currentText(), QStringLiteral("4 /usr/bin/sync"));
        QVERIFY(!editorState().settingsChanged);
    }

    void keyboardOpensTaskAndMenu()
    {
        UiFixture f(fourTasks());
        TaskGridView* grid = f.window->grid();
        grid->selectRow(1);
        QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(), grid->mapToGlobal(QPoint()), Qt::NoModifier);
        QApplication::sendEvent(grid, &menuKey);
        QTRY_VERIFY(f.window->popUpMenu()->isVisible());
        f.window->popUpMenu()->hide();
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(f.SSTab()->currentIndex(), 1);
        QCOMPARE(editorState().currentTaskNumber, 2);
    }

    void popUpMenu_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("visible");
        QTest::newRow("active") << 0 << QStringList{"mnuPopUpView",       "mnuPopUpSep0",    "mnuPopUpRunTask",
                                                    "mnuPopUpSep1",       "mnuPopUpNewTask", "mnuPopUpEditTask",
                                                    "mnuPopUpDeleteTask", "mnuPopUpSep2",    "mnuPopUpDisable"};
        QTest::newRow("inactive") << 1
                                  << QStringList{"mnuPopUpView",    "mnuPopUpSep0", "mnuPopUpRunTask", "mnuPopUpSep1",
                                                 "mnuPopUpNewTask", "mnuPopUpSep2", "mnuPopUpEnable"};
        QTest::newRow("running") << 2
                                 << QStringList{"mnuPopUpView", "mnuPopUpSep0", "mnuPopUpStop", "mnuPopUpSep1",
                                                "mnuPopUpNewTask"};
    }
    void popUpMenu()
    {
        QFETCH(int, row);
        QFETCH(QStringList, visible);
        UiFixture f(fourTasks());
        markRunning(f);
        // A running task's menu first: the next menu must not keep its hidden Run item.
        f.window->grid()->selectRow(2);
        QVERIFY(f.window->preparePopUp());
        f.window->grid()->selectRow(row);
        QVERIFY(f.window->preparePopUp());
        QMenu* menu = f.window->popUpMenu();
        QCOMPARE(menu->title(), QStringLiteral("popUp"));
        QCOMPARE(visibleItems(menu), visible);
        const QString L = QString::number(row + 1) + QStringLiteral(" - ") + taskTable().at(row + 1, Field::task);
        QCOMPARE(f.window->action("mnuPopUpView")->text(), QStringLiteral("View Task Number ") + L + " Details");
        if (row == 0) {
            QCOMPARE(f.window->action("mnuPopUpRunTask")->text(), QStringLiteral("Run Task Number ") + L + " Now.");
            QCOMPARE(f.window->action("mnuPopUpEditTask")->text(),
                     QStringLiteral("Edit Task Number ") + L + " Settings");
            QCOMPARE(f.window->action("mnuPopUpDeleteTask")->text(),
                     QStringLiteral("Delete Task Number ") + L + " From Skedo");
            QCOMPARE(f.window->action("mnuPopUpDisable")->text(), QStringLiteral("Disable Task Number ") + L);
        } else if (row == 1) {
            QCOMPARE(f.window->action("mnuPopUpEnable")->text(), QStringLiteral("Enable Task Number ") + L);
        } else {
            QCOMPARE(f.window->action("mnuPopUpStop")->text(), QStringLiteral("Stop Task Number ") + L);
        }
        QCOMPARE(f.window->action("mnuPopUpNewTask")->text(), QStringLiteral("New Task"));
    }

    void rightClickShowsTheMenuForTheTaskUnderTheMouse()
    {
        UiFixture f(fourTasks());
        TaskGridView* grid = f.window->grid();
        const QPoint onRow2 = grid->visualRect(f.window->gridModel()->index(1, 1)).center();
        QTest::mousePress(grid->viewport(), Qt::RightButton, {}, onRow2);
        QTest::mouseRelease(grid->viewport(), Qt::RightButton, {}, onRow2);
        QMenu* menu = f.window->popUpMenu();
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(f.window->action("mnuPopUpView")->text(),
                 QStringLiteral("View Task Number 2 - ") + kReminderMarker + " Details");
        menu->hide();
    }

    // However many refreshes a pass asks for, the grid is rebuilt once, in the next pass of the
    // event loop; whoever reads the grid before that sees the table as it stands. A pass that
    // changes rows but not their number keeps the selection and announces only the changed rows.
    void refreshesOfOnePassRedrawOnce()
    {
        UiFixture f(fourTasks());
        TaskGridModel* model = f.window->gridModel();
        f.window->grid()->selectRow(2);
        QCoreApplication::processEvents();
        int resets = 0;
        QList<QPair<int, int>> changed;
        connect(model, &QAbstractItemModel::modelReset, this, [&] { ++resets; });
        connect(model, &QAbstractItemModel::dataChanged, this, [&](const QModelIndex& from, const QModelIndex& to) {
            changed.append({from.row(), to.row()});
        });

        for (int i = 0; i < 50; ++i) {
            taskTable().at(2, Field::status) = i % 2 ? QStringLiteral("Active") : QStringLiteral("Starting");
            refreshTaskList();
        }
        taskTable().at(4, Field::status) = QStringLiteral("Running");
        refreshTaskList();
        QVERIFY(changed.isEmpty());
        QCoreApplication::processEvents();
        QCOMPARE(resets, 0);
        QCOMPARE(changed, (QList<QPair<int, int>>{{1, 3}}));
        QCOMPARE(model->text(1, 6), QStringLiteral("Active"));
        QCOMPARE(model->text(3, 6), QStringLiteral("Running"));
        QCOMPARE(f.window->grid()->selectedRow(), 2);

        // Read before the pass: brought up to date at once, and not rebuilt again by the pass.
        taskTable().at(1, Field::description) = QStringLiteral("Weekly");
        refreshTaskList();
        QCOMPARE(f.window->gridModel()->text(0, 7), QStringLiteral("Weekly"));
        QCOMPARE(changed.size(), 2);
        QCoreApplication::processEvents();
        QCOMPARE(changed.size(), 2);

        // A row fewer: the grid is laid out anew.
        taskTable().taskCount = 3;
        refreshTaskList();
        QCoreApplication::processEvents();
        QCOMPARE(resets, 1);
        QCOMPARE(model->rowCount(), 3);
    }

    void popUpCommandsReachTheirOperations()
    {
        UiFixture f(fourTasks());
        f.window->grid()->selectRow(3);
        QVERIFY(f.window->preparePopUp());
        f.boxes->answers = {PromptAnswer::Yes};
        f.window->action("mnuPopUpRunTask")->trigger();
        QCOMPARE(f.boxes->last().caption, QStringLiteral("Execute Task?"));
        QVERIFY(taskTable().state(4).runNowRequested);
        f.window->grid()->selectRow(1);
        QVERIFY(f.window->preparePopUp());
        f.window->action("mnuPopUpEnable")->trigger();
        QCOMPARE(f.field(2, Field::status), QStringLiteral("Active"));
        QCOMPARE(f.savedRows()[2][Field::status], QStringLiteral("Active"));
        QCOMPARE(f.window->gridModel()->text(1, 6), QStringLiteral("Active"));
    }

    void sorting_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("tasks");
        QTest::newRow("date") << "date"
                              << QStringList{"/usr/bin/sync", kReminderMarker, "/usr/bin/backup", "/opt/report"};
        QTest::newRow("time") << "time"
                              << QStringList{"/opt/report", kReminderMarker, "/usr/bin/sync", "/usr/bin/backup"};
        // By character code: upper-case names before "Local Machine", lower-case after.
        QTest::newRow("computer") << "computer"
                                  << QStringList{"/usr/bin/sync", "/usr/bin/backup", "/opt/report", kReminderMarker};
    }
    void sorting()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, tasks);
        UiFixture f(fourTasks());
        Scheduler scheduler;
        scheduler.enableTimers();
        f.window->driveScheduler(&scheduler);
        // The choosers are refilled once the rows have moved, and the timers are held until then.
        int refills = 0;
        bool heldWhileMoving = false;
        const QMetaObject::Connection refilled = QObject::connect(&hooks(), &WindowHooks::refillTaskChoosers, [&] {
            ++refills;
            heldWhileMoving = !scheduler.timersEnabled();
        });
        taskTable().state(3).processId = 4242;
        taskTable().state(3).startedAt = QStringLiteral("3/10/2026 8:00:00 AM");
        taskTable().state(1).runNowRequested = true;
        f.window->sortTasks(key);
        QObject::disconnect(refilled);
        f.window->driveScheduler(nullptr);
        QCOMPARE(refills, 1);
        QVERIFY(heldWhileMoving);
        QVERIFY(scheduler.timersEnabled());
        QStringList sorted;
        for (int r = 1; r <= 4; ++r) {
            sorted << f.field(r, Field::task);
            QCOMPARE(f.field(r, Field::number), QString::number(r));
            QVERIFY(!taskTable().state(r).runNowRequested);
        }
        QCOMPARE(sorted, tasks);
        const int running = int(tasks.indexOf("/opt/report")) + 1;
        QCOMPARE(taskTable().state(running).processId, pid_t(4242));
        QCOMPARE(taskTable().state(running).startedAt, QStringLiteral("3/10/2026 8:00:00 AM"));
        // The file, the grid and both choosers follow the new order.
        const QList<QStringList> saved = f.savedRows();
        QCOMPARE(saved.size(), 5);
        for (int r = 1; r <= 4; ++r) {
            QCOMPARE(saved[r][Field::number], QString::number(r));
            QCOMPARE(saved[r][Field::task], tasks[r - 1]);
            QCOMPARE(f.window->gridModel()->text(r - 1, 1), tasks[r - 1]);
        }
        QCOMPARE(f.find<QComboBox>("cboTaskNumTab2")->itemText(0), QStringLiteral("1 ") + tasks[0]);
    }

    void deleteFromTheGrid()
    {
        UiFixture f(fourTasks());
        f.window->grid()->selectRow(0);
        f.window->grid()->setFocus();
        f.boxes->answers = {PromptAnswer::Yes};
        QTest::keyClick(f.window->grid(), Qt::Key_Delete);
        QVERIFY(!f.boxes->shown.isEmpty());
        QCOMPARE(f.boxes->shown.first().caption, QStringLiteral("Delete Task Number 1?"));
        QCOMPARE(taskTable().taskCount, 3);
        QCOMPARE(f.field(1, Field::task), kReminderMarker);
        QCOMPARE(f.window->gridModel()->rowCount(), 3);
        QCOMPARE(f.savedRows().size(), 4);
    }

    void deleteWithoutSelection()
    {
        UiFixture f(fourTasks());
        f.window->grid()->clearSelection();
        f.window->grid()->selectionModel()->clearCurrentIndex();
        f.window->action("deleteTaskMNU")->trigger();
        QCOMPARE(f.boxes->last().text,
                 QStringLiteral("No task selected. To delete a task, place your mouse cursor over the task you wish to "
                                "delete on the task grid and then press the delete key on your keyboard. "));
        QCOMPARE(taskTable().taskCount, 4);
        f.window->action("editTaskMNU")->trigger();
        QCOMPARE(f.boxes->last().caption, QStringLiteral("No task selected."));
    }

    void deleteFromTheEditor()
    {
        UiFixture f(fourTasks());
        f.openTask(3);
        QCOMPARE(f.SSTab()->currentIndex(), 1);
        f.boxes->answers = {PromptAnswer::Yes};
        f.window->action("Toolbar1.Delete")->trigger();
        QVERIFY(!f.boxes->shown.isEmpty());
        QCOMPARE(f.boxes->shown.first().caption, QStringLiteral("Delete Task Number 3?"));
        QCOMPARE(taskTable().taskCount, 3);
        QCOMPARE(f.field(3, Field::task), QStringLiteral("/usr/bin/sync"));
        QCOMPARE(f.find<QComboBox>("cboTaskNum")->count(), 3);
    }

    void menusAndShortcuts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shortcut");
        QTest::newRow("new") << "addTaskMNU"
                             << "&New Task"
                             << "Ctrl+N";
        QTest::newRow("save") << "saveSettMNU"
                              << "&Save Task Settings"
                              << "Ctrl+S";
        QTest::newRow("exit") << "mnuExit"
                              << "Exit Skedo"
                              << "Ctrl+Q";
        QTest::newRow("log") << "viewLogMNU"
                             << "&Log File"
                             << "";
        QTest::newRow("holiday") << "viewHolidayMNU"
                                 << "&View Holiday File"
                                 << "Ctrl+H";
        QTest::newRow("edit") << "editTaskMNU"
                              << "&Edit Task"
                              << "";
        QTest::newRow("delete") << "deleteTaskMNU"
                                << "&Delete Task"
                                << "";
        QTest::newRow("editHoliday") << "editHolidayMNU"
                                     << "E&dit Holiday File"
                                     << "";
        QTest::newRow("server") << "emailServerMNU"
                                << "&Email Server Settings"
                                << "";
        QTest::newRow("test") << "sendTestEmailMNU"
                              << "&Send Test Email"
                              << "";
        QTest::newRow("logon") << "runOnStartMNU"
                               << "Launch Skedo When Computer Starts"
                               << "";
        QTest::newRow("warn") << "mnuWarnOnExit"
                              << "Display Warning Message On Exit"
                              << "";
        QTest::newRow("sortDate") << "sortByStartDateMNU"
                                  << "Start Date"
                                  << "";
        QTest::newRow("sortTime") << "sortByStartTimeMNU"
                                  << "Start Time"
                                  << "";
        QTest::newRow("sortMachine") << "sortByStartComputer"
                                     << "Machine Name"
                                     << "";
        QTest::newRow("help") << "helpSkedoMNU"
                              << "Help on Skedo"
                              << "F1";
        QTest::newRow("about") << "aboutMNU"
                               << "&About Skedo"
                               << "";
        QTest::newRow("tbNew") << "Toolbar1.New"
                               << "New Task"
                               << "";
        QTest::newRow("tbOpen") << "Toolbar1.Open"
                                << "Edit Task"
                                << "";
        QTest::newRow("tbSave") << "Toolbar1.Save"
                                << "Save Tasks"
                                << "";
        QTest::newRow("tbDelete") << "Toolbar1.Delete"
                                  << "Delete Task"
                                  << "";
        QTest::newRow("tbHelp") << "Toolbar1.Help"
                                << "Help"
                                << "";
    }
    void menusAndShortcuts()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, shortcut);
        UiFixture f(QByteArray{});
        QAction* item = f.window->action(name);
        QVERIFY(item);
        QCOMPARE(name.startsWith("Toolbar1.") ? item->toolTip() : item->text(), caption);
        QCOMPARE(item->shortcut().toString(), shortcut);
        if (name.startsWith("Toolbar1."))
            QVERIFY(!item->icon().isNull());
    }

    // The Options menu, opened as the user opens it, marks the two options the settings row holds,
    // and a click on one shows the row's new state at once.
    void optionMarksShowTheSettingsRow_data()
    {
        QTest::addColumn<QString>("logon");
        QTest::addColumn<QString>("warn");
        QTest::newRow("both") << "y"
                              << "y";
        QTest::newRow("logon only") << "y"
                                    << "";
        QTest::newRow("warn only") << ""
                                   << "y";
        QTest::newRow("neither") << ""
                                 << "";
    }
    void optionMarksShowTheSettingsRow()
    {
        QFETCH(QString, logon);
        QFETCH(QString, warn);
        UiFixture f(fourTasks());
        taskTable().at(0, SettingsField::runAtLogon) = logon;
        taskTable().at(0, SettingsField::warnOnExit) = warn;
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        auto* options = f.window->findChild<QMenu*>(QStringLiteral("optMNU"));
        QMenuBar* bar = f.window->menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(options->menuAction()).center());
        QTRY_VERIFY(options->isVisible());
        QAction* logonItem = f.window->action(QStringLiteral("runOnStartMNU"));
        QAction* warnItem = f.window->action(QStringLiteral("mnuWarnOnExit"));
        QCOMPARE(logonItem->isChecked(), logon == QLatin1String("y"));
        QCOMPARE(warnItem->isChecked(), warn == QLatin1String("y"));
        warnItem->trigger();
        QCOMPARE(warnItem->isChecked(), warn.isEmpty());
        QCOMPARE(taskTable().at(0, SettingsField::warnOnExit), warn.isEmpty() ? QStringLiteral("y") : QString());
        QCOMPARE(logonItem->isChecked(), logon == QLatin1String("y"));
        options->hide();
    }

    void keyboardOrderAndWindows()
    {
        UiFixture f(fourTasks());
        // Tab walks the conditions from top to bottom.
        const auto next = [](QWidget* w) {
            do
                w = w->nextInFocusChain();
            while (!(w->focusPolicy() & Qt::TabFocus));
            return w;
        };
        QCOMPARE(next(f.find<QWidget>("fileCK")), f.find<QWidget>("fileexistTXT"));
        QCOMPARE(next(f.find<QWidget>("fileexistTXT")), f.find<QWidget>("taskcmdlineCK"));
        QCOMPARE(next(f.find<QWidget>("monthlyOP")), f.find<QWidget>("dayOfMonthCBO"));
        QCOMPARE(next(f.find<QWidget>("holidayCMD")), f.find<QWidget>("taskDescTXT"));
        // The policies stand between the conditions and the network options.
        QCOMPARE(next(f.find<QWidget>("cboStopTaskMinutes")), f.find<QWidget>("chkRunMissedOnce"));
        // A spin box takes the focus in its text part.
        QCOMPARE(next(f.find<QWidget>("spnRandomDelay")->findChild<QWidget*>(QStringLiteral("qt_spinbox_lineedit"))),
                 f.find<QWidget>("chkRemoteTask"));
        QCOMPARE(next(f.find<QWidget>("cmdBroweNet")), f.find<QWidget>("chkEmailWhenLaunched"));
        // SetOnTop keeps the window where it is.
        const QRect before = f.window->geometry();
        clsUtils::SetOnTop(f.window.get(), true);
        QVERIFY(f.window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(f.window->geometry(), before);
        QVERIFY(f.window->isVisible());
        clsUtils::SetOnTop(f.window.get(), false);
        QVERIFY(!f.window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // The wait window shows the caller's caption and text, and closes again.
        showWaitWindow(QStringLiteral("Validating"), QStringLiteral("Please wait..."), true);
        QVERIFY(waitWindowVisible());
        QCOMPARE(waitWindow().windowTitle(), QStringLiteral("Validating"));
        QCOMPARE(waitWindow().lblMsg->text(), QStringLiteral("Please wait..."));
        closeWaitWindow();
        QVERIFY(!waitWindowVisible());
    }

    void helpPageIsInstalled()
    {
        // The build copies the page beside the program; the window opens it from there.
        const QString page = qEnvironmentVariable("SKEDO_BIN_DIR") + QStringLiteral("/help/index.html");
        QVERIFY2(QFile::exists(page), qPrintable(page));
        QFile file(page);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray html = file.readAll();
        for (const char* topic : {"Conditions/Options", "sktab.dat", "Month End", "holiday.inf"})
            QVERIFY2(html.contains(topic), topic);
    }
};

QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
