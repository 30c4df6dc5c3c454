// Who is told that the task table changed: the scheduler waits for this instead of polling.
#pragma once

#include <functional>

namespace skedo {

// Registers a listener called (synchronously) at every notice; the id removes it again.
int watchTableChanges(std::function<void()> listener);
void unwatchTableChanges(int id);

// Tells every listener that rows or their run state changed (a save, a refresh, a run request).
void notifyTableChanged();

} // namespace skedo
