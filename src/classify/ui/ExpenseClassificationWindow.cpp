/*
 * Builds the expense-allocation classification window on the shared classification frame with the
 * expense rules, keeping only the record column in view while the other columns scroll sideways.
 */
#include "classify/ui/ExpenseClassificationWindow.h"

#include "classify/ExpenseClassification.h"

namespace lrf::classify::ui {

ExpenseClassificationWindow::ExpenseClassificationWindow(widgets::WindowHost& host,
                                                         exercise::DataModule& dataModule, QWidget* parent)
    : ClassificationFrame(host, dataModule, std::make_unique<ExpenseClassification>(),
                          QStringLiteral("TFrmDespesa"),
                          QStringLiteral("Classificação das Fichas de Despesa"), parent) {
    freezeKeyColumns(1);  // "Ficha"
}

}  // namespace lrf::classify::ui
