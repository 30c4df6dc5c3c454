// Resolution of the data folder and the program folder.
#include "core/DataFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

namespace skedo {
namespace {

QString executableFolder()
{
    static const QString folder = [] {
        const QFileInfo exe(QStringLiteral("/proc/self/exe"));
        return QFileInfo(exe.symLinkTarget()).absolutePath();
    }();
    return folder;
}

bool isWritableFolder(const QString& folder)
{
    return !folder.isEmpty() && ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

} // namespace

QString dataFolder()
{
    const QString fromEnvironment = qEnvironmentVariable("SKEDO_DIR");
    if (!fromEnvironment.isEmpty()) {
        QDir().mkpath(fromEnvironment);
        return QDir(fromEnvironment).absolutePath();
    }
    if (isWritableFolder(executableFolder()))
        return executableFolder();
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    const QString folder = base + QStringLiteral("/skedo");
    QDir().mkpath(folder);
    return folder;
}

QString dataFilePath(const QString& name)
{
    return dataFolder() + QLatin1Char('/') + name;
}

QString programFolder()
{
    const QString fromEnvironment = qEnvironmentVariable("SKEDO_BIN_DIR");
    return fromEnvironment.isEmpty() ? executableFolder() : fromEnvironment;
}

QString companionProgramPath(const QString& name)
{
    return programFolder() + QLatin1Char('/') + name;
}

} // namespace skedo
