// Who is told that the task table changed: the scheduler and the bus service wait for this instead
// of polling.
#pragma once

#include <QObject>

namespace skedo {

// Emits `changed` whenever rows or their run state changed (a save, a refresh, a run request).
// Listeners connect with themselves as the context, so a connection ends with its listener; a
// listener on the emitting thread is called at once, inside the notice.
class TableChanges final : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void changed();
};

TableChanges& tableChanges();

// Emits tableChanges().changed().
void notifyTableChanged();

} // namespace skedo
