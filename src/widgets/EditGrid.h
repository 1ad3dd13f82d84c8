#pragma once

#include <QTableView>

namespace lrf::widgets {

// A grid whose open cell editor the window's buttons can take in ("&Confirmar") or drop
// ("Cancela&r"), whatever delegate opened it. Its columns take their contents' width, and its
// first columns (a row's key) may stay in view while the others scroll sideways, so that on a
// narrow screen the columns being edited are reached without losing the row they belong to.
class EditGrid : public QTableView {
    Q_OBJECT
public:
    using QTableView::QTableView;

    // Writes what is typed in the open cell editor into its row and closes the editor.
    void commitPendingEdit();
    // Closes the open cell editor; what was typed there is dropped.
    void discardPendingEdit();

    // Every column as wide as its heading and contents; none stretched over empty space.
    void fitColumnsToContents();
    // Keeps the first `count` columns in view (call once the model and the delegate are set).
    void freezeColumns(int count);
    int frozenColumns() const { return frozenCount_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    void updateGeometries() override;

private:
    QWidget* openEditor() const;
    int frozenWidth() const;
    void placeFrozenColumns();

    QTableView* frozen_ = nullptr;
    int frozenCount_ = 0;
};

}  // namespace lrf::widgets
