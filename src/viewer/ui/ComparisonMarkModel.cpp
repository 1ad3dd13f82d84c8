/*
 * Lays comparison marks over any source table. setMarks stores the marks, keyed by row and field
 * name, together with the list that names each column. data looks each cell up there: for a marked
 * cell it changes the tooltip, foreground, decoration and font roles, and every other case passes
 * through to the source unchanged.
 */
#include "viewer/ui/ComparisonMarkModel.h"

#include <QBrush>
#include <QColor>
#include <QFont>

namespace lrf::viewer::ui {

namespace {

const QColor kMarkColour(0xb0, 0x00, 0x20);

}  // namespace

void ComparisonMarkModel::setMarks(CellMarks marks, QStringList fields) {
    // The reset makes attached views query every cell again, since any cell's mark may have
    // changed.
    beginResetModel();
    marks_ = std::move(marks);
    fields_ = std::move(fields);
    endResetModel();
}

const QString* ComparisonMarkModel::markOf(const QModelIndex& index) const {
    // Columns past the end of the field list have no name, so they never carry a mark.
    if (marks_.isEmpty() || index.column() >= fields_.size())
        return nullptr;
    const auto found = marks_.constFind({index.row(), fields_[index.column()]});
    return found == marks_.constEnd() ? nullptr : &*found;
}

QVariant ComparisonMarkModel::data(const QModelIndex& index, int role) const {
    const QString* mark = markOf(index);
    if (!mark)
        return QIdentityProxyModel::data(index, role);
    switch (role) {
        case Qt::ToolTipRole:
            return *mark;
        case Qt::ForegroundRole:
            return QBrush(kMarkColour);
        case Qt::DecorationRole:
            return kMarkColour;
        case Qt::FontRole: {
            // The source's font is kept and only made bold, so any size or family set below
            // survives.
            QFont font = QIdentityProxyModel::data(index, role).value<QFont>();
            font.setBold(true);
            return font;
        }
        default:
            return QIdentityProxyModel::data(index, role);
    }
}

}  // namespace lrf::viewer::ui
