// One line of a crontab read as a Skedo task, when a Skedo rule runs it at exactly the times cron
// would, or the reason it cannot be.
#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

namespace skedo::cli {

struct CrontabLine {
    enum class Kind { Blank, Environment, Task, Refused };
    Kind kind = Kind::Blank;
    QString name, value; // an environment line's
    QVariantMap fields;  // a task's settings (bus/TaskFields' names): program, args, rule, start
    QString reason;      // why a line is refused
};

// `now` gives the first start (the first minute after it that cron would run the line at);
// `searchPath` the folders a program named without one is looked for in (cron's PATH).
CrontabLine readCrontabLine(const QString& line, const QDateTime& now, const QString& searchPath);

} // namespace skedo::cli
