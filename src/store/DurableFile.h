// Whole-file writes that a crash can never leave half done: temporary file, disk sync, rename.
#pragma once

#include <QByteArray>
#include <QString>

namespace skedo {

// Writes content to path through a temporary file in the same folder, synced to disk and then
// renamed over path; the folder is synced too. At every moment path holds either its old or its
// new contents. A stale temporary name (a file, or a link, which is never followed) is removed
// first. Returns false (path untouched) when any step fails; failure then names the file and the
// system's reason.
bool writeFileDurably(const QString& path, const QByteArray& content, QString* failure = nullptr);

// Replaces to with a complete copy of from, the same way. False when from cannot be read.
bool copyFileDurably(const QString& from, const QString& to, QString* failure = nullptr);

// Reads the whole file into content; false (with failure naming the file and the reason) when it
// cannot be opened or read, is not a regular file (a link, a pipe, a device) or holds more than
// limit bytes.
bool readWholeFile(const QString& path, QByteArray& content, QString* failure = nullptr,
                   qint64 limit = 64 * 1024 * 1024);

// Writes all size bytes to fd, going on after an interrupted call; false when a write fails or
// makes no progress (a full disk).
bool writeAll(int fd, const char* data, qint64 size);

// Syncs the folder that holds path, so that a rename into it reaches the disk.
void syncFolderOf(const QString& path);

// "name: reason" for the last failed system call on the file at path.
QString systemFailure(const QString& path, int error);

} // namespace skedo
