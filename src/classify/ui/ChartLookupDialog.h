#pragma once

#include "classify/ui/LookupDialog.h"

namespace lrf::classify::ui {

// The court account lookup, "Pesquisa Plano de Contas do TCE/RV": the court chart with its group
// names (`CdsPlano`). The caller may filter the list (accounts().setFilter, setFiltered) before
// exec(); on showing, the list is read again, so the filter applies to fresh rows. Searches by
// "Grupo", "Código" or "Descrição Código Contabil" keep the caller's filter.
class ChartLookupDialog : public LookupDialog {
    Q_OBJECT
public:
    ChartLookupDialog(db::Connection& connection, MessageSink& messages, QWidget* parent = nullptr);

    dataset::Dataset& accounts() { return list(); }

protected:
    void showEvent(QShowEvent* event) override;
    QString searchStatement(int column, const QString& text) const override;
};

}  // namespace lrf::classify::ui
