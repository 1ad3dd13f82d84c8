/*
 * Builds the economic category lookup on the shared lookup dialog. It shows the category and its
 * description, searches through the category search statements, and opens positioned on the
 * category the caller gives.
 */
#include "classify/ui/CategoryLookupDialog.h"

#include <QTableView>

#include "classify/LookupSearch.h"
#include "widgets/DatasetTableModel.h"

namespace lrf::classify::ui {

CategoryLookupDialog::CategoryLookupDialog(db::Connection& connection, MessageSink& messages, QWidget* parent)
    : LookupDialog(connection, messages, QStringLiteral("TFrmPesCatec"), QStringLiteral("Pesquisa TabCatec"),
                   QStringLiteral("CdsCatec"), CategorySearch::fields(),
                   {{QStringLiteral("CATEC"), QStringLiteral("Categ.Econ.")},
                    {QStringLiteral("NOME"), QStringLiteral("Descrição")}},
                   {QStringLiteral("Cat.Econ."), QStringLiteral("Descrição")}, parent) {
    grid()->setColumnWidth(0, 120);
}

void CategoryLookupDialog::openAt(const QString& category) {
    reopen(CategorySearch::kStatement);
    // A category that is not found leaves the list on its first row. An inactive list is not moved
    // at all.
    if (list().isActive() && !list().locate(QStringLiteral("CATEC"), category))
        list().first();
    showCurrentRecord();
}

QString CategoryLookupDialog::searchStatement(int column, const QString& text) const {
    // The grid's column index is cast to the search's column enumeration, so the searchable
    // columns must keep that enumeration's order.
    return CategorySearch::statement(static_cast<CategorySearch::Column>(column), text);
}

}  // namespace lrf::classify::ui
