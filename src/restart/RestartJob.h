// The work of restart: the load checks and the one tick of tmrLoad that starts, stops or
// restarts the service or the tray copy, as steps driven by the children's ends and timers.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

namespace skedo {

class RestartJob final : public QObject {
    Q_OBJECT
public:
    static constexpr int kLoadDelay = 3000;
    static constexpr int kWaitLimit = 20000;
    static constexpr int kTrayCopyPause = 5000;

    // command: restart's command line, trimmed and in lower case by the caller or not.
    explicit RestartJob(const QString& command, QObject* parent = nullptr);

    // The load of the window; false when there is nothing to do and the program ends at once.
    bool load();
    // The tick of tmrLoad: begins the steps and returns; emits finished once the last is done.
    // Nothing waits on the event loop's thread except the short state questions to systemctl.
    void tick();

    QTimer tmrLoad;
    QString command() const { return command_; }

Q_SIGNALS:
    void finished();
    // What the work asks of restart's window (RestartWindow::follow connects them).
    void onTopWanted(bool onTop);
    void busyPointerWanted(bool busy);
    void messageWanted(const QString& text); // into lblMsg
    void closeWanted();

private:
    // Each step starts a child and goes on in then once it has ended or its time is up.
    void startService(std::function<void()> then);
    void stopService(std::function<void()> then);
    void startUnlessRunning();
    void restartTrayCopy();
    void startTrayCopy();
    // Runs a program for up to kWaitLimit, then calls then; lastWait_ tells whether it ended in
    // time (a normal exit too, where asked), and stays as it was when it could not start.
    void runChild(const QString& program, const QStringList& arguments, bool normalExitOnly,
                  std::function<void()> then);
    void systemctl(const QString& verb, std::function<void()> then);
    void tellFailure(const QString& text);
    void finish();

    QString command_;
    int lastWait_ = 0;  // 0 when the last waited-for process ended in time
    QTimer childLimit_; // the time a child is given
    QTimer trayPause_;  // between the tray copy's stop and its start
};

// restart's own command ("is", "ss", "rs"): the argument text trimmed of blanks, in lower case.
QString restartCommand(const QStringList& arguments);

// The skedo executable that restart stops and starts.
QString scheduleProgram();

} // namespace skedo
