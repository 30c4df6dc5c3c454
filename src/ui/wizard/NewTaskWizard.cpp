// The page flow of the New Task wizard: one page at a time, built afresh from NewTaskRecord.
#include "ui/wizard/NewTaskWizard.h"

#include "core/Prompt.h"
#include "core/WindowHooks.h"
#include "remote/RemoteCheck.h"
#include "remote/RemoteProtocol.h"
#include "store/TaskOperations.h"
#include "ui/EditorState.h"
#include "ui/WaitWindow.h"
#include "ui/wizard/WizardMachineBrowser.h"
#include "ui/wizard/WizardPage.h"
#include "ui/wizard/dlgTaskWizConditions.h"
#include "ui/wizard/dlgTaskWizEmailOptions.h"
#include "ui/wizard/dlgTaskWizardFreq.h"
#include "ui/wizard/dlgTaskWizardMain.h"
#include "ui/wizard/dlgTaskWizardTaskLocation.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <memory>

namespace skedo {
namespace {

struct WizardState {
    QPointer<QWidget> mainWindow;
    WizardPage* page = nullptr;
    int pageNumber = 0;
    bool open = false;
    bool pageHidden = false;
    // The connections to the remote check live as long as this object.
    std::unique_ptr<QObject> checkListener;
};

WizardState& state()
{
    static WizardState s;
    return s;
}

std::unique_ptr<WizardPage> makePage(int number, QWidget* parent)
{
    switch (number) {
    case 1:
        return std::make_unique<dlgTaskWizardMain>(parent);
    case 2:
        return std::make_unique<dlgTaskWizardTaskLocation>(parent);
    case 3:
        return std::make_unique<dlgTaskWizardFreq>(parent);
    case 4:
        return std::make_unique<dlgTaskWizConditions>(parent);
    case 5:
        return std::make_unique<dlgTaskWizEmailOptions>(parent);
    default:
        return nullptr;
    }
}

dlgTaskWizardTaskLocation* locationPage()
{
    return qobject_cast<dlgTaskWizardTaskLocation*>(state().page);
}

// A hidden page waits here until whatever hid it shows it again. A remote check that ends
// without an answer about the path (the machine cannot be reached) shows the page again too,
// so that the wizard never stays hidden with the editor's flags set.
void waitWhileHidden(WizardPage& page)
{
    QEventLoop loop;
    QObject::connect(&page, &WizardPage::shownAgain, &loop, &QEventLoop::quit);
    QTimer watch;
    watch.setInterval(250);
    QObject::connect(&watch, &QTimer::timeout, &loop, [&page] {
        if (state().pageHidden && &page == locationPage() && !remoteCheck().running()) {
            state().pageHidden = false;
            if (waitWindowVisible())
                closeWaitWindow();
            page.showAgain();
        }
    });
    watch.start();
    while (page.hiddenAway())
        loop.exec();
}

// Shows the page modally until it closes for good; a page hidden meanwhile is shown again.
WizardPage::Outcome runPage(WizardPage& page)
{
    page.openPage();
    page.settleSize();
    for (;;) {
        const int hidden = page.timesHidden();
        page.exec();
        if (page.closed())
            return page.outcome();
        if (page.timesHidden() == hidden) {
            // Neither closed nor hidden away: the event loops were told to end (the program quits).
            // Showing the page again would spin, so the wizard ends and discards its record.
            page.abandon();
            return page.outcome();
        }
        // Hidden away (or hidden and already shown again): the same page is shown once more.
        waitWhileHidden(page);
    }
}

// The wizard's reactions to a check it asked for: page 2 shows again, and after "cannot find" the
// user is asked for another program.
void connectRemoteCheck()
{
    state().checkListener = std::make_unique<QObject>();
    RemoteCheck* check = &remoteCheck();
    QObject::connect(check, &RemoteCheck::programFound, state().checkListener.get(), [](const CheckRequest& request) {
        if (request.asker != CheckAsker::Wizard || !state().pageHidden)
            return;
        state().pageHidden = false;
        if (dlgTaskWizardTaskLocation* page = locationPage())
            page->showAgain();
    });
    QObject::connect(check, &RemoteCheck::programMissing, state().checkListener.get(),
                     [](const CheckRequest& request, const QString& message) {
                         if (request.asker != CheckAsker::Wizard)
                             return;
                         if (state().pageHidden) {
                             state().pageHidden = false;
                             if (WizardPage* page = state().page)
                                 page->showAgain();
                         }
                         tell(PromptIcon::Information, kProgramTitle, message);
                         if (dlgTaskWizardTaskLocation* page = locationPage())
                             page->browBTN_Click();
                     });
}

} // namespace

void installNewTaskWizard(QWidget* mainWindow)
{
    state().mainWindow = mainWindow;
    QObject::connect(&hooks(), &WindowHooks::showNewTaskWizard, mainWindow, [] {
        // The wizard holds the editor from its start: the editor's handlers stay quiet until the
        // wizard's task is added or the wizard is left (cancelNewTaskWizard).
        editorState().loadingSettings = true;
        editorState().suppressEditorEvents = true;
        runNewTaskWizard(state().mainWindow);
    });
    connectRemoteCheck();
    plugMachineBrowserIntoWizard();
}

void removeNewTaskWizard()
{
    QObject::disconnect(&hooks(), &WindowHooks::showNewTaskWizard, state().mainWindow, nullptr);
    state().checkListener.reset();
    emptyWizardMachineBrowser();
    state().mainWindow = nullptr;
}

void runNewTaskWizard(QWidget* parent)
{
    WizardState& s = state();
    if (s.open)
        return;
    s.open = true;
    int number = 1;
    while (number >= 1 && number <= 5) {
        std::unique_ptr<WizardPage> page = makePage(number, parent);
        if (!page) {
            cancelNewTaskWizard();
            break;
        }
        s.page = page.get();
        s.pageNumber = number;
        const WizardPage::Outcome outcome = runPage(*page);
        s.page = nullptr;
        s.pageNumber = 0;
        if (outcome == WizardPage::Outcome::Next)
            number = number == 5 ? 0 : number + 1;
        else if (outcome == WizardPage::Outcome::Back)
            number -= 1;
        else
            number = 0;
    }
    s.open = false;
}

bool newTaskWizardOpen()
{
    return state().open;
}

void cancelNewTaskWizard()
{
    resetNewTaskRecord();
    editorState().loadingSettings = false;
    editorState().suppressEditorEvents = false;
}

void closeNewTaskWizard()
{
    if (WizardPage* page = state().page) {
        page->abandon();
        // A hidden page waits for a check or the holiday editor; it is closed all the same.
        page->showAgain();
    }
}

bool& wizardPageHidden()
{
    return state().pageHidden;
}

bool wizardLocationPageVisible()
{
    dlgTaskWizardTaskLocation* page = locationPage();
    return page && page->isVisible();
}

CheckRequest wizardPathCheck(int taskNumber, const QString& host)
{
    CheckRequest request;
    request.asker = CheckAsker::Wizard;
    request.host = host;
    request.taskNumber = taskNumber;
    const dlgTaskWizardTaskLocation* page = locationPage();
    request.shownPath = page ? page->taskPathText() : QString();
    request.path = request.shownPath.trimmed();
    return request;
}

void holidayEditorClosed()
{
    if (!state().pageHidden)
        return;
    state().pageHidden = false;
    if (WizardPage* page = state().page)
        page->showAgain();
}

void startWizard()
{
    // A second start while a page is hidden (a remote check, the holiday editor) would empty the
    // record of the wizard that is still open.
    if (hooks().heard(&WindowHooks::showNewTaskWizard) && !newTaskWizardOpen())
        startNewTaskWizard();
}

void askForFirstTask()
{
    const PromptAnswer answer = prompt().ask(
        PromptIcon::Question, PromptButtons::YesNo, kProgramTitle,
        QCoreApplication::translate(
            "NewTaskWizard", "You currently do not have any scheduled tasks. Do you wish to schedule a task now?"));
    if (answer == PromptAnswer::Yes)
        startWizard();
}

} // namespace skedo
