// The repetition rule a user types: the task file's own rule texts and the friendly forms that map onto them.
#pragma once

#include "store/FrequencyRule.h"

#include <QString>

#include <optional>

namespace skedo {

// "Daily mon wed fri", "Minute 15", "Monthly Month End" as the task file holds them, or a friendly
// form: "daily", "weekdays", "weekends", "weekly on fri", "on mon wed", "hourly", "every 2 hours",
// "every 15 minutes", "monthly on 31", "month end". Nothing, with the reason, for any other text.
std::optional<FrequencyRule> ruleFromText(const QString& text, QString& reason);

} // namespace skedo
