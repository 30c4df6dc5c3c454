// The scheduler's timers: tmrMain, tmrStatus and tmrDependentFiles, plus a single-shot tick at the
// earliest due instant so that a launch does not wait for the next 400 ms tick.
#pragma once

#include <QObject>
#include <QTimer>

namespace skedo {

class Scheduler final : public QObject {
    Q_OBJECT
public:
    static constexpr int kMainInterval = 400;
    static constexpr int kStatusInterval = 3000;
    static constexpr int kDependentFilesInterval = 60000;

    explicit Scheduler(QObject* parent = nullptr);

    // Off until the end of start-up.
    void enableTimers();
    void disableTimers();
    bool timersEnabled() const { return tmrMain.isActive(); }

    QTimer tmrMain;
    QTimer tmrStatus;
    QTimer tmrDependentFiles;

private:
    void mainTick();
    void armDueTimer();

    QTimer dueTimer_;
    qint64 armedFor_ = -1;
};

} // namespace skedo
