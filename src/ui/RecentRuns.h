// The details view's "Recent runs": the last runs of a task with start, duration and outcome, and
// the read-only viewer of a run's captured output.
#pragma once

#include "engine/RunRecord.h"

#include <QDialog>
#include <QGroupBox>
#include <QList>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace skedo {

// "2.4 s", "3 min 5 s", "1 h 2 min".
QString runDurationText(qint64 ms);
// "Completed", "Failed: exit code 3", "Stopped by its limit", ...
QString runOutcomeText(const RunRecord& record);

class RecentRunsBox final : public QGroupBox {
    Q_OBJECT
public:
    static constexpr int kShown = 10;

    // The runs of task row `row` as its number and program are now.
    explicit RecentRunsBox(int row, QWidget* parent = nullptr);
    QTreeWidget* list() const { return lstRecentRuns_; }
    // Opens the output of the run at a position of the list (0 the newest).
    void openOutput(int position);

private:
    void selectionChanged();

    QList<RunRecord> runs_;
    QTreeWidget* lstRecentRuns_ = nullptr;
    QPushButton* cmdViewOutput_ = nullptr;
    QLabel* lblNoRuns_ = nullptr;
};

// The output of one run, read in the background; shows at most the kept part.
class frmRunOutput final : public QDialog {
    Q_OBJECT
public:
    explicit frmRunOutput(const RunRecord& record, QWidget* parent = nullptr);
    QPlainTextEdit* text() const { return txtRunOutput_; }
    bool loaded() const { return loaded_; }

private:
    void showContent(const QByteArray& content, bool found);

    QPlainTextEdit* txtRunOutput_ = nullptr;
    QLabel* lblOutputNote_ = nullptr;
    RunRecord record_;
    bool loaded_ = false;
};

} // namespace skedo
