// The remote task check: is the agent there, and does it hold the program? The windows hear its signals.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

namespace skedo {

// Who asked for a check, which decides what its answers change: the wizard's page 2, a program
// chosen with the editor's Change button, or the machine chosen in the browser.
enum class CheckAsker { Wizard, Editor, Browser };

// One check, as the window that starts it describes it.
struct CheckRequest {
    CheckAsker asker = CheckAsker::Browser;
    QString host;
    int taskNumber = 0;        // handed to the transport with the first question
    QString path;              // the program asked for with "-v", trimmed
    QString shownPath;         // the program as the "cannot find" text names it
    int verifyTaskNumber = -1; // the row the "-v" question is sent for
    QString chosenText;        // the editor's chosen program, as the file dialog gave it
    int chooserTask = 0;       // the task selected in the editor's chooser
};

// The browser's check of a machine asks for the program of the task shown in the editor.
CheckRequest browserCheck(int shownTask, const QString& host);

// The editor's Change button: the program the file dialog gave, for the task of the chooser.
struct ChosenProgram {
    QString fileName;      // as the file dialog gave it
    int chooserTask = 0;   // the task selected in cboTaskNum
    int shownTask = 0;     // the task the editor shows (currentTaskNumber)
    bool remote = false;   // chkRemoteTask
    QString host;          // the machine it is checked on when remote
    bool waitShown = true; // a wait window goes up while the machine is asked (not over the browser)
};

// The check that runs, one at a time. The transports report to it through WindowHooks'
// remoteCheckAnswer and remoteCheckUnreachable; the windows connect to its signals and react
// themselves, each to the asker it belongs to.
class RemoteCheck final : public QObject {
    Q_OBJECT
public:
    RemoteCheck();

    // Starts a check; with timeLimitMs > 0 a check that has no final answer by then ends as a
    // machine that could not be reached.
    void start(const CheckRequest& request, int timeLimitMs = 0);
    // Puts the running check under a time limit.
    void limitTime(int timeLimitMs);
    // Ends a running check without a report: the window that waits for it was cancelled.
    void abandon();
    bool running() const;
    const CheckRequest& request() const { return request_; }

    // The editor's program check: a local file is taken at once (or refused), a remote one is
    // checked on its machine.
    void checkChosenProgram(const ChosenProgram& chosen);

    void takeAnswer(const QString& text);
    void takeUnreachable(int compactHeight);

signals:
    // A wait window goes up while the machine is asked.
    void waitStarted(const QString& caption, const QString& text);
    // The first thing of a final answer or an unreachable machine: the wait window closes.
    void waitOver();
    // A local program chosen with the Change button is a file: the editor takes it.
    void localProgramChosen(int chooserTask, const QString& fileName);
    // "-p": the machine holds the program (ot.dat is written first unless the wizard asked).
    void programFound(const skedo::CheckRequest& request);
    // "-f": the machine does not hold it; message is the "cannot find" text the asker shows.
    void programMissing(const skedo::CheckRequest& request, const QString& message);
    // The machine could not be reached. agentPromptHost: the host the agent's prompt is filled for
    // (at compactHeight); empty where the transport needs no agent and its own text was shown.
    void machineUnreachable(const skedo::CheckRequest& request, int compactHeight, const QString& agentPromptHost);
    // After the windows' reactions to a final answer or an unreachable machine.
    void ended();

private:
    void settle();

    CheckRequest request_;
    QTimer limit_;
};

RemoteCheck& remoteCheck();

// Connects the check to the transports' reports, once however often it is called (the protocol's
// installation calls it).
void installRemoteCheck();

// ot.dat: the agent has been reached from this computer at least once.
QString otMarkerPath();
bool otMarkerExists();

// The text shown after "-f", following the host, " cannot find " and the path.
QString accessText();

// The first text of the unreachable-machine prompt: the long form without ot.dat, the short with it.
QString unreachablePromptText(const QString& host, bool compact);

} // namespace skedo
