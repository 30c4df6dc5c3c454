// The process-wide service session state.
#include "lifecycle/ServiceSession.h"

#include <QCoreApplication>

namespace skedo {

ServiceSession& serviceSession()
{
    static ServiceSession session;
    return session;
}

QString exitMenuCaption()
{
    return serviceSession().exitStopsService ? QCoreApplication::translate("frmMain", "Exit Skedo (stop service)")
                                             : QCoreApplication::translate("frmMain", "Exit Skedo");
}

} // namespace skedo
