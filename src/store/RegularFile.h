// Reading a data file that must be a plain regular file: never through a link, never blocking on a
// pipe, never more bytes than a bound, whatever the file system says its size is.
#pragma once

#include <QByteArray>
#include <QString>

namespace skedo {

// No data file of the program comes near this: the largest task file is 501 rows of long fields.
inline constexpr qint64 kMaxDataFileBytes = 64 * 1024 * 1024;

enum class DataFileOutcome {
    Read,       // content holds the whole file
    Missing,    // nothing has the name
    NotRegular, // a link, a named pipe, a device, a folder or a socket has the name; nothing was read
    TooLarge,   // more than the bound; content is empty
    Unreadable, // a regular file that could not be opened or read (reason says why)
};

struct DataFileRead {
    DataFileOutcome outcome = DataFileOutcome::Missing;
    QByteArray content;
    QString reason; // "name: why" for every outcome but Read
};

// Reads the file at path when it is a regular file of at most limit bytes. The name is looked at
// without following a link, then opened with O_NOFOLLOW | O_NONBLOCK and checked again on the open
// descriptor, so a name swapped in between is refused as well.
DataFileRead readDataFile(const QString& path, qint64 limit);

// True when anything at all has the name, a dangling link included.
bool nameExists(const QString& path);

// What has the name when it is not a regular file: "a symbolic link", "a named pipe", "a device",
// "a folder", "a socket"; empty for a regular file or nothing.
QString nonRegularKind(const QString& path);

// The log's sentence for such a name: "holiday.inf is a named pipe, not a regular file".
QString notRegularSentence(const QString& path);

} // namespace skedo
