#pragma once

#include <QColor>

// The program's colours, named by what they paint; every window and picture takes its colours
// from here. A style sheet writes one with QColor::name() ("#1f4e8c").
namespace lrf::widgets::palette {

// The court's colours: headings, the emblem, the open navigation group, the wait window.
inline constexpr QColor kCourtBlue(0x1f, 0x4e, 0x8c);
inline constexpr QColor kCourtBlueDark(0x12, 0x2f, 0x58);
inline constexpr QColor kCourtGold(0xe0, 0xb0, 0x3c);

// The main window: its header, the area behind the child windows, the navigation groups' tabs
// and the tiles of the navigation icons (documents, classification, manual entry).
inline constexpr QColor kHeaderBackground(0xf2, 0xf5, 0xfa);
inline constexpr QColor kWorkspaceBackground(0x8a, 0x9b, 0xb0);
inline constexpr QColor kGroupTab(0xdf, 0xe6, 0xf0);
inline constexpr QColor kGroupTabBorder(0xb8, 0xc4, 0xd6);
inline constexpr QColor kDocumentsTile = kCourtBlue;
inline constexpr QColor kClassificationTile(0x2e, 0x7d, 0x4f);
inline constexpr QColor kManualEntryTile(0xc0, 0x7a, 0x1c);

// The editable grids (classification, manual entry) and the lookups: rows alternate by record
// number from 1 (the first is odd), the selected cell is orange; a court code still to be given
// is grey, one the court chart refuses red.
inline constexpr QColor kOddRow(215, 232, 227);
inline constexpr QColor kEvenRow(245, 250, 248);
inline constexpr QColor kSelectedCell(255, 204, 102);
inline constexpr QColor kCodeToGive(128, 128, 128);
inline constexpr QColor kCodeRefused(255, 0, 0);

// The viewer's grid: its own lighter shades and an amber selected cell.
inline constexpr QColor kViewerOddRow(239, 239, 230);
inline constexpr QColor kViewerEvenRow(247, 247, 239);
inline constexpr QColor kViewerSelectedCell(247, 222, 156);

// Pictures: the tick of a written conta in the generator's log, the exit door and its arrow, the
// power button's light and shade.
inline constexpr QColor kWrittenTick(0x2e, 0x7d, 0x32);
inline constexpr QColor kDoor(0xc8, 0x8a, 0x4a);
inline constexpr QColor kExitArrow(0xb0, 0x20, 0x20);
inline constexpr QColor kPowerLight(0xe8, 0x4a, 0x3a);
inline constexpr QColor kPowerShade(0x9a, 0x18, 0x10);

}  // namespace lrf::widgets::palette
