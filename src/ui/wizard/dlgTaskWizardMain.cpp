// Page 1 of the New Task wizard; a reminder needs the skremind companion program.
#include "ui/wizard/dlgTaskWizardMain.h"

#include "core/DataFolder.h"
#include "core/Prompt.h"
#include "store/TaskOperations.h"
#include "ui/AppIcon.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace skedo {

dlgTaskWizardMain::dlgTaskWizardMain(QWidget* parent)
    : WizardPage("dlgTaskWizardMain", tr("Task Wizard"), false, parent)
{
    imgNewTaskWizard = new QLabel;
    imgNewTaskWizard->setObjectName(QStringLiteral("imgNewTaskWizard"));
    imgNewTaskWizard->setPixmap(applicationIcon().pixmap(64, 64));
    imgNewTaskWizard->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    lblNewTaskWizard = new QLabel(
        tr("Welcome to the new task wizard. This wizard will walk you through the process of adding a new task to "
           "Skedo. Please select the type of task you would like to schedule."));
    lblNewTaskWizard->setObjectName(QStringLiteral("lblNewTaskWizard"));
    lblNewTaskWizard->setWordWrap(true);

    optNewTaskReminder = new QRadioButton(tr("Automated Reminder Message"));
    optNewTaskReminder->setObjectName(QStringLiteral("optNewTaskReminder"));
    optNewTaskProgram = new QRadioButton(tr("Program (e.g. a program or a shell script)"));
    optNewTaskProgram->setObjectName(QStringLiteral("optNewTaskProgram"));
    auto* kinds = new QGroupBox;
    kinds->setObjectName(QStringLiteral("frmTaskKind"));
    kinds->setAccessibleName(tr("Type of task"));
    auto* kindBox = new QVBoxLayout(kinds);
    kindBox->addWidget(optNewTaskProgram);
    kindBox->addWidget(optNewTaskReminder);

    auto* text = new QVBoxLayout;
    text->addWidget(lblNewTaskWizard);
    text->addSpacing(16);
    text->addWidget(kinds);
    text->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addWidget(imgNewTaskWizard);
    columns->addSpacing(12);
    columns->addLayout(text, 1);
    body()->addLayout(columns);

    setTabOrder(optNewTaskProgram, optNewTaskReminder);
    setTabOrder(optNewTaskReminder, cmdNext);
    setTabOrder(cmdNext, cmdCancel);
}

void dlgTaskWizardMain::openPage()
{
    optNewTaskProgram->setChecked(true);
    optNewTaskProgram->setFocus();
    setPageReady();
}

void dlgTaskWizardMain::nextClicked()
{
    NewTaskRecord& record = newTaskRecord();
    if (optNewTaskReminder->isChecked()) {
        const QString companion = companionProgramPath(QStringLiteral("skremind"));
        if (!QFileInfo(companion).isFile()) {
            tell(PromptIcon::Exclamation, kProgramTitle,
                 tr("Unable to locate ") + companion +
                     tr(". This program is required is order to schedule an automated reminder message. To correct "
                        "this problem, please re-install Skedo."));
            return;
        }
        record.kind = QStringLiteral("reminder");
    } else {
        record.kind = QStringLiteral("task");
    }
    moveOn(Outcome::Next);
}

} // namespace skedo
