// Adding, deleting, disabling and enabling tasks: table moves, questions, hooks and the saved file.
#include "ScriptedPrompt.h"
#include "TestFolder.h"

#include "core/DateText.h"
#include "core/WindowHooks.h"
#include "store/TaskFile.h"
#include "store/TaskOperations.h"
#include "store/TaskTable.h"

#include <QTest>

using namespace skedo;
using namespace skedo::test;

namespace {

// Fills rows 1..count with distinct tasks and run-time state, as if loaded and running.
void fillTable(int count, const QString& frequency = QStringLiteral("Daily mon tue"))
{
    TaskTable& t = taskTable();
    t.rows[0] = *parseTaskFile(defaultSettingsLine())->begin();
    for (int r = 1; r <= count; ++r) {
        TaskRow& row = t.rows[static_cast<size_t>(r)];
        for (int f = 0; f < kFieldCount; ++f)
            row[static_cast<size_t>(f)] = QStringLiteral("r%1f%2").arg(r).arg(f);
        row[Field::number] = QString::number(r);
        row[Field::task] = QStringLiteral("/usr/bin/job%1").arg(r);
        row[Field::status] = statustext::active;
        row[Field::frequency] = frequency;
        TaskRuntime& state = t.state(r);
        state.processId = 1000 + r;
        state.remoteStartReply = QStringLiteral("s-!-key%1").arg(r);
        state.startedAt = QStringLiteral("1/25/2004 10:0%1:00 AM").arg(r);
        state.runNowRequested = r % 2 == 1;
        state.waitLogged = r % 2 == 0;
    }
    t.taskCount = count;
}

struct HookLog {
    int refills = 0;
    int mainTabs = 0;
    QList<int> shownRows;
    int wizards = 0;
    // Every signal in the order heard: the editor keeps or drops its state by this order.
    QStringList order;

    HookLog()
    {
        const auto heard = [this](const QString& what) { order << what; };
        QObject::connect(&hooks(), &WindowHooks::refillTaskChoosers, [this, heard] {
            ++refills;
            heard(QStringLiteral("refill"));
        });
        QObject::connect(&hooks(), &WindowHooks::showMainTab, [this, heard] {
            ++mainTabs;
            heard(QStringLiteral("main tab"));
        });
        QObject::connect(&hooks(), &WindowHooks::showTaskInEditor, [this, heard](int row) {
            shownRows.append(row);
            heard(QStringLiteral("show %1").arg(row));
        });
        QObject::connect(&hooks(), &WindowHooks::showNewTaskWizard, [this, heard] {
            ++wizards;
            heard(QStringLiteral("wizard"));
        });
        QObject::connect(&hooks(), &WindowHooks::newTaskAppended,
                         [heard](int row) { heard(QStringLiteral("appended %1").arg(row)); });
        QObject::connect(&hooks(), &WindowHooks::taskDeleting,
                         [heard](int row) { heard(QStringLiteral("deleting %1").arg(row)); });
    }
};

int savedTaskLines(const TestFolder& folder)
{
    const auto rows = parseTaskFile(folder.read(QStringLiteral("sktab.dat")));
    return rows ? int(rows->size()) - 1 : -1;
}

} // namespace

class TaskOperationsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { datetext::setLocale(QLocale(QStringLiteral("en_US"))); }

    void deleteMovesRowsAndRuntime()
    {
        TestFolder folder;
        HookLog log;
        fillTable(3);
        const TaskRow third = taskTable().rows[3];
        ScriptedPrompt prompt;
        prompt.answers = {PromptAnswer::Yes};
        deleteTask(2);

        QCOMPARE(prompt.shown.size(), 1);
        QCOMPARE(prompt.last().icon, PromptIcon::Question);
        QCOMPARE(prompt.last().buttons, PromptButtons::YesNo);
        QCOMPARE(prompt.last().caption, QStringLiteral("Delete Task Number 2?"));
        QCOMPARE(prompt.last().text, QStringLiteral("Are you sure you want to delete task number 2 (/usr/bin/job2)? ") +
                                         "If you wish to delete a different " +
                                         "task, place your mouse over the task you wish to delete on the task " +
                                         "grid and then press the delete key.");
        const TaskTable& t = taskTable();
        QCOMPARE(t.taskCount, 2);
        for (int f = 1; f < kFieldCount; ++f)
            QCOMPARE(t.at(2, f), third[static_cast<size_t>(f)]);
        QCOMPARE(t.at(2, Field::number), QStringLiteral("2"));
        QCOMPARE(t.at(1, Field::task), QStringLiteral("/usr/bin/job1"));
        QCOMPARE(t.runtime[2].processId, pid_t(1003));
        QCOMPARE(t.runtime[2].remoteStartReply, QStringLiteral("s-!-key3"));
        QCOMPARE(t.runtime[2].startedAt, QStringLiteral("1/25/2004 10:03:00 AM"));
        QVERIFY(t.runtime[2].runNowRequested);
        QVERIFY(!t.runtime[2].waitLogged);
        for (int f = 0; f < kFieldCount; ++f)
            QVERIFY(t.at(3, f).isEmpty());
        QCOMPARE(t.runtime[3].processId, pid_t(0));
        QVERIFY(t.runtime[3].startedAt.isEmpty() && !t.runtime[3].runNowRequested);
        // The editor drops its unsaved changes before the rows move, then shows the new last row.
        QCOMPARE(log.order, QStringList({"deleting 2", "refill", "show 2"}));
        QCOMPARE(log.refills, 1);
        QCOMPARE(log.shownRows, QList<int>{2});
        QCOMPARE(log.mainTabs, 0);
        QCOMPARE(savedTaskLines(folder), 2);
    }

    void deleteAnsweredNoChangesNothing()
    {
        TestFolder folder;
        HookLog log;
        fillTable(2);
        ScriptedPrompt prompt;
        prompt.answers = {PromptAnswer::No};
        deleteTask(1);
        QCOMPARE(taskTable().taskCount, 2);
        QCOMPARE(taskTable().at(1, Field::task), QStringLiteral("/usr/bin/job1"));
        QVERIFY(log.order.isEmpty()); // the editor keeps its unsaved changes
        QCOMPARE(log.refills, 0);
        QVERIFY(!folder.exists(QStringLiteral("sktab.dat")));
    }

    void deleteOnlyTaskShowsMainTab()
    {
        TestFolder folder;
        HookLog log;
        fillTable(1, QStringLiteral("Once 3"));
        ScriptedPrompt prompt;
        deleteTask(1); // a "Once" task goes without a question
        QCOMPARE(prompt.shown.size(), 0);
        QCOMPARE(taskTable().taskCount, 0);
        QCOMPARE(log.mainTabs, 1);
        QVERIFY(log.shownRows.isEmpty());
        QCOMPARE(folder.read(QStringLiteral("sktab.dat")), defaultSettingsLine());
    }

    void deleteOutsideTheListDoesNothing_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("number");
        QTest::newRow("empty table") << 0 << 1;
        QTest::newRow("beyond the last") << 2 << 3;
        QTest::newRow("zero") << 2 << 0;
    }

    void deleteOutsideTheListDoesNothing()
    {
        QFETCH(int, count);
        QFETCH(int, number);
        TestFolder folder;
        HookLog log;
        fillTable(count, QStringLiteral("Once 1"));
        ScriptedPrompt prompt;
        deleteTask(number);
        QCOMPARE(taskTable().taskCount, count);
        QCOMPARE(prompt.shown.size(), 0);
        QCOMPARE(log.refills, 0);
        QVERIFY(!folder.exists(QStringLiteral("sktab.dat")));
    }

    void disableAsksSavesAndConfirms()
    {
        TestFolder folder;
        fillTable(2);
        ScriptedPrompt prompt;
        prompt.answers = {PromptAnswer::No};
        disableTask(2);
        QCOMPARE(taskTable().at(2, Field::status), statustext::active);
        QVERIFY(!folder.exists(QStringLiteral("sktab.dat")));

        prompt.answers = {PromptAnswer::Yes};
        disableTask(2);
        QCOMPARE(taskTable().at(2, Field::status), statustext::inactive);
        QCOMPARE(prompt.shown.size(), 3);
        const QString question = QStringLiteral("Are you sure you want to disable task number 2 (/usr/bin/job2)? ") +
                                 "If you select yes, the task will not execute until you reactivate the " + "task.";
        for (int i : {0, 1}) {
            QCOMPARE(prompt.shown[i].caption, QStringLiteral("Disable Task?"));
            QCOMPARE(prompt.shown[i].icon, PromptIcon::Question);
            QCOMPARE(prompt.shown[i].buttons, PromptButtons::YesNo);
            QCOMPARE(prompt.shown[i].text, question);
        }
        QCOMPARE(prompt.last().caption, QStringLiteral("Disable Task?"));
        QCOMPARE(prompt.last().icon, PromptIcon::Information);
        QCOMPARE(prompt.last().buttons, PromptButtons::Ok);
        QCOMPARE(prompt.last().text, QStringLiteral("Task number 2 (/usr/bin/job2) has been set to inactive."));
        QCOMPARE((*parseTaskFile(folder.read(QStringLiteral("sktab.dat"))))[2][Field::status], statustext::inactive);
    }

    void enableSavesAndConfirmsWithoutAsking()
    {
        TestFolder folder;
        fillTable(2);
        taskTable().at(1, Field::status) = statustext::inactive;
        ScriptedPrompt prompt;
        enableTask(1);
        QCOMPARE(taskTable().at(1, Field::status), statustext::active);
        QCOMPARE(prompt.shown.size(), 1);
        QCOMPARE(prompt.last().caption, kProgramTitle);
        QCOMPARE(prompt.last().icon, PromptIcon::Information);
        QCOMPARE(prompt.last().text, QStringLiteral("Task number 1 (/usr/bin/job1) has been set to active."));
        QCOMPARE((*parseTaskFile(folder.read(QStringLiteral("sktab.dat"))))[1][Field::status], statustext::active);
    }

    void appendWritesTheRecord()
    {
        TestFolder folder;
        HookLog log;
        fillTable(1);
        ScriptedPrompt prompt;
        startNewTaskWizard();
        QCOMPARE(log.wizards, 1);
        QCOMPARE(log.order, QStringList{"wizard"}); // the wizard holds the editor from here

        NewTaskRecord& record = newTaskRecord();
        record.kind = QStringLiteral("task");
        record.task = QStringLiteral("/usr/bin/backup");
        record.priority = QStringLiteral("Low System Priority");
        record.description = QStringLiteral("nightly");
        record.startDate = QDate(2026, 3, 14);
        record.startTime = QTime(14, 5, 9);
        record.frequency = QStringLiteral("Weekly wed");
        record.argsCheck = 1;
        record.arguments = QStringLiteral("--full");
        record.emailOnComplete = 1;
        record.completeAddresses = QStringLiteral("a@example.org b@example.org");
        record.stopAfter = QStringLiteral("Hours 2");
        appendTask();

        const TaskTable& t = taskTable();
        QCOMPARE(t.taskCount, 2);
        QCOMPARE(t.at(2, Field::number), QStringLiteral("2"));
        QCOMPARE(t.at(2, Field::status), statustext::active);
        QCOMPARE(t.at(2, Field::priority), QStringLiteral("l"));
        QCOMPARE(t.at(2, Field::argsCheck), QStringLiteral("1"));
        QCOMPARE(t.at(2, Field::fileCheck), QStringLiteral("0"));
        QCOMPARE(t.at(2, Field::emailOnComplete), QStringLiteral("1"));
        QCOMPARE(t.at(2, Field::stopAfter), QStringLiteral("Hours 2"));
        QCOMPARE(t.at(2, Field::reserved14), QString());
        // The save's refresh leaves the canonical forms of the default conversions.
        QCOMPARE(t.at(2, Field::startDate), QStringLiteral("3/14/2026"));
        QCOMPARE(t.at(2, Field::startTime), QStringLiteral("02:05 PM"));
        // The choosers refill while the wizard still holds the editor; the hold ends before the
        // editor shows the new row.
        QCOMPARE(log.order, QStringList({"wizard", "refill", "appended 2", "show 2"}));
        QCOMPARE(log.refills, 1);
        QCOMPARE(log.shownRows, QList<int>{2});
        QCOMPARE(savedTaskLines(folder), 2);
    }

    void priorityLetters_data()
    {
        QTest::addColumn<QString>("priority");
        QTest::addColumn<QString>("letter");
        QTest::newRow("high") << "High System Priority"
                              << "h";
        QTest::newRow("normal") << "Normal System Priority"
                                << "n";
        QTest::newRow("empty") << ""
                               << "n";
    }

    void priorityLetters()
    {
        QFETCH(QString, priority);
        QFETCH(QString, letter);
        TestFolder folder;
        resetNewTaskRecord();
        newTaskRecord().task = QStringLiteral("/bin/true");
        newTaskRecord().priority = priority;
        appendTask();
        QCOMPARE(taskTable().at(1, Field::priority), letter);
        QCOMPARE(taskTable().at(1, Field::startDate), QString()); // no date chosen stays empty
    }

    void resetEmptiesTheRecord()
    {
        NewTaskRecord& record = newTaskRecord();
        record.task = QStringLiteral("x");
        record.startDate = QDate(2026, 1, 1);
        record.skipHolidays = 1;
        resetNewTaskRecord();
        QVERIFY(record.task.isEmpty() && record.startDate.isNull() && record.skipHolidays == 0);
    }

    void fiveHundredthAddedFiveHundredFirstRefused()
    {
        TestFolder folder;
        HookLog log;
        fillTable(499);
        ScriptedPrompt prompt;
        startNewTaskWizard();
        QCOMPARE(log.wizards, 1);
        newTaskRecord().task = QStringLiteral("/bin/true");
        appendTask();
        QCOMPARE(taskTable().taskCount, 500);
        QCOMPARE(savedTaskLines(folder), 500);

        startNewTaskWizard();
        QCOMPARE(log.wizards, 1);
        QCOMPARE(prompt.shown.size(), 1);
        QCOMPARE(prompt.last().icon, PromptIcon::Exclamation);
        QCOMPARE(prompt.last().caption, kProgramTitle);
        QCOMPARE(prompt.last().text, QStringLiteral("Unable to add task! Skedo can schedule a maximum of ") + "500" +
                                         " tasks. To add an additional task, you can delete " +
                                         "one or more existing tasks that are less critical.");
        appendTask(); // a direct call is refused as well: the table ends at row 500
        QCOMPARE(taskTable().taskCount, 500);
    }

    // A new task whose text holds "-!-" is refused by the operation itself, whatever path (the
    // wizard, a command line) asked for it: a message naming the field, and the table unchanged.
    void separatorInANewTaskIsRefused_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("name");
        QTest::newRow("description") << int(Field::description) << "Task Description or Comments";
        QTest::newRow("arguments") << int(Field::arguments) << "Command Line Arguments";
        QTest::newRow("launch addresses") << int(Field::launchAddresses) << "Launch email addresses";
    }
    void separatorInANewTaskIsRefused()
    {
        QFETCH(int, field);
        QFETCH(QString, name);
        TestFolder folder;
        ScriptedPrompt prompt;
        resetNewTaskRecord();
        NewTaskRecord& record = newTaskRecord();
        record.task = QStringLiteral("/usr/bin/backup");
        const QString typed = QStringLiteral("backup -!- nightly");
        if (field == Field::description)
            record.description = typed;
        else if (field == Field::arguments)
            record.arguments = typed;
        else
            record.launchAddresses = typed;
        QVERIFY(refuseSeparatorInNewTask());
        appendTask();
        QCOMPARE(taskTable().taskCount, 0);
        QVERIFY(!folder.exists(QStringLiteral("sktab.dat")));
        QCOMPARE(prompt.shown.size(), 2);
        QCOMPARE(prompt.last().icon, PromptIcon::Exclamation);
        QCOMPARE(prompt.last().text, "The task cannot be saved: the \"" + name +
                                         "\" field cannot contain \"-!-\". "
                                         "Please change the \"" +
                                         name + "\" field and then try again.");
        record.description = record.arguments = record.launchAddresses = QStringLiteral("backup - ! - nightly");
        QVERIFY(!refuseSeparatorInNewTask());
        appendTask();
        QCOMPARE(taskTable().taskCount, 1);
    }
};

QTEST_GUILESS_MAIN(TaskOperationsTest)
#include "test_taskoperations.moc"
