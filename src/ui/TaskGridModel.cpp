// The task grid's model: the cell texts are copied at each redraw, so painting never reads the table.
#include "ui/TaskGridModel.h"

#include "store/TaskTable.h"

#include <algorithm>

namespace skedo {

void TaskGridModel::rebuild()
{
    const TaskTable& table = taskTable();
    const int count = std::clamp(table.taskCount, 0, kMaxTasks);
    std::vector<std::array<QString, gridtext::kColumnCount>> fresh(static_cast<size_t>(count));
    for (int i = 1; i <= count; ++i) {
        auto& cells = fresh[static_cast<size_t>(i - 1)];
        for (int c = 0; c < gridtext::kColumnCount; ++c)
            cells[static_cast<size_t>(c)] = gridtext::cell(table.rows[static_cast<size_t>(i)], i, c);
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
    int last = -1;
    for (int r = 0; r < count; ++r) {
        if (fresh[static_cast<size_t>(r)] == rows_[static_cast<size_t>(r)])
            continue;
        if (first < 0)
            first = r;
        last = r;
    }
    rows_ = std::move(fresh);
    if (first >= 0)
        emit dataChanged(index(first, 0), index(last, gridtext::kColumnCount - 1), {Qt::DisplayRole});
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
    // No tooltip per cell: the grid's own tooltip, "Task Grid", shows everywhere.
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    return text(index.row(), index.column());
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
    return rows_[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

} // namespace skedo
