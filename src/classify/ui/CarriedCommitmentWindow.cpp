#include "classify/ui/CarriedCommitmentWindow.h"

#include "classify/CommitmentClassification.h"

namespace lrf::classify::ui {

CarriedCommitmentWindow::CarriedCommitmentWindow(widgets::WindowHost& host, exercise::DataModule& dataModule,
                                                 QWidget* parent)
    : ClassificationFrame(host, dataModule, std::make_unique<CarriedCommitmentClassification>(),
                          QStringLiteral("TFrmEmpenho"), QStringLiteral("Classificação dos Restos à Pagar"),
                          parent) {
    setDoubleClickEdits(false);
    setColumnWidths({60, 45, 35, 75, 35, 50, 45, 50, 150, 100, 75, 90});
}

}  // namespace lrf::classify::ui
