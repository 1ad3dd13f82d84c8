#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <functional>

namespace lrf::dataset {
class Dataset;
}  // namespace lrf::dataset

namespace lrf::widgets {

// A grid column over a dataset field.
struct GridColumn {
    QString field;
    QString title;
    bool readOnly = false;
    // "#,0.00" (grouped, two decimals), "#,0.00;-#,0.00" (the same, "-" before negatives) or
    // empty: the value as stored.
    QString displayPattern;
    // Turns a typed text into the value to store, throwing lrf::Error with the reason when the
    // text is refused; empty: the field's own conversion.
    std::function<QVariant(const QString&)> typedValue = {};
};

// The grid's view of a dataset: one row per record of the dataset's view (its filter applies),
// one column per GridColumn. Editing goes through the dataset as the grids of the windows edit:
// a changed cell puts its record into edit, and moving to another record posts it. Numbers are
// shown and typed in the workstation's form (Brazilian Portuguese).
class DatasetTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    DatasetTableModel(dataset::Dataset& dataset, QList<GridColumn> columns, QObject* parent = nullptr);

    dataset::Dataset& dataset() const { return dataset_; }
    const QList<GridColumn>& columns() const { return columns_; }
    int columnOf(const QString& field) const;  // -1 when the grid does not show it

    // The whole grid may be edited only while this is on (the windows' editing state).
    void setEditable(bool editable);
    bool isEditable() const { return editable_; }

    // Re-reads the dataset after its filter, records or order changed behind the model's back.
    void reload();
    // Makes the record of a grid row the dataset's current record (posting a pending edit).
    void moveTo(int row) const;

    // The value as the grid shows it.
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
    QList<GridColumn> columns_;
    bool editable_ = false;
    std::function<QVariant(int, int)> background_;
};

}  // namespace lrf::widgets
