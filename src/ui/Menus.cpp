// The main window's menu bar, toolbar and the grid's right-click menu, with their commands.
#include "ui/MainWindow.h"

#include "core/AppState.h"
#include "core/DataFolder.h"
#include "core/Prompt.h"
#include "engine/Monitor.h"
#include "engine/RunHistory.h"
#include "notify/TestEmail.h"
#include "notify/ViewLog.h"
#include "store/TaskLabels.h"
#include "store/TaskOperations.h"
#include "store/TaskTable.h"
#include "ui/AppIcon.h"
#include "ui/DocumentViewer.h"
#include "ui/EditorText.h"
#include "ui/TaskEditor.h"
#include "ui/TaskGridModel.h"
#include "ui/TaskGridView.h"
#include "ui/frmEmailSettings.h"
#include "ui/frmShowDetails.h"
#include "ui/holidayFRM.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>

namespace skedo {

QAction* frmMain::addItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut)
{
    QAction* item = menu->addAction(caption);
    item->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty())
        item->setShortcut(shortcut);
    actions_.insert(item->objectName(), item);
    return item;
}

void frmMain::addSeparator(QMenu* menu, const char* name)
{
    QAction* line = menu->addSeparator();
    line->setObjectName(QString::fromLatin1(name));
    actions_.insert(line->objectName(), line);
}

QAction* frmMain::action(const QString& name) const
{
    return actions_.value(name, nullptr);
}

void frmMain::buildMenus()
{
    QMenuBar* bar = menuBar();
    const auto menu = [bar](const char* name, const QString& caption) {
        QMenu* m = bar->addMenu(caption);
        m->setObjectName(QString::fromLatin1(name));
        return m;
    };
    QMenu* fileMNU = menu("fileMNU", tr("&File"));
    connect(addItem(fileMNU, "addTaskMNU", tr("&New Task"), QKeySequence(Qt::CTRL | Qt::Key_N)), &QAction::triggered,
            this, &frmMain::newTaskCommand);
    connect(addItem(fileMNU, "saveSettMNU", tr("&Save Task Settings"), QKeySequence(Qt::CTRL | Qt::Key_S)),
            &QAction::triggered, this, [this] { editor_->saveFromMenu(); });
    addSeparator(fileMNU, "mnuSep5");
    // The service menus start as a copy without a service shows them; step F of start-up and the
    // service commands change them through lifecycleSignals().
    addItem(fileMNU, "mnuExit", tr("Exit Skedo"), QKeySequence(Qt::CTRL | Qt::Key_Q));

    QMenu* viewMNU = menu("viewMNU", tr("&View"));
    connect(addItem(viewMNU, "viewLogMNU", tr("&Log File")), &QAction::triggered, this, [] { viewLogCommand(); });
    connect(addItem(viewMNU, "viewHolidayMNU", tr("&View Holiday File"), QKeySequence(Qt::CTRL | Qt::Key_H)),
            &QAction::triggered, this, [this] { openHolidayEditor(this); });

    QMenu* editMNU = menu("editMNU", tr("&Edit"));
    connect(addItem(editMNU, "editTaskMNU", tr("&Edit Task")), &QAction::triggered, this, &frmMain::editTaskCommand);
    connect(addItem(editMNU, "deleteTaskMNU", tr("&Delete Task")), &QAction::triggered, this,
            &frmMain::deleteCurrentTask);
    connect(addItem(editMNU, "editHolidayMNU", tr("E&dit Holiday File")), &QAction::triggered, this,
            [this] { openHolidayEditor(this); });

    QMenu* optMNU = menu("optMNU", tr("&Options"));
    connect(addItem(optMNU, "emailServerMNU", tr("&Email Server Settings")), &QAction::triggered, this,
            [this] { showEmailSettings(this); });
    connect(addItem(optMNU, "sendTestEmailMNU", tr("&Send Test Email")), &QAction::triggered, this,
            [] { sendTestEmail(); });
    addSeparator(optMNU, "line1MNU");
    addItem(optMNU, "runOnStartMNU", tr("Launch Skedo When Computer Starts"))->setCheckable(true);
    addItem(optMNU, "mnuWarnOnExit", tr("Display Warning Message On Exit"))->setCheckable(true);
    QAction* notifyOnFailure = addItem(optMNU, "mnuNotifyOnFailure", tr("Notify On The Desktop When A Task Fails"));
    notifyOnFailure->setCheckable(true);
    // A toggle of the stored choice, whatever the mark showed when the item was triggered.
    connect(notifyOnFailure, &QAction::triggered, this, [notifyOnFailure] {
        setFailureNoticesEnabled(!failureNoticesEnabled());
        notifyOnFailure->setChecked(failureNoticesEnabled());
    });
    connect(optMNU, &QMenu::aboutToShow, this,
            [notifyOnFailure] { notifyOnFailure->setChecked(failureNoticesEnabled()); });
    addSeparator(optMNU, "line2MNU");
    QMenu* advanced = optMNU->addMenu(tr("Advanced"));
    advanced->setObjectName(QStringLiteral("mnuAdvanced"));
    addItem(advanced, "mnuNtSvc", tr("Install Skedo as a user service"));
    addItem(advanced, "mnuUnNTSvc", tr("Uninstall Skedo user service"))->setEnabled(false);
    connect(optMNU, &QMenu::aboutToShow, this, &frmMain::showOptionMarks);

    QMenu* sortMNU = menu("sortMNU", tr("&Sort By"));
    connect(addItem(sortMNU, "sortByStartDateMNU", tr("Start Date")), &QAction::triggered, this,
            [this] { sortTasks(QStringLiteral("date")); });
    connect(addItem(sortMNU, "sortByStartTimeMNU", tr("Start Time")), &QAction::triggered, this,
            [this] { sortTasks(QStringLiteral("time")); });
    connect(addItem(sortMNU, "sortByStartComputer", tr("Machine Name")), &QAction::triggered, this,
            [this] { sortTasks(QStringLiteral("computer")); });

    QMenu* hlpMNU = menu("hlpMNU", tr("&Help"));
    connect(addItem(hlpMNU, "helpSkedoMNU", tr("Help on Skedo"), QKeySequence(Qt::Key_F1)), &QAction::triggered, this,
            &frmMain::helpCommand);
    connect(addItem(hlpMNU, "aboutMNU", tr("&About Skedo")), &QAction::triggered, this, &frmMain::aboutCommand);
}

void frmMain::buildToolbar()
{
    Toolbar1 = addToolBar(tr("Toolbar"));
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setIconSize(QSize(16, 16));
    Toolbar1->setMovable(false);
    struct Button {
        const char* key;
        const char* tooltip;
        const char* themeIcon;
        QStyle::StandardPixmap fallback;
    };
    static const Button buttons[] = {
        {"New", QT_TR_NOOP("New Task"), "document-new", QStyle::SP_FileIcon},
        {"Open", QT_TR_NOOP("Edit Task"), "document-open", QStyle::SP_DirOpenIcon},
        {"Save", QT_TR_NOOP("Save Tasks"), "document-save", QStyle::SP_DialogSaveButton},
        {"Delete", QT_TR_NOOP("Delete Task"), "edit-delete", QStyle::SP_TrashIcon},
        {"Help", QT_TR_NOOP("Help"), "help-contents", QStyle::SP_MessageBoxQuestion},
    };
    for (const Button& b : buttons) {
        const QIcon icon = QIcon::fromTheme(QString::fromLatin1(b.themeIcon), style()->standardIcon(b.fallback));
        QAction* button = Toolbar1->addAction(icon, tr(b.tooltip));
        button->setObjectName(QString::fromLatin1(b.key));
        button->setToolTip(tr(b.tooltip));
        const QString key = QString::fromLatin1(b.key);
        connect(button, &QAction::triggered, this, [this, key] { toolbarButton(key); });
        actions_.insert(QStringLiteral("Toolbar1.") + key, button);
    }
}

void frmMain::toolbarButton(const QString& key)
{
    if (key == QLatin1String("New"))
        newTaskCommand();
    else if (key == QLatin1String("Open"))
        editTaskCommand();
    else if (key == QLatin1String("Save"))
        editor_->saveFromMenu();
    else if (key == QLatin1String("Delete"))
        deleteCurrentTask();
    else if (key == QLatin1String("Help"))
        helpCommand();
}

void frmMain::buildPopUp()
{
    mnuPopUp = new QMenu(QStringLiteral("popUp"), this);
    mnuPopUp->setObjectName(QStringLiteral("mnuPopUp"));
    connect(addItem(mnuPopUp, "mnuPopUpView", tr("View Details")), &QAction::triggered, this,
            [this] { showTaskDetails(popUpRow_, this); });
    addSeparator(mnuPopUp, "mnuPopUpSep0");
    connect(addItem(mnuPopUp, "mnuPopUpRunTask", tr("Run Task")), &QAction::triggered, this,
            [this] { requestRunNow(popUpRow_); });
    connect(addItem(mnuPopUp, "mnuPopUpStop", tr("Stop Task")), &QAction::triggered, this,
            [this] { stopTaskByUser(popUpRow_); });
    addSeparator(mnuPopUp, "mnuPopUpSep1");
    connect(addItem(mnuPopUp, "mnuPopUpNewTask", tr("New Task")), &QAction::triggered, this, &frmMain::newTaskCommand);
    connect(addItem(mnuPopUp, "mnuPopUpEditTask", tr("Edit Task")), &QAction::triggered, this, &frmMain::popUpEdit);
    connect(addItem(mnuPopUp, "mnuPopUpDeleteTask", tr("Delete Task")), &QAction::triggered, this,
            &frmMain::deleteCurrentTask);
    addSeparator(mnuPopUp, "mnuPopUpSep2");
    connect(addItem(mnuPopUp, "mnuPopUpEnable", tr("Enable Task")), &QAction::triggered, this,
            [this] { enableTask(popUpRow_); });
    connect(addItem(mnuPopUp, "mnuPopUpDisable", tr("Disable Task")), &QAction::triggered, this,
            [this] { disableTask(popUpRow_); });
}

bool frmMain::preparePopUp()
{
    flushGridRedraw();
    const int row = lstTasks->selectedRow();
    if (model_->rowCount() == 0 || row < 0 || model_->text(row, 0).isEmpty())
        return false;
    const int n = row + 1;
    popUpRow_ = n;
    const TaskTable& table = taskTable();
    const QString L = table.at(n, Field::number) + QStringLiteral(" - ") + table.at(n, Field::task);
    const QString status = table.at(n, Field::status);
    const bool active = status == statustext::active;
    const bool inactive = status == statustext::inactive;

    action(QStringLiteral("mnuPopUpView"))->setText(tr("View Task Number %1 Details").arg(L));
    QAction* run = action(QStringLiteral("mnuPopUpRunTask"));
    QAction* stop = action(QStringLiteral("mnuPopUpStop"));
    QAction* edit = action(QStringLiteral("mnuPopUpEditTask"));
    QAction* remove = action(QStringLiteral("mnuPopUpDeleteTask"));
    QAction* sep2 = action(QStringLiteral("mnuPopUpSep2"));
    QAction* enable = action(QStringLiteral("mnuPopUpEnable"));
    QAction* disable = action(QStringLiteral("mnuPopUpDisable"));
    if (active || inactive) {
        run->setText(tr("Run Task Number %1 Now.").arg(L));
        // An inactive task can be run at once as well; the item is shown for both.
        run->setVisible(true);
        stop->setVisible(false);
        edit->setText(tr("Edit Task Number %1 Settings").arg(L));
        edit->setVisible(active);
        remove->setText(tr("Delete Task Number %1 From Skedo").arg(L));
        remove->setVisible(active);
        sep2->setVisible(true);
        enable->setText(tr("Enable Task Number %1").arg(L));
        enable->setVisible(inactive);
        disable->setText(tr("Disable Task Number %1").arg(L));
        disable->setVisible(active);
    } else {
        run->setVisible(false);
        stop->setText(tr("Stop Task Number %1").arg(L));
        stop->setVisible(true);
        edit->setVisible(false);
        remove->setVisible(false);
        sep2->setVisible(false);
        enable->setVisible(false);
        disable->setVisible(false);
    }
    return true;
}

void frmMain::gridRightReleased(const QPoint& globalPos)
{
    if (preparePopUp())
        mnuPopUp->popup(globalPos);
}

void frmMain::popUpEdit()
{
    // The task clicked decides: an edit of a task in progress is refused.
    const int n = popUpRow_;
    const TaskTable& table = taskTable();
    if (n >= 1 && n <= table.taskCount && isInProgress(table.at(n, Field::status))) {
        tell(PromptIcon::Information, kProgramTitle,
             tr("Task number %1 is currently running. To edit this task, you must wait for the task to complete. "
                "Please note, you can manually stop the task by right mouse clicking the task on the main task grid "
                "and then selecting the \"Stop Task\" option from the popup menu.")
                 .arg(taskLabelInParentheses(n)));
        return;
    }
    editTaskCommand();
}

QString frmMain::helpFilePath()
{
    return helpPagePath();
}

void frmMain::helpCommand()
{
    const QString path = helpFile_.isEmpty() ? helpFilePath() : helpFile_;
    if (!QFileInfo::exists(path)) {
        tell(PromptIcon::Exclamation, kProgramTitle, tr("Unable to locate the help file %1.").arg(path));
        return;
    }
    openDocument(path);
}

void frmMain::aboutCommand()
{
    auto* box = new QMessageBox(
        QMessageBox::Information, tr("About Skedo"),
        tr("<b>Skedo</b><br>Version %1<br><br>A desktop task scheduler for Linux.").arg(QStringLiteral(SKEDO_VERSION)),
        QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("aboutBox"));
    box->setIconPixmap(applicationIcon().pixmap(64, 64));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}

void clsUtils::SetOnTop(QWidget* window, bool onTop)
{
    if (!window || window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop)
        return;
    const QRect geometry = window->geometry();
    const bool visible = window->isVisible();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    window->setGeometry(geometry);
    if (visible)
        window->show();
}

} // namespace skedo
