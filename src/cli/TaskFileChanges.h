// The task file changed by a command while no copy of Skedo runs: loaded into the table, changed
// by the same operations the running program uses, and saved by the store's own save.
#pragma once

#include "bus/TaskChanges.h"

#include <functional>

namespace skedo::cli {

// Loads the task file into the table, runs the change, and saves it when the change was made.
// The caller holds the data folder's lock.
ChangeOutcome changeTaskFile(const std::function<ChangeOutcome()>& change);

} // namespace skedo::cli
