#pragma once

#include <QDialog>
#include <QStringList>

#include "dataset/Dataset.h"

class QButtonGroup;
class QLineEdit;
class QPushButton;
class QTableView;

namespace lrf {
class MessageSink;
}
namespace lrf::db {
class Connection;
}
namespace lrf::dataset {
struct GridColumn;
}
namespace lrf::widgets {
class DatasetTableModel;
}  // namespace lrf::widgets

namespace lrf::classify::ui {

// The frame of the lookup windows: a list over a dataset the caller may filter, a search field
// (Enter runs the search and moves to the list), "&Localizar", radio buttons choosing the search
// column, the four navigation buttons, "&Confirmar" (also Enter or a double-click on the list) and
// "Fecha&r". The caller
// reads the chosen row from list() once exec() returned Accepted.
class LookupDialog : public QDialog {
    Q_OBJECT
public:
    ~LookupDialog() override;

    dataset::Dataset& list() { return list_; }
    QTableView* grid() const { return grid_; }
    widgets::DatasetTableModel& model() const { return *model_; }

    // "&Localizar": reopens the list with the statement of the chosen column and the typed text.
    void search();
    // Closes and reopens the list with a statement; an error of the database is shown and leaves
    // the list closed until the next search.
    void reopen(const QString& statement);

protected:
    LookupDialog(db::Connection& connection, MessageSink& messages, const QString& name,
                 const QString& caption, const QString& datasetName, QList<dataset::FieldDef> fields,
                 const QList<dataset::GridColumn>& columns, const QStringList& searchColumns,
                 QWidget* parent);

    // The statement of a search by the radio button at `column` for the typed text.
    virtual QString searchStatement(int column, const QString& text) const = 0;
    // Makes the list's current record the grid's current row.
    void showCurrentRecord();

private:
    void confirm();
    void move(void (dataset::Dataset::*step)());

    db::Connection& connection_;
    MessageSink& messages_;
    dataset::Dataset list_;
    widgets::DatasetTableModel* model_;
    QTableView* grid_;
    QLineEdit* searchField_;
    QButtonGroup* searchColumns_;
};

}  // namespace lrf::classify::ui
