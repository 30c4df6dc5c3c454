// Small text rules of the editor: the chooser entries, the running states.
#pragma once

#include <QString>

namespace skedo::editortext {

// The task number of a chooser entry: its text up to the first space, trimmed, read as a number.
int taskNumberOf(const QString& entry);
// A chooser entry: number, one blank, the task text.
QString chooserEntry(int number, const QString& task);
// The text after the first space of a chooser entry (empty when it holds none).
QString taskOfEntry(const QString& entry);

} // namespace skedo::editortext
