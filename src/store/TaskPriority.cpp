// Reading and composing the priority letter.
#include "store/TaskPriority.h"

namespace skedo {

TaskPriority TaskPriority::parse(const QString& text)
{
    const QString lower = text.toLower();
    TaskPriority priority(lower == QLatin1String("h")   ? Level::High
                          : lower == QLatin1String("l") ? Level::Low
                                                        : Level::Normal);
    priority.read_ = text;
    return priority;
}

TaskPriority TaskPriority::fromListPosition(int position)
{
    return TaskPriority(position == 0 ? Level::High : position == 2 ? Level::Low : Level::Normal);
}

TaskPriority TaskPriority::fromListText(const QString& entry)
{
    for (const Level level : {Level::High, Level::Low})
        if (entry == listText(level))
            return TaskPriority(level);
    return TaskPriority(Level::Normal);
}

QString TaskPriority::listText(Level level)
{
    switch (level) {
    case Level::High:
        return QStringLiteral("High System Priority");
    case Level::Low:
        return QStringLiteral("Low System Priority");
    case Level::Normal:
        break;
    }
    return QStringLiteral("Normal System Priority");
}

bool TaskPriority::isReadable() const
{
    return read_.compare(letterOf(level_), Qt::CaseInsensitive) == 0;
}

int TaskPriority::code() const
{
    return level_ == Level::High ? 4 : level_ == Level::Low ? 1 : 2;
}

QString TaskPriority::letterOf(Level level)
{
    return level == Level::High ? QStringLiteral("h") : level == Level::Low ? QStringLiteral("l") : QStringLiteral("n");
}

} // namespace skedo
