#pragma once

#include "classify/ui/ClassificationFrame.h"

namespace lrf::classify::ui {

// The unpaid commitments of the current exercise (`CdsRestosEx`): every entity's at once (the
// entity selector is hidden), only the court group and code editable, F3 over the whole court
// chart, no double-click shortcut. Its caption is "Frmrestosex".
class CurrentCommitmentWindow : public ClassificationFrame {
    Q_OBJECT
public:
    CurrentCommitmentWindow(widgets::WindowHost& host, exercise::DataModule& dataModule,
                            QWidget* parent = nullptr);
};

}  // namespace lrf::classify::ui
