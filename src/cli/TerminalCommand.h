// The command line read before start-up: the scheduler's own switches, or a terminal command.
#pragma once

#include <functional>
#include <optional>

namespace skedo {

// Nothing when the command line is a start of the scheduler: no words, or "-m", "-start", "-stop"
// or "-restart" under the start-up's own comparisons, which it then makes. Otherwise the command
// ran, or was refused, without a scheduler or a window, and this is its exit code (0 done,
// 1 refused, 2 usage).
// `prepare` runs once the command's application object exists (the program installs its
// translations there, which live in a layer above this one).
std::optional<int> runTerminalCommand(int argc, char* argv[], const std::function<void()>& prepare = {});

} // namespace skedo
