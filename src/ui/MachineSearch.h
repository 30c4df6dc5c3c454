// One search of the network's machines on a worker thread, so that the windows and timers keep running.
#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <memory>

class QThread;

namespace skedo {

class MachineSearch final : public QObject {
    Q_OBJECT
public:
    explicit MachineSearch(int timeLimitMs, QObject* parent = nullptr);
    // Cancels a search still running and waits for its thread (a fraction of a second).
    ~MachineSearch() override;

    void start();
    bool running() const;

signals:
    // The machine list text of clsNetwork::listServers.
    void finished(const QString& machineList);

private:
    int timeLimitMs_;
    std::shared_ptr<std::atomic<bool>> cancelled_;
    std::shared_ptr<QString> result_;
    QThread* thread_ = nullptr;
};

} // namespace skedo
