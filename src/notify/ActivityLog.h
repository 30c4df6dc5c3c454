// The activity log sktab.log and the message pane.
#pragma once

#include <QString>
#include <QStringList>

namespace skedo {

inline constexpr qint64 kLogArchiveLimit = 3'000'000;

// Appends a dated line to sktab.log, archiving a log over the limit to sktab-old.log first.
// Never reports failure: a line that cannot be written is lost.
void writeLog(const QString& message);

// Adds a dated line to the message pane (at most 26 lines, newest first) and hands the line to
// the paneLineAdded signal, or when nobody hears that the pane text to the showPaneText signal.
void showMessage(const QString& message);

// A task event: the pane first, then the log, with the same text.
void reportEvent(const QString& message);

// The pane text as last drawn: every line newest first, each ended by CR LF.
QString paneText();

// Empties the pane (tests start each case with an empty pane).
void resetPane();

// While one lives on a thread (the scheduler's tick holds one), that thread's log lines are
// gathered and written together: when the last one ends, when the event loop next gets a pass (a
// modal box inside a tick runs one), every few dozen lines, or with the next line of another
// thread. They keep their order, and the archive rule splits them at the same line as when each
// is written alone. A burst of launches then costs one write, not one per line.
class ActivityLogBatch {
public:
    ActivityLogBatch();
    ~ActivityLogBatch();
    ActivityLogBatch(const ActivityLogBatch&) = delete;
    ActivityLogBatch& operator=(const ActivityLogBatch&) = delete;
};

QString logFilePath();
QString oldLogFilePath();

} // namespace skedo
