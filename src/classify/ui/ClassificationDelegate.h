#pragma once

#include <QHash>
#include <QStyledItemDelegate>
#include <QVector>
#include <functional>

#include "classify/Classification.h"
#include "widgets/Palette.h"

namespace lrf::widgets {
class DatasetTableModel;
}

namespace lrf::classify {
class CourtChart;
}

namespace lrf::classify::ui {

// Paints the classification grids: alternating row colours by record number, the selected
// cell in orange, and the court columns grey (to be given) or red (not accepted by the court
// chart) as the colour checks say. The checks of a row run once, for all its columns, when
// the row is first painted; invalidate() when the rows or the chart change.
class ClassificationDelegate : public QStyledItemDelegate {
public:
    // The colours of one row's cells, column by column.
    using RowColours = std::function<QVector<CellColour>(int row)>;

    ClassificationDelegate(RowColours rowColours, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    void invalidate() { cache_.clear(); }
    void invalidateRow(int row) { cache_.remove(row); }

    // The colours of the rows (record numbers from 1), also used by the lookup windows.
    static QColor oddRowColour() { return widgets::palette::kOddRow; }
    static QColor evenRowColour() { return widgets::palette::kEvenRow; }
    static QColor selectedColour() { return widgets::palette::kSelectedCell; }
    static QColor greyColour() { return widgets::palette::kCodeToGive; }
    static QColor redColour() { return widgets::palette::kCodeRefused; }

private:
    CellColour colourOf(int row, int column) const;

    RowColours rowColours_;
    mutable QHash<int, QVector<CellColour>> cache_;
};

// The colours of a grid's rows as the classification's checks give them against the chart.
ClassificationDelegate::RowColours checkedRowColours(widgets::DatasetTableModel& model,
                                                     const Classification& classification,
                                                     const CourtChart& chart);

// Row colours only, for grids without checks (the lookup windows).
class RowColourDelegate : public ClassificationDelegate {
public:
    explicit RowColourDelegate(QObject* parent = nullptr);
};

}  // namespace lrf::classify::ui
