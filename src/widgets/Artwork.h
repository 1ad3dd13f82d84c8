#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>

namespace lrf::widgets {

// The program's pictures, drawn rather than shipped so that they stay sharp at any scale.

// The court's emblem at the left of the header: a shield with the letters TCE.
QPixmap headerEmblem(int side);
// The band beside the emblem with the module's name.
QPixmap headerBanner(QSize size);
// The background of the wait window.
QPixmap waitBackground(QSize size);
// Pictograms of the navigation buttons, on a tile of the group's colour.
enum class NavigationPictogram { Globe, Table, Document, Checklist, Pencil };
QIcon navigationIcon(NavigationPictogram pictogram, const QColor& tile);

// Icons of the two exit buttons: an open door and a power switch.
QIcon exitDoorIcon();
QIcon powerIcon();

}  // namespace lrf::widgets
