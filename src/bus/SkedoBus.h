// The running program's D-Bus service org.skedo.Skedo on the user's session bus: every task
// operation of the window for scripts and other programs, and signals of changes and runs.
#pragma once

#include "store/TaskTable.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <vector>

namespace skedo {

class SkedoBus : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.skedo.Skedo1")

public:
    explicit SkedoBus(QObject* parent = nullptr);
    ~SkedoBus() override;

    // Exports the object and takes the name on the bus; false (and nothing exported) when the name
    // is taken or the bus cannot be reached.
    bool exportOn(const QDBusConnection& bus);

public Q_SLOTS:
    QString DataFolder();
    QList<QVariantMap> ListTasks();
    QVariantMap GetTask(int n);
    int AddTask(const QVariantMap& fields);
    void UpdateTask(int n, const QVariantMap& fields);
    void RemoveTask(int n);
    QString SetActive(int n, bool active);
    void RunNow(int n);
    void Stop(int n);
    QStringList NextStarts(int n, int count);
    QList<QVariantMap> History(int n, int count);
    QByteArray Output(int n, int run);

Q_SIGNALS:
    void TaskChanged(int n);
    void RunStarted(int n);
    void RunEnded(int n, const QString& outcome);

private:
    // False, with an access error sent, when the caller is not this user.
    bool callerAllowed();
    bool taskOrRefuse(int n);
    void refuse(const QString& text);
    // Compares the table with the last look and signals what changed.
    void tableChanged();

    std::vector<TaskRow> seen_;
    QHash<QString, uint> callerUids_;
    QDBusConnection bus_{QString()};
};

} // namespace skedo
