// The work of restart: the load checks and the one tick of tmrLoad that starts, stops or
// restarts the service or the tray copy.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

namespace skedo {

// What the work asks of restart's window.
struct RestartView {
    std::function<void(bool onTop)> setOnTop;
    std::function<void(bool busy)> setBusyPointer;
    std::function<void(const QString& text)> showMessage; // into lblMsg, painted
    std::function<void()> closeWindow;
};

class RestartJob final : public QObject {
    Q_OBJECT
public:
    static constexpr int kLoadDelay = 3000;
    static constexpr int kWaitLimit = 20000;
    static constexpr int kTrayCopyPause = 5000;

    // command: restart's command line, trimmed and in lower case by the caller or not.
    RestartJob(const QString& command, RestartView view, QObject* parent = nullptr);

    // The load of the window; false when there is nothing to do and the program ends at once.
    bool load();
    // The tick of tmrLoad; emits finished when done.
    void tick();

    QTimer tmrLoad;
    QString command() const { return command_; }

Q_SIGNALS:
    void finished();

private:
    void startService();
    void stopService();
    void restartTrayCopy();
    // Runs a program and waits up to kWaitLimit; remembers whether it ended in time.
    void runAndWait(const QString& program, const QStringList& arguments);
    void waitSystemctl(const QString& verb);
    void tellFailure(const QString& text);

    QString command_;
    RestartView view_;
    int lastWait_ = 0; // 0 when the last waited-for process ended in time
};

// restart's own command ("is", "ss", "rs"): the argument text trimmed of blanks, in lower case.
QString restartCommand(const QStringList& arguments);

// The skedo executable that restart stops and starts.
QString scheduleProgram();

} // namespace skedo
