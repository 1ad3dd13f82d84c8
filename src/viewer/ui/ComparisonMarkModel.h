#pragma once

#include <QIdentityProxyModel>

#include "viewer/ComparisonMarks.h"

namespace lrf::viewer::ui {

// The grid's table with the comparison's marks on it: a marked cell is written in red and bold
// with a red square, and its tooltip says what the other document has. Over any table model
// whose columns are the display table's fields.
class ComparisonMarkModel : public QIdentityProxyModel {
    Q_OBJECT
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // The marks of the table shown, by row and field name; fields name the columns in order.
    void setMarks(CellMarks marks, QStringList fields);

    QVariant data(const QModelIndex& index, int role) const override;

private:
    const QString* markOf(const QModelIndex& index) const;

    CellMarks marks_;
    QStringList fields_;
};

}  // namespace lrf::viewer::ui
