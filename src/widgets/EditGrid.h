#pragma once

#include <QTableView>

namespace lrf::widgets {

// A grid whose open cell editor the window's buttons can take in ("&Confirmar") or drop
// ("Cancela&r"), whatever delegate opened it.
class EditGrid : public QTableView {
    Q_OBJECT
public:
    using QTableView::QTableView;

    // Writes what is typed in the open cell editor into its row and closes the editor.
    void commitPendingEdit();
    // Closes the open cell editor; what was typed there is dropped.
    void discardPendingEdit();

private:
    QWidget* openEditor() const;
};

}  // namespace lrf::widgets
