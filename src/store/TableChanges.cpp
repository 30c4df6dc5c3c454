// The one notice of task-table changes.
#include "store/TableChanges.h"

namespace skedo {

TableChanges& tableChanges()
{
    static TableChanges notice;
    return notice;
}

void notifyTableChanged()
{
    emit tableChanges().changed();
}

} // namespace skedo
