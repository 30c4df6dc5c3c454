// The View Log command.
#include "notify/ViewLog.h"

#include "core/Prompt.h"
#include "notify/ActivityLog.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

namespace skedo {
namespace {

// The user-visible texts of this file, found by lupdate under the "ViewLog" context.
struct ViewLogText {
    Q_DECLARE_TR_FUNCTIONS(ViewLog)
};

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
         ViewLogText::tr("Enable to locate %1. Please verify that this file exists then try again.").arg(path));
}

} // namespace skedo
