// The model behind the task grid lstTasks: one row per task of the table, taken from it as a whole.
#pragma once

#include "ui/GridText.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <array>
#include <vector>

namespace skedo {

class TaskGridModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Takes a fresh copy of the cell texts of rows 1 to taskCount: one reset when the number of
    // rows changed, otherwise a change notice for the rows whose texts differ.
    void rebuild();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The text of a cell; empty outside the grid.
    QString text(int row, int column) const;
    // How the row's last run failed ("Last run ...: Failed: exit code 3"); empty when it did not.
    QString failedRunText(int row) const;

private:
    struct Row {
        std::array<QString, gridtext::kColumnCount> cells;
        QString failedRun;
        bool operator==(const Row&) const = default;
    };
    std::vector<Row> rows_;
};

} // namespace skedo
