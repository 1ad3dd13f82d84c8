#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <functional>

#include "dataset/GridColumn.h"

namespace lrf::dataset {
class Dataset;
}  // namespace lrf::dataset

namespace lrf::widgets {

// The grid's view of a dataset: one row per record of the dataset's view (its filter applies),
// one column per dataset::GridColumn. Editing goes through the dataset as the grids of the windows edit:
// a changed cell puts its record into edit, and moving to another record posts it. Numbers are
// shown and typed in the workstation's form (Brazilian Portuguese).
class DatasetTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    DatasetTableModel(dataset::Dataset& dataset, QList<dataset::GridColumn> columns,
                      QObject* parent = nullptr);

    dataset::Dataset& dataset() const { return dataset_; }
    const QList<dataset::GridColumn>& columns() const { return columns_; }
    int columnOf(const QString& field) const;  // -1 when the grid does not show it

    // The editable columns may be edited only while this is on (the windows' editing state).
    void setEditable(bool editable);

    // Re-reads the dataset after its filter, records or order changed behind the model's back.
    void reload();
    // Makes the record of a grid row the dataset's current record (posting a pending edit).
    void moveTo(int row) const;

    // The value as the grid shows it: dates "dd/MM/yyyy", amounts of a pattern (numbers, or texts
    // that hold an amount) with grouped thousands and two decimals.
    static QString displayText(const QVariant& value, const QString& pattern);

    // An optional background per cell, for windows that colour their rows (their text is black).
    void setBackground(std::function<QVariant(int row, int column)> background);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

signals:
    // A typed value the field cannot take; the text says why, in the user's language.
    void valueRejected(const QString& message);

private:
    dataset::Dataset& dataset_;
    QList<dataset::GridColumn> columns_;
    bool editable_ = false;
    std::function<QVariant(int, int)> background_;
};

}  // namespace lrf::widgets
