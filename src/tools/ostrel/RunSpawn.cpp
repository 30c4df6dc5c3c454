// Finding and checking a run's program, and starting it as the scheduler starts its local tasks.
#include "RunSpawn.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace ostrel {

QString resolveProgram(const QString& program)
{
    if (program.isEmpty())
        return QString();
    if (!program.contains(QLatin1Char('/'))) {
        const QString found = QStandardPaths::findExecutable(program);
        return found.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(found).absoluteFilePath());
    }
    return QDir::cleanPath(QFileInfo(program).absoluteFilePath());
}

bool programAllowed(const QStringList& patterns, const QString& path)
{
    for (const QString& pattern : patterns) {
        if (pattern.endsWith(QLatin1Char('/'))) {
            QString folder = QDir::cleanPath(pattern);
            if (!folder.endsWith(QLatin1Char('/'))) // "/" stays "/", every other folder loses its slash
                folder += QLatin1Char('/');
            if (path.startsWith(folder))
                return true;
        } else if (pattern.contains(QLatin1Char('*')) || pattern.contains(QLatin1Char('?'))) {
            const QRegularExpression glob(QRegularExpression::wildcardToRegularExpression(pattern));
            if (glob.match(path).hasMatch())
                return true;
        } else if (QDir::cleanPath(pattern) == path) {
            return true;
        }
    }
    return false;
}

skedo::Spawned spawnRun(const QString& path, const QStringList& argv, const QString& workingFolder)
{
    // The path is the one the allow-list was checked against: no second PATH search.
    return skedo::spawnInOwnGroup({path, argv, workingFolder, false, true});
}

} // namespace ostrel
