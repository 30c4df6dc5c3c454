// Process flags shared by several layers.
#pragma once

namespace skedo {

struct ProcessFlags {
    bool closingByProgram = false; // the program closes its own main window; shutdown asks nothing
    bool serviceInstalled = false; // the service existed at start-up
    bool formReady = false;        // start-up is complete
};

ProcessFlags& processFlags();

} // namespace skedo
