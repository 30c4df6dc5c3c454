// The task grid's model: the cell texts are copied at each redraw, so painting never reads the table.
#include "ui/TaskGridModel.h"

#include "core/DateText.h"
#include "engine/RunHistory.h"
#include "store/TaskTable.h"
#include "ui/RecentRuns.h"

#include <QApplication>
#include <QStyle>

#include <algorithm>

namespace skedo {
namespace {

constexpr int kStatusColumn = 6;

// The status cell of a task whose last run failed says so; the status text stays as stored.
QString failureText(const std::optional<RunRecord>& last)
{
    if (!last || !last->failed())
        return {};
    const QString when = last->start.isValid() ? datetext::defaultText(last->start.toLocalTime()) : QString();
    return TaskGridModel::tr("Last run %1: %2").arg(when, runOutcomeText(*last));
}

} // namespace

void TaskGridModel::rebuild()
{
    const TaskTable& table = taskTable();
    const int count = std::clamp(table.taskCount, 0, kMaxTasks);
    std::vector<std::pair<int, QString>> tasks;
    tasks.reserve(static_cast<size_t>(count));
    for (int i = 1; i <= count; ++i)
        tasks.emplace_back(i, table.at(i, Field::task));
    // The details view's reading of the run history, one pass for every row.
    const std::vector<std::optional<RunRecord>> last = lastRuns(tasks);
    std::vector<Row> fresh(static_cast<size_t>(count));
    for (int i = 1; i <= count; ++i) {
        Row& row = fresh[static_cast<size_t>(i - 1)];
        for (int c = 0; c < gridtext::kColumnCount; ++c)
            row.cells[static_cast<size_t>(c)] = gridtext::cell(table.rows[static_cast<size_t>(i)], i, c);
        row.failedRun = failureText(last[static_cast<size_t>(i - 1)]);
    }
    if (fresh.size() != rows_.size()) {
        beginResetModel();
        rows_ = std::move(fresh);
        endResetModel();
        return;
    }
    // The same rows: only the span that changed is announced, so the view repaints just those
    // (a launch changes one row's status and start) and keeps its selection and scroll position.
    int first = -1;
    int lastChanged = -1;
    for (int r = 0; r < count; ++r) {
        if (fresh[static_cast<size_t>(r)] == rows_[static_cast<size_t>(r)])
            continue;
        if (first < 0)
            first = r;
        lastChanged = r;
    }
    rows_ = std::move(fresh);
    if (first >= 0)
        emit dataChanged(index(first, 0), index(lastChanged, gridtext::kColumnCount - 1));
}

int TaskGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TaskGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : gridtext::kColumnCount;
}

QVariant TaskGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return text(index.row(), index.column());
    // The grid's own tooltip, "Task Grid", shows everywhere but on the status of a failed last run,
    // which carries the warning sign, and says how the run ended to the pointer and to a screen reader.
    if (index.column() != kStatusColumn || failedRunText(index.row()).isEmpty())
        return {};
    switch (role) {
    case Qt::DecorationRole: {
        static const QIcon warning = QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
        return warning;
    }
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole:
        return failedRunText(index.row());
    default:
        return {};
    }
}

QVariant TaskGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return gridtext::columnTitle(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

QString TaskGridModel::text(int row, int column) const
{
    if (row < 0 || row >= static_cast<int>(rows_.size()) || column < 0 || column >= gridtext::kColumnCount)
        return {};
    return rows_[static_cast<size_t>(row)].cells[static_cast<size_t>(column)];
}

QString TaskGridModel::failedRunText(int row) const
{
    if (row < 0 || row >= static_cast<int>(rows_.size()))
        return {};
    return rows_[static_cast<size_t>(row)].failedRun;
}

} // namespace skedo
