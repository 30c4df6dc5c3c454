// Small text rules of the editor: the chooser entries, the address and path rules.
#pragma once

#include <QString>

namespace skedo::editortext {

// The task number of a chooser entry: its text up to the first space, trimmed, read as a number.
int taskNumberOf(const QString& entry);
// A chooser entry: number, one blank, the task text.
QString chooserEntry(int number, const QString& task);
// The text after the first space of a chooser entry (empty when it holds none).
QString taskOfEntry(const QString& entry);

// The e-mail and file-condition rules that the editor and the wizard share.
// No "@", or a ";" after the first character.
bool badAddressSyntax(const QString& addresses);
// Some name of the list is a full path: it begins with a slash.
bool holdsFullPath(const QString& files);
// The address syntax message up to its ending ("task is started." and the like).
QString addressSyntaxText();

} // namespace skedo::editortext
