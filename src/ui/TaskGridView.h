// The task grid lstTasks: a read-only table whose columns share its width in fixed proportions.
#pragma once

#include <QTableView>

namespace skedo {

class TaskGridView final : public QTableView {
    Q_OBJECT
public:
    explicit TaskGridView(QWidget* parent = nullptr);

    // The 0-based row of the selection, or -1.
    int selectedRow() const;
    void selectRow0(int row); // selects without emitting user signals beyond the selection model's

    // Shares the viewport's width among the columns in their design proportions.
    void fitColumns();

signals:
    void deletePressed();
    // Enter on a row, for keyboard use: as a double click.
    void openPressed();
    // The menu key: the right-click menu at the selected row.
    void menuKeyPressed(const QPoint& globalPos);
    void rightButtonReleased(const QPoint& globalPos);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
};

} // namespace skedo
