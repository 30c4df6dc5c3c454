// A main window over a task file written for the test, with a fixed clock and scripted boxes.
#pragma once

#include "ScriptedPrompt.h"
#include "TestFolder.h"
#include "core/AppState.h"
#include "core/Clock.h"
#include "core/WindowHooks.h"
#include "store/TaskFile.h"
#include "store/TaskTable.h"
#include "ui/EditorState.h"
#include "ui/MainWindow.h"
#include "ui/TaskEditor.h"
#include "ui/TaskGridModel.h"
#include "ui/TaskGridView.h"

#include <QApplication>
#include <QComboBox>
#include <QTabWidget>
#include <QtTest>
#include <memory>

namespace skedo::test {

// Today in every UI test: Tuesday 10 March 2026, 09:00.
inline QDateTime fixtureNow()
{
    return QDateTime(QDate(2026, 3, 10), QTime(9, 0));
}

// A task line: number, task, date, time, machine, status, frequency, then the named extras.
inline QByteArray row(int number, const QString& task, const QString& date, const QString& time, const QString& machine,
                      const QString& status, const QString& frequency, const QMap<int, QString>& extra = {})
{
    QStringList fields(kFieldCount);
    fields[Field::number] = QString::number(number);
    fields[Field::task] = task;
    fields[Field::startDate] = date;
    fields[Field::startTime] = time;
    fields[Field::runTaskOn] = machine;
    fields[Field::status] = status;
    fields[Field::frequency] = frequency;
    fields[Field::fileCheck] = QStringLiteral("0");
    fields[Field::argsCheck] = QStringLiteral("0");
    fields[Field::emailOnLaunch] = QStringLiteral("0");
    fields[Field::skipHolidays] = QStringLiteral("0");
    fields[Field::emailOnComplete] = QStringLiteral("0");
    fields[Field::priority] = QStringLiteral("n");
    for (auto it = extra.begin(); it != extra.end(); ++it)
        fields[it.key()] = it.value();
    return taskLine(fields);
}

// The settings line with a mail server, so that e-mail options can be ticked.
inline QByteArray settingsLine(const QString& mailServer = QStringLiteral("mail.example.com"))
{
    QStringList fields = {QStringLiteral("Number"),      QStringLiteral("Task"),
                          QStringLiteral("Start Date"),  QStringLiteral("Start Time"),
                          QStringLiteral("Run Task On"), QStringLiteral("Status"),
                          QStringLiteral("Frequency"),   mailServer};
    while (fields.size() < kFieldCount)
        fields << QString();
    fields[SettingsField::runAtLogon] = QStringLiteral("y");
    fields[SettingsField::warnOnExit] = QStringLiteral("y");
    return taskLine(fields);
}

struct UiFixture {
    TestFolder folder;
    std::unique_ptr<FixedClock> clock;
    std::unique_ptr<ScriptedPrompt> boxes;
    std::unique_ptr<frmMain> window;

    explicit UiFixture(const QByteArray& taskLines, const QByteArray& settings = settingsLine())
    {
        clock = std::make_unique<FixedClock>(fixtureNow());
        setClock(clock.get());
        boxes = std::make_unique<ScriptedPrompt>();
        editorState() = EditorState{};
        folder.write(QStringLiteral("sktab.dat"), settings + taskLines);
        window = std::make_unique<frmMain>();
        loadTaskFile();
        refreshTaskList();
        emit hooks().refillTaskChoosers();
        emit hooks().showSelectedTask();
        processFlags().formReady = true;
        window->show();
        // Focus follows only once the window is active, which takes a pass of the event loop.
        (void)QTest::qWaitForWindowActive(window.get(), 5000);
        SSTab()->setCurrentIndex(0);
    }
    ~UiFixture()
    {
        window.reset();
        setClock(nullptr);
    }

    template <typename W> W* find(const char* name) const
    {
        W* w = window->findChild<W*>(QString::fromLatin1(name));
        if (!w)
            qWarning("no widget named %s", name);
        return w;
    }
    QTabWidget* SSTab() const { return find<QTabWidget>("SSTab1"); }
    TaskEditor& editor() const { return *window->editor(); }
    QString field(int row, int f) const { return taskTable().at(row, f); }
    // The task lines of sktab.dat, split into fields.
    QList<QStringList> savedRows() const
    {
        QList<QStringList> rows;
        const QList<QByteArray> lines = folder.read(QStringLiteral("sktab.dat")).split('\n');
        for (const QByteArray& line : lines) {
            const QString text = QString::fromUtf8(line).trimmed();
            if (!text.isEmpty())
                rows << text.split(kFieldSeparator);
        }
        return rows;
    }
    // Opens the editor on task n the way a user does: select it in the grid and double click.
    void openTask(int n)
    {
        SSTab()->setCurrentIndex(0);
        window->grid()->selectRow(n - 1);
        editorState().currentTaskNumber = n;
        window->gridDoubleClicked();
    }
};

} // namespace skedo::test
