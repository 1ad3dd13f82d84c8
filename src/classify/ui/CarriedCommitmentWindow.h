#pragma once

#include "classify/ui/ClassificationFrame.h"

namespace lrf::classify::ui {

// "Classificação dos Restos à Pagar": the unpaid commitments of earlier exercises
// (`CdsEmpenho`), with the entity filter over their allocations, F2 (economic category) and F3
// (court group and code). Editing starts with "&Alterar" only, never with a double-click.
class CarriedCommitmentWindow : public ClassificationFrame {
    Q_OBJECT
public:
    CarriedCommitmentWindow(widgets::WindowHost& host, exercise::DataModule& dataModule,
                            QWidget* parent = nullptr);
};

}  // namespace lrf::classify::ui
