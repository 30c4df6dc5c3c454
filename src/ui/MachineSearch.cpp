// The machine search's worker thread around clsNetwork::listServers.
#include "ui/MachineSearch.h"

#include "remote/Network.h"
#include "remote/SlurmClusters.h"

#include <QThread>

namespace skedo {

MachineSearch::MachineSearch(int timeLimitMs, QObject* parent)
    : QObject(parent), timeLimitMs_(timeLimitMs), cancelled_(std::make_shared<std::atomic<bool>>(false)),
      result_(std::make_shared<QString>())
{}

MachineSearch::~MachineSearch()
{
    if (!thread_)
        return;
    cancelled_->store(true);
    thread_->wait();
    delete thread_;
}

void MachineSearch::start()
{
    if (thread_)
        return;
    thread_ = QThread::create([limit = timeLimitMs_, cancelled = cancelled_, result = result_] {
        clsNetwork network;
        network.browseTimeoutMs = limit;
        network.cancelled = cancelled.get();
        *result = network.listServers();
        // The clusters that answer are offered beside the machines.
        const QStringList machines = result->split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (const QString& cluster : findSlurmClusters(limit, cancelled.get()))
            if (!machines.contains(cluster, Qt::CaseInsensitive))
                *result += cluster + QLatin1Char(';');
    });
    // Queued to this object's thread: the result is read there once the worker has ended.
    connect(thread_, &QThread::finished, this, [this] { emit finished(*result_); });
    thread_->start();
}

bool MachineSearch::running() const
{
    return thread_ && !thread_->isFinished();
}

} // namespace skedo
