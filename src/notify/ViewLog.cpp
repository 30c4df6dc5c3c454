// The View Log command.
#include "notify/ViewLog.h"

#include "core/Prompt.h"
#include "notify/ActivityLog.h"

#include <QFileInfo>
#include <QProcess>
#include <QStringList>

namespace skedo {
namespace {

FileOpener& opener()
{
    static FileOpener installed = [](const QString& path) {
        return QProcess::startDetached(QStringLiteral("xdg-open"), {path});
    };
    return installed;
}

} // namespace

void setFileOpener(FileOpener installed)
{
    opener() = std::move(installed);
}

void viewLogCommand()
{
    const QString path = logFilePath();
    if (QFileInfo(path).isFile()) {
        if (opener())
            opener()(path); // a viewer that does not start is passed over
        return;
    }
    tell(PromptIcon::Exclamation, kProgramTitle,
         QStringLiteral("Enable to locate ") + path + QStringLiteral(". Please verify that this file exists ") +
             QStringLiteral("then try again."));
}

} // namespace skedo
