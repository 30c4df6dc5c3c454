// Resolution of the data folder, the companion programs and the help pages, in a build tree and an install.
#include "core/DataFolder.h"

#include <QDir>
#include <QFileInfo>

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

// The prefix of an installed copy: bin/ holds the executable, so its parent holds libexec/ and share/.
QString installPrefix()
{
    return QFileInfo(executableFolder() + QStringLiteral("/..")).canonicalFilePath();
}

QString xdgDataFolder()
{
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/skedo");
}

QString resolveDataFolder(const QString& fromEnvironment)
{
    if (!fromEnvironment.isEmpty())
        return QDir(fromEnvironment).absolutePath();
    // A folder that already holds a task file beside the program is a portable copy; a build tree
    // or an install is not a data folder.
    if (QFileInfo::exists(executableFolder() + QStringLiteral("/sktab.dat")))
        return executableFolder();
    return xdgDataFolder();
}

bool& createdByThisRun();

} // namespace

QString dataFolder()
{
    // Every file name goes through here, so the folder is worked out and created once; a changed
    // $SKEDO_DIR (tests switch folders) is a new resolution.
    static QString resolvedFor;
    static QString folder;
    const QString fromEnvironment = qEnvironmentVariable("SKEDO_DIR");
    if (folder.isEmpty() || fromEnvironment != resolvedFor) {
        resolvedFor = fromEnvironment;
        folder = resolveDataFolder(fromEnvironment);
        createdByThisRun() = !QFileInfo::exists(folder) && QDir().mkpath(folder);
    }
    return folder;
}

QString dataFolderWithoutCreating()
{
    return resolveDataFolder(qEnvironmentVariable("SKEDO_DIR"));
}

namespace {
bool& createdByThisRun()
{
    static bool created = false;
    return created;
}
} // namespace

bool dataFolderIsNew()
{
    dataFolder();
    return createdByThisRun();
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
    const QString beside = programFolder() + QLatin1Char('/') + name;
    if (QFileInfo::exists(beside) || !qEnvironmentVariableIsEmpty("SKEDO_BIN_DIR"))
        return beside;
    const QString installed = installPrefix() + QStringLiteral("/libexec/skedo/") + name;
    return QFileInfo::exists(installed) ? installed : beside;
}

QString helpPagePath()
{
    const QString beside = programFolder() + QStringLiteral("/help/index.html");
    if (QFileInfo::exists(beside))
        return beside;
    const QString installed = installPrefix() + QStringLiteral("/share/doc/skedo/help/index.html");
    return QFileInfo::exists(installed) ? installed : beside;
}

} // namespace skedo
