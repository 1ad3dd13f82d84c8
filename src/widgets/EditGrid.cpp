/*
 * Extends a table view with two abilities: taking in or dropping whatever cell editor is open, and
 * a strip of leading columns that stays in view. The strip is a second QTableView laid over the
 * left edge that shares this grid's model, selection model and delegate. freezeColumns builds the
 * strip once and links the header sizes and vertical scroll bars of the two views, so both always
 * show the same rows and widths. placeFrozenColumns sizes the strip to the frozen columns and runs
 * again after each resize, geometry update and frozen column resize. moveCursor and scrollTo shift
 * the view sideways so a cell never ends up hidden behind the strip.
 */
#include "widgets/EditGrid.h"

#include <QHeaderView>
#include <QScrollBar>

namespace lrf::widgets {

QWidget* EditGrid::openEditor() const {
    // Outside EditingState no editor counts as open, even if the viewport still holds closed
    // editors that are waiting to be deleted.
    if (state() != EditingState)
        return nullptr;
    // A cell editor is a child of the viewport; one that was closed is hidden until it is deleted.
    for (QObject* child : viewport()->children()) {
        auto* editor = qobject_cast<QWidget*>(child);
        if (editor && !editor->isHidden())
            return editor;
    }
    return nullptr;
}

void EditGrid::commitPendingEdit() {
    if (QWidget* editor = openEditor()) {
        // The editor's value is written before the editor closes; closing first would lose what
        // was typed. NoHint leaves the current cell where it is.
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void EditGrid::discardPendingEdit() {
    if (QWidget* editor = openEditor())
        closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

void EditGrid::fitColumnsToContents() {
    // Stretching is turned off first, otherwise the last section would take up the leftover space
    // instead of its contents' width.
    horizontalHeader()->setStretchLastSection(false);
    resizeColumnsToContents();
}

void EditGrid::freezeColumns(int count) {
    // The new count is stored before anything else, because the resize and reset handlers below
    // read it.
    frozenCount_ = count;
    if (!frozen_) {
        // A second view over the same rows, drawn over the left of this one: it shares the model,
        // the current cell and the painting, and leaves the keyboard to this grid.
        frozen_ = new QTableView(this);
        frozen_->setObjectName(QStringLiteral("frozenColumns"));
        frozen_->setModel(model());
        frozen_->setSelectionModel(selectionModel());
        frozen_->setItemDelegate(itemDelegate());
        frozen_->setFocusPolicy(Qt::NoFocus);
        frozen_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        frozen_->setSelectionMode(selectionMode());
        frozen_->setSelectionBehavior(selectionBehavior());
        frozen_->verticalHeader()->hide();
        frozen_->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
        frozen_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        frozen_->setFrameShape(QFrame::NoFrame);
        frozen_->setStyleSheet(QStringLiteral("QTableView { border-right: 2px solid palette(mid); }"));
        // The viewport goes beneath the strip in stacking order, so the strip paints over the
        // columns that scroll under it.
        viewport()->stackUnder(frozen_);
        // Per-pixel scrolling lets moveCursor and scrollTo shift the view by exactly the pixels
        // covered by the strip, not by whole columns.
        setHorizontalScrollMode(ScrollPerPixel);
        connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int width) {
            // Only the widths of frozen columns matter to the strip, and such a change also moves
            // the strip's right edge.
            if (column < frozenCount_) {
                frozen_->setColumnWidth(column, width);
                placeFrozenColumns();
            }
        });
        connect(verticalHeader(), &QHeaderView::sectionResized, this,
                [this](int row, int, int height) { frozen_->setRowHeight(row, height); });
        // The scroll bars are linked both ways. setValue emits nothing when the value does not
        // change, so the pair never loops.
        connect(frozen_->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
                &QAbstractSlider::setValue);
        connect(verticalScrollBar(), &QAbstractSlider::valueChanged, frozen_->verticalScrollBar(),
                &QAbstractSlider::setValue);
        // The strip takes no focus and starts no edits, so its double clicks are passed on as this
        // grid's own.
        connect(frozen_, &QAbstractItemView::doubleClicked, this, &QAbstractItemView::doubleClicked);
        // A reset can change the column count, so the hiding and widths are applied again with the
        // same count.
        connect(model(), &QAbstractItemModel::modelReset, this, [this] { freezeColumns(frozenCount_); });
    }
    // Each column is hidden in the strip except the first frozenCount_, which copy this grid's
    // widths. For example, a count of 2 over 6 columns shows only columns 0 and 1.
    for (int column = 0; column < model()->columnCount(); ++column) {
        frozen_->setColumnHidden(column, column >= frozenCount_);
        if (column < frozenCount_)
            frozen_->setColumnWidth(column, columnWidth(column));
    }
    // A count of 0 hides the strip but keeps it and its connections for a later call.
    frozen_->setVisible(frozenCount_ > 0);
    placeFrozenColumns();
}

// The x where unfrozen cells become visible. For example, frozen widths of 80 and 120 give 200.
int EditGrid::frozenWidth() const {
    int width = 0;
    for (int column = 0; column < frozenCount_; ++column)
        width += columnWidth(column);
    return width;
}

void EditGrid::placeFrozenColumns() {
    if (!frozen_)
        return;
    // The strip sits just right of the row header, inside the frame, and covers the column header
    // as well as the viewport, so its own headings lie over this grid's.
    frozen_->setGeometry(verticalHeader()->width() + frameWidth(), frameWidth(), frozenWidth(),
                         viewport()->height() + horizontalHeader()->height());
}

void EditGrid::resizeEvent(QResizeEvent* event) {
    // The base class runs first, so the header sizes are current before the strip is placed.
    QTableView::resizeEvent(event);
    placeFrozenColumns();
}

void EditGrid::updateGeometries() {
    QTableView::updateGeometries();
    placeFrozenColumns();
}

QModelIndex EditGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
    const QModelIndex current = QTableView::moveCursor(cursorAction, modifiers);
    // Moving left into the columns hidden behind the frozen ones scrolls them out.
    if (frozen_ && cursorAction == MoveLeft && current.column() >= frozenCount_ &&
        visualRect(current).left() < frozenWidth())
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + visualRect(current).left() -
                                        frozenWidth());
    return current;
}

void EditGrid::scrollTo(const QModelIndex& index, ScrollHint hint) {
    // Without a strip, or for an invalid index, the base behaviour is used unchanged.
    if (!frozen_ || !index.isValid()) {
        QTableView::scrollTo(index, hint);
        return;
    }
    // A frozen column is always in view: going to it scrolls to its row only.
    const int sideways = horizontalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    if (index.column() < frozenCount_)
        horizontalScrollBar()->setValue(sideways);
    else if (visualRect(index).left() < frozenWidth())  // hidden behind the frozen columns
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + visualRect(index).left() -
                                        frozenWidth());
}

}  // namespace lrf::widgets
