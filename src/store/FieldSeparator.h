// The task file's separator "-!-" cannot stand inside a field: a row holding it would shift every
// later field at the next load. The check and the refusal every path that writes a row shares.
#pragma once

#include "store/TaskTable.h"

#include <QString>

namespace skedo {

// The first field of a task row whose text holds "-!-", or -1 when none does.
int fieldHoldingSeparator(const TaskRow& row);

// The field's name as the settings editor labels it ("Task Description or Comments").
QString taskFieldName(int field);

// The refusal's text, naming the field.
QString separatorRefusalText(int field);

// Shows the refusal for the row's first field holding "-!-" and returns true; false (nothing
// shown) when no field holds it.
bool refuseFieldSeparator(const TaskRow& row);

} // namespace skedo
