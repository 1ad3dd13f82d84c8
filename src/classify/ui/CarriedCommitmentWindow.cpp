/*
 * Builds the carried commitments window as a classification frame over the carried commitment
 * rules. Editing starts only through the edit button, and the first two key columns are frozen in
 * the grid.
 */
#include "classify/ui/CarriedCommitmentWindow.h"

#include "classify/CommitmentClassification.h"

namespace lrf::classify::ui {

CarriedCommitmentWindow::CarriedCommitmentWindow(widgets::WindowHost& host, exercise::DataModule& dataModule,
                                                 QWidget* parent)
    : ClassificationFrame(host, dataModule, std::make_unique<CarriedCommitmentClassification>(),
                          QStringLiteral("TFrmEmpenho"), QStringLiteral("Classificação dos Restos à Pagar"),
                          parent) {
    setDoubleClickEdits(false);
    freezeKeyColumns(2);  // "Empenho" and "Ficha"
}

}  // namespace lrf::classify::ui
