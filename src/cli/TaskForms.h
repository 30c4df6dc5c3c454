// The forms a task row takes on a terminal: one line of a list, a block of labelled lines, JSON.
#pragma once

#include "store/TaskTable.h"

#include <QJsonObject>
#include <QString>

namespace skedo::cli {

// "number<TAB>status<TAB>frequency<TAB>start<TAB>task", the columns a script splits on.
QString listLine(const TaskRow& row);
// "Label: value" lines of every field a user sets.
QString detailLines(const TaskRow& row);
QJsonObject taskObject(const TaskRow& row);

} // namespace skedo::cli
