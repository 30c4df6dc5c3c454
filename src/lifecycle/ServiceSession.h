// What this copy learned about the service at start-up: the menu states and the timer interval.
#pragma once

#include <QString>

namespace skedo {

struct ServiceSession {
    bool advancedMenuVisible = true;
    bool installEnabled = true;    // mnuNtSvc
    bool uninstallEnabled = false; // mnuUnNTSvc
    bool exitStopsService = false; // mnuExit reads "Exit Skedo (stop service)"
    int ntSvcInterval = 10000;     // tmrNtSvc, which has no tick of its own
};

ServiceSession& serviceSession();

// The caption of mnuExit for the current state.
QString exitMenuCaption();

} // namespace skedo
