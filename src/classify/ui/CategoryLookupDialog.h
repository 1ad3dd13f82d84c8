#pragma once

#include "classify/ui/LookupDialog.h"

namespace lrf::classify::ui {

// The economic category lookup, "Pesquisa TabCatec" (`CdsCatec`): searches by "Cat.Econ." or
// "Descrição". The caller opens it positioned on its current category with openAt().
class CategoryLookupDialog : public LookupDialog {
    Q_OBJECT
public:
    CategoryLookupDialog(db::Connection& connection, MessageSink& messages, QWidget* parent = nullptr);

    dataset::Dataset& categories() { return list(); }
    // Reads the whole table and goes to `category` (the first row when it is not there).
    void openAt(const QString& category);

protected:
    QString searchStatement(int column, const QString& text) const override;
};

}  // namespace lrf::classify::ui
