// The task grid's view: proportional columns, the Delete key and the right button as signals.
#include "ui/TaskGridView.h"

#include "ui/GridText.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

namespace skedo {

TaskGridView::TaskGridView(QWidget* parent) : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setShowGrid(false);
    verticalHeader()->hide();
    // A fixed row height keeps a rebuild of 500 rows from measuring every row.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setStretchLastSection(true);
    // Tab moves on to the next control; the arrow keys move within the grid.
    setTabKeyNavigation(false);
    setAccessibleName(tr("Scheduled tasks"));
}

int TaskGridView::selectedRow() const
{
    if (!model() || !selectionModel())
        return -1;
    const QModelIndexList rows = selectionModel()->selectedRows();
    if (!rows.isEmpty())
        return rows.first().row();
    const QModelIndex current = currentIndex();
    return current.isValid() && selectionModel()->isSelected(current) ? current.row() : -1;
}

void TaskGridView::selectRow0(int row)
{
    if (!model() || row < 0 || row >= model()->rowCount())
        return;
    const QModelIndex index = model()->index(row, 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TaskGridView::fitColumns()
{
    if (!model())
        return;
    int total = 0;
    for (int c = 0; c < gridtext::kColumnCount; ++c)
        total += gridtext::relativeWidth(c);
    const int width = viewport()->width();
    int used = 0;
    for (int c = 0; c < gridtext::kColumnCount - 1; ++c) {
        const int w = width * gridtext::relativeWidth(c) / total;
        setColumnWidth(c, w);
        used += w;
    }
    setColumnWidth(gridtext::kColumnCount - 1, std::max(0, width - used));
}

void TaskGridView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    fitColumns();
}

void TaskGridView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete) {
        emit deletePressed();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit openPressed();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void TaskGridView::mouseReleaseEvent(QMouseEvent* event)
{
    QTableView::mouseReleaseEvent(event);
    if (event->button() == Qt::RightButton)
        emit rightButtonReleased(event->globalPosition().toPoint());
}

void TaskGridView::contextMenuEvent(QContextMenuEvent* event)
{
    // The mouse opens the menu on the button's release; this is the keyboard's way in.
    if (event->reason() != QContextMenuEvent::Keyboard)
        return;
    const int row = selectedRow();
    const QRect cell = row >= 0 ? visualRect(model()->index(row, 1)) : QRect();
    emit menuKeyPressed(viewport()->mapToGlobal(cell.isValid() ? cell.center() : QPoint(0, 0)));
    event->accept();
}

} // namespace skedo
