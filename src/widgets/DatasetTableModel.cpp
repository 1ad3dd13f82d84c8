#include "widgets/DatasetTableModel.h"

#include <QColor>
#include <QDateTime>
#include <QLocale>
#include <cmath>
#include <optional>

#include "common/BrazilianLocale.h"
#include "common/Error.h"
#include "dataset/Dataset.h"

namespace lrf::widgets {

namespace {

const QString kDateFormat = QStringLiteral("dd/MM/yyyy");

// A typed number: the workstation's form first ("1.234,56"), then the plain one ("1234.56").
std::optional<double> typedNumber(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0.0;
    bool ok = false;
    double value = brazilianLocale().toDouble(trimmed, &ok);
    if (!ok)
        value = QLocale::c().toDouble(trimmed, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

}  // namespace

DatasetTableModel::DatasetTableModel(dataset::Dataset& dataset, QList<dataset::GridColumn> columns,
                                     QObject* parent)
    : QAbstractTableModel(parent), dataset_(dataset), columns_(std::move(columns)) {}

int DatasetTableModel::columnOf(const QString& field) const {
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void DatasetTableModel::setEditable(bool editable) {
    editable_ = editable;
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void DatasetTableModel::reload() {
    beginResetModel();
    endResetModel();
}

void DatasetTableModel::moveTo(int row) const {
    if (dataset_.recNo() != row + 1)
        dataset_.setRecNo(row + 1);
}

void DatasetTableModel::setBackground(std::function<QVariant(int, int)> background) {
    background_ = std::move(background);
}

QString DatasetTableModel::displayText(const QVariant& value, const QString& pattern) {
    if (value.isNull())
        return {};
    // Dates as the workstation writes them; a time of day only when there is one.
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(kDateFormat);
    if (value.typeId() == QMetaType::QDateTime) {
        const QDateTime moment = value.toDateTime();
        return moment.time() == QTime(0, 0) ? moment.date().toString(kDateFormat)
                                            : moment.toString(kDateFormat + QStringLiteral(" HH:mm:ss"));
    }
    if (pattern.isEmpty()) {
        if (value.typeId() == QMetaType::Double)
            return brazilianLocale().toString(value.toDouble(), 'g', 15);
        return value.toString();
    }
    // Both patterns group thousands and keep two decimals; the second writes "-" before negatives,
    // which the first does as well for a negative number. An amount kept as text is read in the
    // form it was typed ("1500,00"); a text that is no amount is shown as it is.
    double amount = value.toDouble();
    if (value.typeId() == QMetaType::QString) {
        const std::optional<double> typed = typedNumber(value.toString());
        if (!typed)
            return value.toString();
        amount = *typed;
    }
    return brazilianLocale().toString(amount, 'f', 2);
}

int DatasetTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !dataset_.isActive() ? 0 : dataset_.recordCount();
}

int DatasetTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant DatasetTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const dataset::GridColumn& column = columns_[index.column()];
    if (role == Qt::BackgroundRole)
        return background_ ? background_(index.row(), index.column()) : QVariant();
    if (role == Qt::ForegroundRole)
        return background_ ? QVariant(QColor(Qt::black)) : QVariant();
    // Amounts (an amount kept as text among them) line up on their decimals.
    if (role == Qt::TextAlignmentRole)
        return !column.displayPattern.isEmpty() ||
                       (dataset::isNumericType(dataset_.field(column.field).type) &&
                        !dataset::isIntegerType(dataset_.field(column.field).type))
                   ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                   : QVariant();
    // A description cut to fit its column reads whole under the pointer.
    if (role == Qt::ToolTipRole)
        return dataset::isNumericType(dataset_.field(column.field).type) ? QVariant()
                                                                         : data(index, Qt::DisplayRole);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    // Painting reads every row in place: moving to it would post the record being edited.
    const QVariant value = dataset_.valueAt(index.row() + 1, dataset_.requireField(column.field));
    // The editor opens on the text as stored (an amount kept as text as it was typed).
    if (role == Qt::EditRole && value.typeId() == QMetaType::QString)
        return value;
    if (role == Qt::EditRole && value.typeId() == QMetaType::Double) {
        QLocale plain = brazilianLocale();
        plain.setNumberOptions(QLocale::OmitGroupSeparator);
        return plain.toString(value.toDouble(), 'g', 15);
    }
    return displayText(value, column.displayPattern);
}

QVariant DatasetTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columns_.size())
        return columns_[section].title;
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags DatasetTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && editable_ && columns_[index.column()].editable &&
        !dataset_.field(columns_[index.column()].field).readOnly)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool DatasetTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const dataset::GridColumn& column = columns_[index.column()];
    const dataset::FieldDef& field = dataset_.field(column.field);
    QVariant stored = value;
    if (column.typedValue && value.typeId() == QMetaType::QString) {
        try {
            stored = column.typedValue(value.toString());
        } catch (const Error& error) {
            emit valueRejected(error.message());
            return false;
        }
    } else if (dataset::isNumericType(field.type) && value.typeId() == QMetaType::QString) {
        const std::optional<double> number = typedNumber(value.toString());
        if (!number) {
            emit valueRejected(QStringLiteral("'%1' não é um valor válido para %2.")
                                   .arg(value.toString(), column.title.trimmed()));
            return false;
        }
        stored = *number;
    }
    try {
        moveTo(index.row());
        if (dataset_.state() == dataset::Dataset::State::Browse)
            dataset_.edit();
        dataset_.setValue(column.field, stored);
    } catch (const Error& error) {
        emit valueRejected(error.message());
        return false;
    }
    emit dataChanged(index, index);
    return true;
}

}  // namespace lrf::widgets
