// What Skedo wrote is remembered by a digest in the settings, one per path.
#include "lifecycle/OwnedFile.h"

#include "core/Settings.h"
#include "store/DurableFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace skedo {
namespace {

QString digestKey(const QString& path)
{
    return QStringLiteral("Written/") +
           QString::fromLatin1(QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QByteArray digest(const QByteArray& content)
{
    return QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex();
}

bool mayReplace(const QString& path, const QByteArray& newContent, const AskToReplace& ask)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return true;
    QByteArray current;
    if (info.isFile() && !info.isSymLink() && readWholeFile(path, current) &&
        (current == newContent || digest(current) == settings::value(digestKey(path)).toByteArray()))
        return true;
    return ask && ask(path);
}

} // namespace

OwnedFileResult writeOwnedFile(const QString& path, const QByteArray& content, const AskToReplace& ask)
{
    if (!mayReplace(path, content, ask))
        return OwnedFileResult::Kept;
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !writeFileDurably(path, content))
        return OwnedFileResult::Failed;
    settings::setValue(digestKey(path), digest(content));
    return OwnedFileResult::Done;
}

OwnedFileResult removeOwnedFile(const QString& path, const AskToReplace& ask)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return OwnedFileResult::Done;
    if (!mayReplace(path, QByteArray(), ask))
        return OwnedFileResult::Kept;
    if (!QFile::remove(path))
        return OwnedFileResult::Failed;
    settings::open()->remove(digestKey(path));
    return OwnedFileResult::Done;
}

} // namespace skedo
