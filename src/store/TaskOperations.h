// Operations that add, delete, disable and enable whole tasks.
#pragma once

#include "store/TaskPolicies.h"

#include <QDate>
#include <QString>
#include <QTime>

namespace skedo {

// The values of a task being created by the wizard, consumed by appendTask.
struct NewTaskRecord {
    QString kind; // "reminder" or "task"
    QString task;
    QString runTaskOn;
    QString priority; // "High System Priority", "Normal System Priority", "Low System Priority"
    QString description;
    QDate startDate;
    QTime startTime;
    QString frequency;
    quint8 fileCheck = 0;
    QString requiredFiles;
    quint8 argsCheck = 0;
    QString arguments;
    quint8 emailOnLaunch = 0;
    QString launchMessage;
    QString launchAddresses;
    quint8 skipHolidays = 0;
    QString stopAfter;
    quint8 emailOnComplete = 0;
    QString completeMessage;
    QString completeAddresses;
    TaskPolicies policies;
};

NewTaskRecord& newTaskRecord();

void startNewTaskWizard();
void resetNewTaskRecord();
// Shows the refusal and returns true when a text of the new-task record holds "-!-", which the task
// file cannot carry; appendTask refuses such a record too.
bool refuseSeparatorInNewTask();
void appendTask();
void deleteTask(int taskNumber);
void disableTask(int row);
void enableTask(int row);

} // namespace skedo
