// The priority of a task row: its letter read into a value, and composed back.
#pragma once

#include <QString>

namespace skedo {

// "h" high, "n" normal, "l" low, read without regard to letter case (the editor shows "H" as high,
// so the launcher runs it high too); any other text runs at normal priority but is not readable.
class TaskPriority {
public:
    enum class Level { High, Normal, Low };

    TaskPriority() = default;
    explicit TaskPriority(Level level) : level_(level), read_(letterOf(level)) {}

    static TaskPriority parse(const QString& text);
    // The entries of the editor's and the wizard's priority list, in list order: 0 "High System
    // Priority", 1 "Normal System Priority", 2 "Low System Priority"; any other position is normal.
    static TaskPriority fromListPosition(int position);
    // The wizard's record holds the entry's text; an unknown text is normal.
    static TaskPriority fromListText(const QString& entry);
    static QString listText(Level level);

    Level level() const { return level_; }
    bool isReadable() const;
    // The priority field: "h", "n" or "l".
    QString text() const { return letterOf(level_); }
    int listPosition() const { return static_cast<int>(level_); }
    // The launcher's priority code: 4 high, 2 normal, 1 low.
    int code() const;

private:
    static QString letterOf(Level level);

    Level level_ = Level::Normal;
    QString read_ = QStringLiteral("n");
};

} // namespace skedo
