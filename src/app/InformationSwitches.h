// --help and --version: answered on standard output before any scheduler or window exists.
#pragma once

namespace skedo {

// True when the command line is one of the information switches; the answer is then printed.
// Every other command line, including the scheduler's own switches, is left to the start-up.
bool answerInformationSwitch(int argc, char* argv[]);

} // namespace skedo
