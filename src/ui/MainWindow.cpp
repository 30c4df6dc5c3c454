// The main window: layout, the task grid and its events, the window hooks it fills.
#include "ui/MainWindow.h"

#include "core/Clock.h"
#include "core/DataFolder.h"
#include "core/DateText.h"
#include "core/Prompt.h"
#include "core/WindowHooks.h"
#include "notify/ActivityLog.h"
#include "store/TaskOperations.h"
#include "store/TaskTable.h"
#include "store/TextNumber.h"
#include "ui/DesktopNotifier.h"
#include "ui/EditorAccessibility.h"
#include "ui/EditorState.h"
#include "ui/TaskEditor.h"
#include "ui/TaskGridModel.h"
#include "ui/TaskGridView.h"
#include "ui/TrayIcon.h"
#include "ui/WindowPlacement.h"
#include "ui/frmShowDetails.h"
#include "ui/holidayFRM.h"
#include "ui/wizard/NewTaskWizard.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextCursor>
#include <QVBoxLayout>

namespace skedo {

frmMain::frmMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(tr("Skedo 2.0"));
    buildTabs();
    buildMenus();
    buildToolbar();
    buildPopUp();
    tray_ = new TrayIcon(this);
    notifier_ = new DesktopNotifier(tray_, this);
    fillHooks();
    connectLifecycleItems();
    connectLifecycleSignals();
    placeWindow(this, QStringLiteral("frmMain"), QSize(1100, 760));
    redrawTaskGrid();
    msgTXT->setPlainText(paneText());
    // The markers are heeded from the window's creation, before start-up has finished.
    tmrDisplayTime.setObjectName(QStringLiteral("tmrDisplayTime"));
    tmrDisplayTime.setInterval(kDisplayTimeInterval);
    connect(&tmrDisplayTime, &QTimer::timeout, this, &frmMain::displayTimeTick);
    titleClock.setObjectName(QStringLiteral("titleClock"));
    titleClock.setSingleShot(true);
    titleClock.setTimerType(Qt::PreciseTimer);
    connect(&titleClock, &QTimer::timeout, this, &frmMain::titleClockTick);
    connect(&markerWatch_, &QFileSystemWatcher::directoryChanged, this, &frmMain::markerFolderChanged);
    watchMarkers();
    // Markers written before the watch began are found when the first tick would have found them.
    QTimer::singleShot(kDisplayTimeInterval, this, &frmMain::checkMarkers);
}

frmMain::~frmMain()
{
    // The signals this window answers go quiet with it, whoever else listened to them.
    const auto silence = [](auto... signal) { (QObject::disconnect(&hooks(), signal, nullptr, nullptr), ...); };
    silence(&WindowHooks::redrawTaskGrid, &WindowHooks::setBusyCursor, &WindowHooks::showPaneText,
            &WindowHooks::paneLineAdded, &WindowHooks::showMainWindow, &WindowHooks::showMainTab,
            &WindowHooks::refillTaskChoosers, &WindowHooks::showTaskInEditor, &WindowHooks::showSelectedTask,
            &WindowHooks::reloadEditor, &WindowHooks::addTrayIcon, &WindowHooks::removeTrayIcon,
            &WindowHooks::notifyTaskFailed, &WindowHooks::shutdownProgram);
    removeNewTaskWizard();
}

void frmMain::buildTabs()
{
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->setDocumentMode(false);

    auto* mainPage = new QWidget;
    mainPage->setObjectName(QStringLiteral("tabMain"));
    Frame1 = new QGroupBox(tr("Tasks - Right mouse click task below for additional options."));
    Frame1->setObjectName(QStringLiteral("Frame1"));
    lstTasks = new TaskGridView;
    lstTasks->setObjectName(QStringLiteral("lstTasks"));
    lstTasks->setToolTip(tr("Task Grid"));
    model_ = new TaskGridModel(this);
    lstTasks->setModel(model_);
    auto* frame1Box = new QVBoxLayout(Frame1);
    frame1Box->addWidget(lstTasks);

    Frame2 = new QGroupBox(tr("Messages"));
    Frame2->setObjectName(QStringLiteral("Frame2"));
    msgTXT = new QPlainTextEdit;
    msgTXT->setObjectName(QStringLiteral("msgTXT"));
    msgTXT->setReadOnly(true);
    msgTXT->setLineWrapMode(QPlainTextEdit::NoWrap);
    msgTXT->setAccessibleName(tr("Messages"));
    auto* frame2Box = new QVBoxLayout(Frame2);
    frame2Box->addWidget(msgTXT);

    auto* mainBox = new QVBoxLayout(mainPage);
    mainBox->addWidget(Frame1, 3);
    mainBox->addWidget(Frame2, 1);
    SSTab1->addTab(mainPage, tr("Main"));

    editor_ = new TaskEditor(
        SSTab1, [this] { return selectedTaskNumber(); }, this);
    nameEditorControls(SSTab1);
    setCentralWidget(SSTab1);

    connect(lstTasks, &QAbstractItemView::doubleClicked, this, &frmMain::gridDoubleClicked);
    connect(lstTasks, &QAbstractItemView::clicked, this,
            [](const QModelIndex& index) { editorState().currentTaskNumber = index.row() + 1; });
    connect(lstTasks, &TaskGridView::deletePressed, this, &frmMain::gridDeletePressed);
    connect(lstTasks, &TaskGridView::rightButtonReleased, this, &frmMain::gridRightReleased);
    connect(lstTasks, &TaskGridView::menuKeyPressed, this, &frmMain::gridRightReleased);
    connect(lstTasks, &TaskGridView::openPressed, this, &frmMain::gridDoubleClicked);
}

void frmMain::fillHooks()
{
    WindowHooks* h = &hooks();
    connect(h, &WindowHooks::redrawTaskGrid, this, &frmMain::requestGridRedraw);
    connect(h, &WindowHooks::setBusyCursor, this, &frmMain::setBusyCursor);
    connect(h, &WindowHooks::showPaneText, this, &frmMain::showPaneText);
    connect(h, &WindowHooks::paneLineAdded, this, &frmMain::addPaneLine);
    connect(h, &WindowHooks::showMainWindow, this, &frmMain::showMainWindow);
    connect(h, &WindowHooks::showMainTab, this, &frmMain::showMainTab);
    connect(h, &WindowHooks::refillTaskChoosers, editor_, &TaskEditor::refillTaskChoosers);
    connect(h, &WindowHooks::showTaskInEditor, editor_, &TaskEditor::showTaskInEditor);
    connect(h, &WindowHooks::showSelectedTask, editor_, &TaskEditor::showSelectedTask);
    connect(h, &WindowHooks::reloadEditor, editor_, &TaskEditor::reloadEditor);
    installNewTaskWizard(this);
    connect(h, &WindowHooks::addTrayIcon, tray_, &TrayIcon::addTrayIcon);
    connect(h, &WindowHooks::removeTrayIcon, tray_, &TrayIcon::removeTrayIcon);
    connect(h, &WindowHooks::notifyTaskFailed, notifier_, &DesktopNotifier::notifyTaskFailed);
    connect(h, &WindowHooks::shutdownProgram, this, &QWidget::close);
}

void frmMain::requestGridRedraw()
{
    if (gridRedrawPending_)
        return;
    gridRedrawPending_ = true;
    QMetaObject::invokeMethod(this, &frmMain::flushGridRedraw, Qt::QueuedConnection);
}

void frmMain::flushGridRedraw()
{
    if (gridRedrawPending_)
        redrawTaskGrid();
}

TaskGridView* frmMain::grid()
{
    flushGridRedraw();
    return lstTasks;
}

TaskGridModel* frmMain::gridModel()
{
    flushGridRedraw();
    return model_;
}

void frmMain::redrawTaskGrid()
{
    gridRedrawPending_ = false;
    const int selected = lstTasks->selectedRow();
    // Under the busy pointer of a launch the grid leaves the pointer alone: each change is a
    // round trip to the display.
    const bool ownPointer = !busyShown_;
    if (ownPointer)
        setCursor(Qt::WaitCursor);
    model_->rebuild();
    if (model_->rowCount() > 0)
        lstTasks->selectRow0(std::clamp(selected, 0, model_->rowCount() - 1));
    if (ownPointer)
        unsetCursor();
}

void frmMain::setBusyCursor(bool busy)
{
    busyWanted_ = busy;
    if (busy) {
        if (!busyShown_)
            showBusyPointer(true);
        return;
    }
    // The normal pointer returns in the next pass of the event loop, so that a burst of launches,
    // each busy and then not, sets the pointer once around all of them.
    if (busyShown_ && !busyOffPending_) {
        busyOffPending_ = true;
        QMetaObject::invokeMethod(this, &frmMain::settleBusyCursor, Qt::QueuedConnection);
    }
}

void frmMain::settleBusyCursor()
{
    busyOffPending_ = false;
    if (!busyWanted_ && busyShown_)
        showBusyPointer(false);
}

void frmMain::showBusyPointer(bool busy)
{
    busyShown_ = busy;
    for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(lstTasks), static_cast<QWidget*>(SSTab1),
                       static_cast<QWidget*>(msgTXT)}) {
        if (busy)
            w->setCursor(Qt::WaitCursor);
        else
            w->unsetCursor();
    }
    // The pointer is the display's, not drawn by the window: a repaint here would draw the whole
    // window twice around every burst for nothing.
}

void frmMain::showPaneText(const QString& text)
{
    paneLines_.clear();
    paneRestart_ = false;
    msgTXT->setPlainText(text);
}

void frmMain::addPaneLine(const QString& line, bool alone)
{
    if (alone) {
        paneLines_.clear();
        paneRestart_ = true;
    }
    paneLines_.append(line);
    if (!paneFlushPending_) {
        paneFlushPending_ = true;
        QMetaObject::invokeMethod(this, &frmMain::flushPane, Qt::QueuedConnection);
    }
}

void frmMain::flushPane()
{
    paneFlushPending_ = false;
    if (paneLines_.isEmpty())
        return;
    // The lines of the pass go on top, newest first, each ended as the pane text ends its lines;
    // the document keeps the rest, so nothing already shown is laid out again.
    QString block;
    for (qsizetype i = paneLines_.size() - 1; i >= 0; --i)
        block += paneLines_[i] + QStringLiteral("\r\n");
    if (paneRestart_)
        msgTXT->clear();
    QTextCursor top(msgTXT->document());
    top.movePosition(QTextCursor::Start);
    top.insertText(block);
    msgTXT->verticalScrollBar()->setValue(0);
    paneLines_.clear();
    paneRestart_ = false;
}

void frmMain::showMainTab()
{
    SSTab1->setCurrentIndex(0);
}

void frmMain::showMainWindow(bool minimised)
{
    helpFile_ = helpFilePath();
    const QDateTime current = now();
    setWindowTitle(tr("Skedo 2.0 - ") + datetext::format(current.date(), QStringLiteral("dddd, MMM d, yyyy")) +
                   QLatin1Char(' ') + datetext::longTime(current.time()));
    Frame1->setTitle(taskTable().taskCount <= 0 ? tr("Tasks - To add a task, click the 'Add Task' button below.")
                                                : tr("Tasks - Right mouse click task below for additional options."));
    SSTab1->setCurrentIndex(0);
    if (minimised)
        showMinimized();
    else
        showNormal();
    SSTab1->setCurrentIndex(0);
}

int frmMain::selectedTaskNumber()
{
    flushGridRedraw();
    const int row = lstTasks->selectedRow();
    if (row < 0)
        return 0;
    return leadingInteger(model_->text(row, 0));
}

void frmMain::showNoTaskToEdit()
{
    tell(PromptIcon::Information, tr("No task selected."),
         tr("No task selected. To edit an item, please place your mouse over the task you want to edit "
            "and then double click that task with your mouse."));
}

void frmMain::gridDoubleClicked()
{
    flushGridRedraw();
    if (model_->rowCount() == 0) {
        askForFirstTask();
        return;
    }
    const int row = lstTasks->selectedRow();
    if (row < 0 || model_->text(row, 1).isEmpty()) {
        showNoTaskToEdit();
        return;
    }
    editorState().currentTaskNumber = row + 1;
    SSTab1->setCurrentIndex(1);
    editorState().settingsChanged = false;
}

void frmMain::gridDeletePressed()
{
    flushGridRedraw();
    if (model_->rowCount() == 0)
        return;
    const int row = lstTasks->selectedRow();
    if (row >= 0 && !model_->text(row, 0).isEmpty()) {
        deleteTask(leadingInteger(model_->text(row, 0)));
        return;
    }
    tell(PromptIcon::Information, kProgramTitle,
         tr("No task selected. To delete a task, place your mouse cursor over the task you wish to delete "
            "on the task grid and then press the delete key on your keyboard. "));
}

void frmMain::editTaskCommand()
{
    // The number column of a grid row is never empty, so the command is the double click itself.
    gridDoubleClicked();
}

void frmMain::deleteCurrentTask()
{
    const int tab = SSTab1->currentIndex();
    if (tab == 1 || tab == 2) {
        const int n = editor_->chooserTaskNumber();
        if (n >= 1 && n <= taskTable().taskCount)
            deleteTask(n);
        return;
    }
    gridDeletePressed();
}

void frmMain::newTaskCommand()
{
    startWizard();
}

} // namespace skedo
