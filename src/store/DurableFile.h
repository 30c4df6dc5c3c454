// Whole-file writes that a crash can never leave half done: temporary file, disk sync, rename.
#pragma once

#include <QByteArray>
#include <QString>

namespace skedo {

// Writes content to path through a temporary file in the same folder, synced to disk and then
// renamed over path; the folder is synced too. At every moment path holds either its old or its
// new contents. Returns false (path untouched) when any step fails.
bool writeFileDurably(const QString& path, const QByteArray& content);

// Replaces to with a complete copy of from, the same way. False when from cannot be read.
bool copyFileDurably(const QString& from, const QString& to);

// Reads the whole file into content; false when it cannot be opened or read.
bool readWholeFile(const QString& path, QByteArray& content);

} // namespace skedo
