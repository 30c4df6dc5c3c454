// Reading and writing email.dat.
//
// The text is UTF-8 and scrambled byte by byte. Toggling a UTF-8 continuation byte can yield a CR
// or LF byte (0x8A, 0x8D), so the line is everything up to the file's final line end, not up to
// the first LF: a scrambled line always ends with a toggled digit, never with CR or LF.
#include "notify/Credentials.h"

#include "core/DataFolder.h"
#include "notify/Scramble.h"
#include "store/DurableFile.h"
#include "store/TaskTable.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

namespace skedo {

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
    QFile file(credentialsFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray line = file.readAll();
    while (!line.isEmpty() && (line.endsWith('\n') || line.endsWith('\r')))
        line.chop(1);
    if (line.isEmpty())
        return std::nullopt;
    // Only our own writer makes this file, and it always scrambles, whatever the first byte.
    const QString plain = QString::fromUtf8(unscrambleBytes(line));
    const qsizetype at = plain.indexOf(kFieldSeparator);
    if (at < 0)
        return std::nullopt;
    return EmailCredentials{plain.left(at), plain.mid(at + kFieldSeparator.size())};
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
