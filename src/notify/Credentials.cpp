// Reading and writing email.dat.
//
// The text is UTF-8 and scrambled byte by byte. Toggling a UTF-8 continuation byte can yield a CR
// or LF byte (0x8A, 0x8D), so the line is everything up to the file's final line end, not up to
// the first LF: a scrambled line always ends with a toggled digit, never with CR or LF.
#include "notify/Credentials.h"

#include "core/DataFolder.h"
#include "core/EventReport.h"
#include "core/TextEncoding.h"
#include "notify/Scramble.h"
#include "store/DurableFile.h"
#include "store/KeptFile.h"
#include "store/RegularFile.h"
#include "store/TaskTable.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

namespace skedo {

namespace {

// A user id and a password fit in far less.
constexpr qint64 kMaxCredentialsBytes = 64 * 1024;

// A file an older single-byte program wrote: kept as it was, then written again as UTF-8.
void rewriteSingleByteCredentials(const EmailCredentials& credentials)
{
    QString failure;
    const QString kept = keepFileAside(credentialsFilePath(), QStringLiteral("windows-1252"), failure);
    if (kept.isEmpty()) {
        logEvent(QStringLiteral("- email.dat is not UTF-8 text; it was read as Windows-1252 but is left as it is, "
                                "since the original could not be kept (%1).")
                     .arg(failure));
        return;
    }
    const bool saved = writeCredentials(credentials.userId, credentials.password);
    logEvent(saved ? QStringLiteral("- email.dat is not UTF-8 text; it was read as Windows-1252, kept as %1, and is "
                                    "saved as UTF-8.")
                         .arg(kept)
                   : QStringLiteral("- email.dat is not UTF-8 text; it was read as Windows-1252 and kept as %1, but "
                                    "could not be saved as UTF-8.")
                         .arg(kept));
}

} // namespace

QString credentialsFilePath()
{
    return dataFilePath(QStringLiteral("email.dat"));
}

bool credentialsFileExists()
{
    return QFileInfo::exists(credentialsFilePath());
}

std::optional<EmailCredentials> readCredentials()
{
    const QString path = credentialsFilePath();
    // One short line: a pipe, a device or a link in its place is refused, never waited on.
    const DataFileRead read = readDataFile(path, kMaxCredentialsBytes);
    if (read.outcome == DataFileOutcome::NotRegular || read.outcome == DataFileOutcome::TooLarge)
        logEvent(QStringLiteral("- %1; the e-mail user and password are not read from it.").arg(read.reason));
    if (read.outcome != DataFileOutcome::Read)
        return std::nullopt;
    QByteArray line = read.content;
    while (!line.isEmpty() && (line.endsWith('\n') || line.endsWith('\r')))
        line.chop(1);
    if (line.isEmpty())
        return std::nullopt;
    // Only our own writer makes this file, and it always scrambles, whatever the first byte.
    bool windows1252 = false;
    const QString plain = decodeDataText(unscrambleBytes(line), windows1252);
    const qsizetype at = plain.indexOf(kFieldSeparator);
    if (at < 0)
        return std::nullopt;
    EmailCredentials credentials{plain.left(at), plain.mid(at + kFieldSeparator.size())};
    if (windows1252)
        rewriteSingleByteCredentials(credentials);
    return credentials;
}

bool writeCredentials(const QString& userId, const QString& password)
{
    const QString path = credentialsFilePath();
    // QTemporaryFile creates its file readable by the owner only; renaming it keeps that mode and
    // never leaves a half-written email.dat behind.
    QTemporaryFile file(path + QStringLiteral(".XXXXXX"));
    if (!file.open())
        return false;
    const QByteArray line = scrambleBytes((userId + kFieldSeparator + password).toUtf8()) + "\r\n";
    if (file.write(line) != line.size() || !file.flush() || ::fsync(file.handle()) != 0)
        return false;
    file.close();
    if (std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return false;
    file.setAutoRemove(false);
    syncFolderOf(path);
    return true;
}

bool removeCredentials()
{
    if (!credentialsFileExists())
        return true;
    return QFile::remove(credentialsFilePath());
}

} // namespace skedo
