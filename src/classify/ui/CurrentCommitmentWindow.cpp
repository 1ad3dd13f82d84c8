/*
 * Builds the window over the current exercise's unpaid commitments on the shared classification
 * frame with the current-commitment rules. It shows every entity's rows together, turns off
 * double-click editing and freezes two columns.
 */
#include "classify/ui/CurrentCommitmentWindow.h"

#include "classify/CommitmentClassification.h"

namespace lrf::classify::ui {

CurrentCommitmentWindow::CurrentCommitmentWindow(widgets::WindowHost& host, exercise::DataModule& dataModule,
                                                 QWidget* parent)
    : ClassificationFrame(host, dataModule, std::make_unique<CurrentCommitmentClassification>(),
                          QStringLiteral("TFrmRestosex"),
                          QStringLiteral("Classificação dos Restos à Pagar do Exercício Atual"), parent) {
    setDoubleClickEdits(false);
    // The selector is still filled but cannot be used, so the grid is never narrowed to one
    // entity.
    hideEntitySelector();
    freezeKeyColumns(2);  // "Empenho" and "Ficha"
}

}  // namespace lrf::classify::ui
