// The editor's accessible names and label buddies, by control name, in the words of the visible labels.
#include "ui/EditorAccessibility.h"

#include <QCoreApplication>
#include <QLabel>
#include <QWidget>

namespace skedo {

void nameEditorControls(QWidget* root)
{
    struct Name {
        const char* control;
        const char* text;
    };
    static const Name names[] = {
        {"cboTaskNum", QT_TRANSLATE_NOOP("EditorAccessibility", "Scheduled Task")},
        {"cboTaskNumTab2", QT_TRANSLATE_NOOP("EditorAccessibility", "Scheduled Task")},
        {"startDTP", QT_TRANSLATE_NOOP("EditorAccessibility", "Next Start Date")},
        {"startTimeDTP", QT_TRANSLATE_NOOP("EditorAccessibility", "Next Start Time")},
        {"dayOfMonthCBO", QT_TRANSLATE_NOOP("EditorAccessibility", "Day of Month")},
        {"hourCBO", QT_TRANSLATE_NOOP("EditorAccessibility", "Every how many hours")},
        {"minuteCBO", QT_TRANSLATE_NOOP("EditorAccessibility", "Every how many minutes")},
        {"taskDescTXT", QT_TRANSLATE_NOOP("EditorAccessibility", "Task Description or Comments")},
        {"cboPriority", QT_TRANSLATE_NOOP("EditorAccessibility", "Task Priority")},
        {"fileexistTXT", QT_TRANSLATE_NOOP("EditorAccessibility", "Files that must exist")},
        {"taskcmdlineTXT", QT_TRANSLATE_NOOP("EditorAccessibility", "Command Line Arguments")},
        {"cboStopTaskHours", QT_TRANSLATE_NOOP("EditorAccessibility", "Stop after how many hours")},
        {"cboStopTaskMinutes", QT_TRANSLATE_NOOP("EditorAccessibility", "Stop after how many minutes")},
        {"chkRemoteTask", QT_TRANSLATE_NOOP("EditorAccessibility", "Execute task on remote machine")},
        {"txtRemoteHost", QT_TRANSLATE_NOOP("EditorAccessibility", "Computer Name of Remote Machine")},
        {"emailTXT", QT_TRANSLATE_NOOP("EditorAccessibility", "Launch email message")},
        {"toemailTXT", QT_TRANSLATE_NOOP("EditorAccessibility", "Launch email addresses")},
        {"txtTaskCompleteEmailMsg", QT_TRANSLATE_NOOP("EditorAccessibility", "Completion email message")},
        {"txtTaskCompleteEmailAdd", QT_TRANSLATE_NOOP("EditorAccessibility", "Completion email addresses")},
    };
    for (const Name& n : names)
        if (auto* w = root->findChild<QWidget*>(QLatin1String(n.control)))
            w->setAccessibleName(QCoreApplication::translate("EditorAccessibility", n.text));

    // Screen readers on Linux say a drop-down list's choice as its name and take what it is from
    // the label that points at it.
    static const std::pair<const char*, const char*> buddies[] = {
        {"lblTask", "cboTaskNum"},         {"lblTaskTab2", "cboTaskNumTab2"},    {"lblDayOfMonth", "dayOfMonthCBO"},
        {"lblHours", "hourCBO"},           {"lblMinutes", "minuteCBO"},          {"lblPriority", "cboPriority"},
        {"lblNextStartDate", "startDTP"},  {"lblNextStartTime", "startTimeDTP"}, {"lblTaskDesc", "taskDescTXT"},
        {"lblRemoteAdd", "txtRemoteHost"},
    };
    for (const auto& [labelName, controlName] : buddies) {
        auto* label = root->findChild<QLabel*>(QLatin1String(labelName));
        auto* control = root->findChild<QWidget*>(QLatin1String(controlName));
        if (label && control)
            label->setBuddy(control);
    }
}

} // namespace skedo
