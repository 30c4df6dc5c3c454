// The per-test data folder.
#include "TestFolder.h"

#include "core/AppState.h"
#include "core/Clock.h"
#include "core/Settings.h"
#include "core/WindowHooks.h"
#include "engine/RunHistory.h"
#include "notify/ActivityLog.h"
#include "store/TaskTable.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

namespace skedo::test {

TestFolder::TestFolder()
{
    qputenv("SKEDO_DIR", QFile::encodeName(dir_.path()));
    taskTable().clear();
    hooks().disconnect();
    processFlags() = ProcessFlags{};
    resetPane();
    resetRunHistory();
}

TestFolder::~TestFolder()
{
    // The run history writes in the background: done before the folder goes, and nothing of this
    // folder's runs carried into the next.
    resetRunHistory();
    setClock(nullptr);
    hooks().disconnect();
    qunsetenv("SKEDO_DIR");
}

void TestFolder::write(const QString& name, const QByteArray& content) const
{
    QFile f(file(name));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(content);
}

QByteArray TestFolder::read(const QString& name) const
{
    QFile f(file(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool TestFolder::exists(const QString& name) const
{
    return QFile::exists(file(name));
}

void isolateSettings()
{
    static QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QStandardPaths::setTestModeEnabled(true);
    // Test mode alone points every test program at one shared ~/.qttest folder; tests run in parallel.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config.path());
    // The machine browser offers the Host entries of the user's own ssh configuration otherwise.
    settings::setValue(settings::kSshConfigFile, config.filePath(QStringLiteral("no-ssh-config")));
}

QByteArray taskLine(const QStringList& fields)
{
    QStringList all = fields;
    while (all.size() < kFieldCount)
        all.append(QString());
    return all.join(kFieldSeparator).toUtf8() + "\r\n";
}

QByteArray defaultSettingsLine()
{
    QByteArray line = "Number-!-Task-!-Start Date-!-Start Time-!-Run Task On-!-Status-!-Frequency-!-";
    line += "-!--!--!-y-!-y-!-";
    for (int i = 12; i <= 25; ++i)
        line += "-!-";
    return line + "\r\n";
}

} // namespace skedo::test
