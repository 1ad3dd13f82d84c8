#include "classify/ui/CurrentCommitmentWindow.h"

#include "classify/CommitmentClassification.h"

namespace lrf::classify::ui {

CurrentCommitmentWindow::CurrentCommitmentWindow(widgets::WindowHost& host, exercise::DataModule& dataModule,
                                                 QWidget* parent)
    : ClassificationFrame(host, dataModule, std::make_unique<CurrentCommitmentClassification>(),
                          QStringLiteral("TFrmRestosex"), QStringLiteral("Frmrestosex"), parent) {
    setDoubleClickEdits(false);
    hideEntitySelector();
    setColumnWidths({60, 45, 35, 75, 35, 50, 45, 50, 150, 100, 75, 90});
}

}  // namespace lrf::classify::ui
