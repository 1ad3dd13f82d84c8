/*
 * Builds the court account lookup on the shared lookup dialog, with group, code and description
 * columns and searches through the court account statements. The list is read again whenever the
 * program shows the dialog, so a filter the caller set before exec() applies to the fresh rows.
 */
#include "classify/ui/ChartLookupDialog.h"

#include <QShowEvent>
#include <QTableView>

#include "classify/LookupSearch.h"
#include "widgets/DatasetTableModel.h"

namespace lrf::classify::ui {

ChartLookupDialog::ChartLookupDialog(db::Connection& connection, MessageSink& messages, QWidget* parent)
    : LookupDialog(
          connection, messages, QStringLiteral("TFrmPesPlano"),
          QStringLiteral("Pesquisa Plano de Contas do TCE/RV"), QStringLiteral("CdsPlano"),
          CourtAccountSearch::fields(),
          {{QStringLiteral("CODTIPO"), QStringLiteral("Grupo")},
           {QStringLiteral("DESC_TIPO"), QStringLiteral("Nome Grupo")},
           {QStringLiteral("NUM_CONTABIL"), QStringLiteral("Código Contabil")},
           {QStringLiteral("DESC_CONTABIL"), QStringLiteral("Nome Código")}},
          {QStringLiteral("Grupo"), QStringLiteral("Código"), QStringLiteral("Descrição Código Contabil")},
          parent) {
    grid()->setColumnWidth(0, 60);
    grid()->setColumnWidth(1, 260);
    grid()->setColumnWidth(2, 130);
}

void ChartLookupDialog::showEvent(QShowEvent* event) {
    LookupDialog::showEvent(event);
    // Only a show the program asks for rereads the list. A spontaneous one from the window system,
    // such as restoring a minimized window, keeps the current rows and position.
    if (!event->spontaneous())
        reopen(CourtAccountSearch::kStatement);
}

QString ChartLookupDialog::searchStatement(int column, const QString& text) const {
    // The column index is cast to the search's column enumeration, so the grid's searchable
    // columns must keep that order.
    return CourtAccountSearch::statement(static_cast<CourtAccountSearch::Column>(column), text);
}

}  // namespace lrf::classify::ui
