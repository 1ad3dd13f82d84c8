/*
 * Paints the classification grids and caches each row's cell colours, which a row-colour function
 * computes once for all of the row's columns. checkedRowColours builds that function from the
 * classification's column checks against the court chart, reading each row in place through the
 * dataset's view. RowColourDelegate passes no function, so only the alternating and selection
 * colours apply.
 */
#include "classify/ui/ClassificationDelegate.h"

#include <QApplication>
#include <QPainter>

#include "classify/RowFields.h"
#include "widgets/DatasetTableModel.h"

namespace lrf::classify::ui {

ClassificationDelegate::ClassificationDelegate(RowColours rowColours, QObject* parent)
    : QStyledItemDelegate(parent), rowColours_(std::move(rowColours)) {}

CellColour ClassificationDelegate::colourOf(int row, int column) const {
    // With no colour function every cell is Base, which is how the lookup grids get row colours
    // only.
    if (!rowColours_)
        return CellColour::Base;
    auto found = cache_.find(row);
    // The first paint of a row runs the checks for every column and stores them; later paints of
    // that row read the cache until it is invalidated.
    if (found == cache_.end())
        found = cache_.insert(row, rowColours_(row));
    // Columns beyond the row's colour list paint as Base.
    return column < found->size() ? found->at(column) : CellColour::Base;
}

void ClassificationDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    // Record numbers start at 1, so view row 0 is record 1 and takes the odd colour.
    QColor background = (index.row() + 1) % 2 == 1 ? oddRowColour() : evenRowColour();
    QColor text = Qt::black;
    if (option.state & (QStyle::State_Selected | QStyle::State_HasFocus))
        background = selectedColour();
    // The check colour is applied after the selection colour, so a grey or red cell keeps its
    // colour even when selected.
    switch (colourOf(index.row(), index.column())) {
        case CellColour::Grey:
            background = greyColour();
            text = Qt::black;
            break;
        case CellColour::Red:
            background = redColour();
            text = QApplication::palette().color(QPalette::Base);  // the system window colour
            break;
        case CellColour::Base:
            break;
    }
    painter->fillRect(option.rect, background);
    // The style paints the item over this fill. Giving it the same background, and the same colour
    // for the highlight, keeps the style's selection highlight from covering the colours chosen
    // here.
    cell.backgroundBrush = background;
    cell.palette.setColor(QPalette::Text, text);
    cell.palette.setColor(QPalette::HighlightedText, text);
    cell.palette.setColor(QPalette::Highlight, background);
    // Without the focus state the style draws no focus frame over the cell.
    cell.state &= ~QStyle::State_HasFocus;
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, option.widget);
}

ClassificationDelegate::RowColours checkedRowColours(widgets::DatasetTableModel& model,
                                                     const Classification& classification,
                                                     const CourtChart& chart) {
    // The function holds the model, the classification and the chart by reference, so these must
    // outlive the delegate. A chart reassigned in place is seen on the next check.
    return [&model, &classification, &chart](int row) {
        // Read in place, as the model reads it for display: moving there would post the record in
        // edit, and a post may refuse it with a message from inside a paint.
        const RowFields fields = RowFields::inView(model.dataset(), row + 1);
        QVector<CellColour> colours;
        for (const dataset::GridColumn& column : classification.columns())
            colours.append(classification.cellColour(fields, column.title, chart));
        return colours;
    };
}

// No colour function, so every cell paints as Base.
RowColourDelegate::RowColourDelegate(QObject* parent) : ClassificationDelegate({}, parent) {}

}  // namespace lrf::classify::ui
