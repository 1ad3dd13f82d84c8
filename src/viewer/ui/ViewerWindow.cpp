/*
 * Loads a generated document from a folder into a ViewerSession, shows one tipo at a time, and can
 * compare the document with another and chart the shown tipo. The grid always sits on three model
 * layers, stacked in this order: DatasetTableModel over the session's table, AmountsAsRead for
 * amounts in the Brazilian form, and ComparisonMarkModel for the marks. comparison_ holds the
 * result of comparing the loaded document with another folder's document. showComparisonMarks
 * recomputes the marks and the summary whenever the table or the comparison changes. Every action
 * runs through runReported with the host, and the last folder used fills the field when the window
 * opens.
 */
#include "viewer/ui/ViewerWindow.h"

#include <QDateTime>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "compare/DocumentComparison.h"
#include "dataset/Dataset.h"
#include "model/DocumentFile.h"
#include "viewer/ColumnText.h"
#include "viewer/ui/ChartDialog.h"
#include "viewer/ui/ComparisonMarkModel.h"
#include "widgets/DatasetTableModel.h"
#include "widgets/Palette.h"
#include "widgets/RememberedChoices.h"
#include "widgets/ReportedAction.h"
#include "widgets/WaitWindow.h"
#include "widgets/WindowHost.h"

namespace lrf::viewer::ui {

namespace {

// Used both as the folder dialog's caption and as the folder button's tooltip.
const QString kFolderCaption = QStringLiteral("Local do Arquivo XML");
// Upper bound in pixels for the first column after it is sized to its contents.
constexpr int kWidestNameColumn = 480;

// Names, codes and the other values read from the left, ids and period numbers are centred,
// amounts line up on the right.
Qt::Alignment columnAlignment(const dataset::FieldDef& field) {
    // The type is checked before the name, so an integer field named like a text column is still
    // centred.
    if (field.type == dataset::FieldType::Integer)
        return Qt::AlignHCenter;
    for (const QString& text : {kNameColumn, kValueColumn, kOtherValuesColumn})
        if (field.name.compare(text, Qt::CaseInsensitive) == 0)
            return Qt::AlignLeft;
    return Qt::AlignRight;
}

// A caption as the user reads it in a menu: an ampersand of a name is shown, not taken as a
// keyboard accelerator.
QString menuText(const QString& caption) {
    QString text = caption;
    // Doubling turns "Caixa & Bancos" into "Caixa && Bancos", which the menu draws with one
    // ampersand.
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// Every column of the tipo's table, titled in Portuguese, read-only.
QList<dataset::GridColumn> gridColumns(const dataset::Dataset& table) {
    QList<dataset::GridColumn> columns;
    for (const dataset::FieldDef& field : table.fields())
        columns.append({field.name, columnHeading(field.name)});
    return columns;
}

// Placed in the title line after a load, when no tipo is shown yet.
const QString kChooseTipo = QStringLiteral("Escolha no botão \"Menu\" o tipo a visualizar.");

}  // namespace

// Rows alternate between two light shades, counted as record numbers from 1 (the first row is
// an odd one); the selected or focused cell is amber; text is black. Columns are aligned as the
// report aligns them.
class ViewerWindow::GridColours : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void setAlignments(QList<Qt::Alignment> alignments) { alignments_ = std::move(alignments); }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem cell(option);
        const bool highlighted = cell.state & (QStyle::State_Selected | QStyle::State_HasFocus);
        // row() counts from 0, so row 0 (record 1) takes the odd colour and row 1 the even one.
        const bool odd = index.row() % 2 == 0;
        painter->fillRect(cell.rect, highlighted ? widgets::palette::kViewerSelectedCell
                                     : odd       ? widgets::palette::kViewerOddRow
                                                 : widgets::palette::kViewerEvenRow);
        // Selection and focus are cleared after the fill, so the base paint draws no style
        // highlight or focus frame over the selected colour, and the text stays black.
        cell.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        cell.palette.setColor(QPalette::Text, Qt::black);
        QStyledItemDelegate::paint(painter, cell, index);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        // Columns with no alignment entry keep the style's default; vertical centring is always
        // added.
        if (index.column() < alignments_.size())
            option->displayAlignment = alignments_[index.column()] | Qt::AlignVCenter;
    }

private:
    QList<Qt::Alignment> alignments_;
};

// The tipo's table as the user reads it: amounts in the Brazilian form, as the report prints them
// (the table itself keeps the document's own text).
class ViewerWindow::AmountsAsRead : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        const QVariant value = QIdentityProxyModel::data(index, role);
        // Invalid indices and every role except display pass through, so edit and other roles
        // still give the table's own text.
        if (role != Qt::DisplayRole || !index.isValid())
            return value;
        // The cast relies on showTable always setting a DatasetTableModel as this proxy's source.
        // The column's field name and the raw text together choose the formatting.
        const auto* table = static_cast<const widgets::DatasetTableModel*>(sourceModel());
        return columnValueText(table->columns().at(index.column()).field, value.toString());
    }
};

ViewerWindow::ViewerWindow(widgets::WindowHost& host, exercise::DataModule& dataModule, QWidget* parent)
    : QWidget(parent),
      host_(host),
      dataModule_(dataModule),
      folderChooser_(widgets::chooseFolderWithDialog),
      reportPreview_(showReportPreview) {
    setObjectName(QStringLiteral("TFrmDados"));
    setWindowTitle(QStringLiteral("Visualização do XML"));
    buildControls();
}

ViewerWindow::~ViewerWindow() {
    // The grid lets go of the model before the model goes.
    grid_->setModel(nullptr);
    // markedModel_ is a child object, deleted by QWidget's destructor only after shown_ and model_
    // are gone, so it is detached from its source first.
    markedModel_->setSourceModel(nullptr);
}

void ViewerWindow::setFolderChooser(widgets::FolderChooser chooser) {
    // Passing an empty chooser restores the dialog, so folderChooser_ is always callable.
    folderChooser_ = chooser ? std::move(chooser) : widgets::FolderChooser(widgets::chooseFolderWithDialog);
}

void ViewerWindow::setReportPreview(ReportPreview preview) {
    // Passing an empty preview restores showReportPreview.
    reportPreview_ = preview ? std::move(preview) : ReportPreview(showReportPreview);
}

void ViewerWindow::buildControls() {
    auto* folderLabel = new QLabel(QStringLiteral("Selecione o Local do Arquivo XML"), this);
    folderField_ = new QLineEdit(this);
    folderField_->setObjectName(QStringLiteral("EdtLocal"));
    // The path only arrives through the folder button or the remembered folder, formatted by
    // folderFieldText.
    folderField_->setReadOnly(true);
    folderField_->setMinimumWidth(420);
    folderLabel->setBuddy(folderField_);
    folderButton_ = new QToolButton(this);
    folderButton_->setObjectName(QStringLiteral("EdtLocalButton"));
    folderButton_->setText(QStringLiteral("..."));
    folderButton_->setToolTip(kFolderCaption);

    // The ampersands in these captions give Alt shortcuts for C, M, I, P, G and R.
    loadButton_ = new QPushButton(QStringLiteral("&Carregar XML"), this);
    loadButton_->setObjectName(QStringLiteral("btnCarregar"));
    menuButton_ = new QToolButton(this);
    menuButton_->setObjectName(QStringLiteral("btnMenu"));
    menuButton_->setText(QStringLiteral("&Menu"));
    // InstantPopup opens the menu on any click; the button stays disabled until attachMenu gives
    // it one.
    menuButton_->setPopupMode(QToolButton::InstantPopup);
    menuButton_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    menuButton_->setEnabled(false);
    printButton_ = new QPushButton(QStringLiteral("&Imprimir"), this);
    printButton_->setObjectName(QStringLiteral("btnImprimir"));
    printButton_->setEnabled(false);  // until a tipo is shown
    compareButton_ = new QPushButton(QStringLiteral("Com&parar com…"), this);
    compareButton_->setObjectName(QStringLiteral("btnComparar"));
    // Enabled by loadDocument, since comparing needs the loaded document's folder.
    compareButton_->setEnabled(false);
    chartButton_ = new QPushButton(QStringLiteral("&Gráfico"), this);
    chartButton_->setObjectName(QStringLiteral("btnGrafico"));
    // Enabled by showTable whenever a tipo is shown.
    chartButton_->setEnabled(false);
    comparisonSummary_ = new QLabel(this);
    comparisonSummary_->setObjectName(QStringLiteral("lblComparacao"));
    comparisonSummary_->setTextFormat(Qt::PlainText);
    // Created once for the window's lifetime; showTable only swaps its source.
    markedModel_ = new ComparisonMarkModel(this);
    closeButton_ = new QPushButton(QStringLiteral("Fecha&r"), this);
    closeButton_->setObjectName(QStringLiteral("btnFechar"));
    // Compare and chart buttons are left at their natural width.
    for (QWidget* button : {static_cast<QWidget*>(loadButton_), static_cast<QWidget*>(menuButton_),
                            static_cast<QWidget*>(printButton_), static_cast<QWidget*>(closeButton_)})
        button->setMinimumWidth(110);

    tipoTitle_ = new QLabel(this);
    tipoTitle_->setObjectName(QStringLiteral("lblTipo"));
    tipoTitle_->setTextFormat(Qt::PlainText);
    QFont titleFont = tipoTitle_->font();
    titleFont.setBold(true);
    tipoTitle_->setFont(titleFont);

    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    // The grid is the delegate's parent, so the delegate lives as long as the view.
    gridColours_ = new GridColours(grid_);
    grid_->setItemDelegate(gridColours_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Row height is the font height plus 6 pixels.
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);

    auto* folderRow = new QHBoxLayout;
    folderRow->setSpacing(4);
    folderRow->addWidget(folderLabel);
    folderRow->addWidget(folderField_, 1);
    folderRow->addWidget(folderButton_);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(loadButton_);
    buttonRow->addWidget(menuButton_);
    buttonRow->addWidget(printButton_);
    buttonRow->addWidget(compareButton_);
    buttonRow->addWidget(chartButton_);
    buttonRow->addStretch(1);
    buttonRow->addWidget(closeButton_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);
    layout->addLayout(folderRow);
    layout->addLayout(buttonRow);
    layout->addWidget(tipoTitle_);
    layout->addWidget(comparisonSummary_);
    layout->addWidget(grid_, 1);

    // The actions tell their own failures (see below); the close is the one left.
    connect(folderButton_, &QToolButton::clicked, this, &ViewerWindow::chooseFolder);
    connect(loadButton_, &QPushButton::clicked, this, &ViewerWindow::loadDocument);
    connect(printButton_, &QPushButton::clicked, this, &ViewerWindow::printTipo);
    connect(compareButton_, &QPushButton::clicked, this, &ViewerWindow::compareWith);
    connect(chartButton_, &QPushButton::clicked, this, &ViewerWindow::showChart);
    // The close also goes through reported, with kCloseFailed as its failure text.
    connect(closeButton_, &QPushButton::clicked, this,
            widgets::reported(host_, widgets::kCloseFailed, [this] { close(); }));

    // Where the last document was generated or opened.
    const QString lastFolder = widgets::RememberedChoices::lastDocumentFolder();
    // Only a remembered folder that still exists fills the field; otherwise the field stays blank
    // and the dialog starts at home.
    if (!lastFolder.isEmpty() && QDir(lastFolder).exists())
        folderField_->setText(widgets::folderFieldText(lastFolder));
}

void ViewerWindow::chooseFolder() {
    widgets::runReported(host_, widgets::kFolderChoiceFailed, [this] {
        const QString start =
            folderField_->text().trimmed().isEmpty() ? QDir::homePath() : folderField_->text();
        const QString chosen = folderChooser_(this, kFolderCaption, start);
        // A cancelled dialog returns empty text and leaves the field unchanged.
        if (!chosen.isEmpty())
            folderField_->setText(widgets::folderFieldText(chosen));
    });
}

// A document that cannot be read is told as the reader words it (no summary above it).
void ViewerWindow::loadDocument() {
    widgets::runReported(host_, {}, [this] {
        const QString folder = folderField_->text();
        // checkFolder reports its own problems; on false nothing else happens.
        if (!ViewerSession::checkFolder(folder, host_.messages()))
            return;
        bool loaded = false;
        {
            // The wait window lives only for the load, and it also closes while an exception
            // unwinds to runReported.
            const std::unique_ptr<widgets::WaitWindow> wait = host_.showWaitWindow();
            loaded = session_.load(folder, host_.messages());
        }
        // A false return leaves the previous document's menu, table and comparison as they were.
        if (!loaded)
            return;
        // Stored as an absolute path, so a relative field text is remembered as the full folder.
        widgets::RememberedChoices::setLastDocumentFolder(QDir(folder).absolutePath());
        attachMenu();
        // The table of the previous document is gone with it, and so is its comparison.
        comparison_.clear();
        compareButton_->setEnabled(true);
        showTable();
        // What to do next: the menu of the document's tipos opens at once.
        tipoTitle_->setText(kChooseTipo);
        // The menu pops up just below the button's bottom-left corner, mapped to global
        // coordinates.
        menu_->popup(menuButton_->mapToGlobal(QPoint(0, menuButton_->height())));
    });
}

void ViewerWindow::attachMenu() {
    // A new menu per load; moving it into menu_ after the button points at it deletes the old menu
    // last.
    auto menu = std::make_unique<QMenu>();
    menu->setObjectName(QStringLiteral("menuTipos"));
    const std::function<void(QMenu*, const QList<MenuEntry>&)> addEntries =
        [&](QMenu* parent, const QList<MenuEntry>& entries) {
            for (const MenuEntry& entry : entries) {
                // A non-negative tipoIndex is a leaf that shows that tipo; a negative one is a
                // submenu owned by its parent menu.
                if (entry.tipoIndex >= 0) {
                    const int index = entry.tipoIndex;
                    parent->addAction(menuText(entry.caption), this, [this, index] { showTipo(index); });
                } else {
                    addEntries(parent->addMenu(menuText(entry.caption)), entry.children);
                }
            }
        };
    addEntries(menu.get(), session_.menu().cadastros);
    menuButton_->setMenu(menu.get());
    menu_ = std::move(menu);
    menuButton_->setEnabled(true);
}

void ViewerWindow::showTipo(int tipoIndex) {
    widgets::runReported(host_, {}, [this, tipoIndex] {
        // If the session throws, showTable is skipped and the error reaches runReported.
        session_.showTipo(tipoIndex);
        showTable();
    });
}

void ViewerWindow::showTable() {
    // setModel neither deletes the old selection model nor reuses it, so it is detached and
    // deleted here.
    QItemSelectionModel* previousSelection = grid_->selectionModel();
    grid_->setModel(nullptr);
    delete previousSelection;
    // Sources are detached from the top down before shown_ and model_ are freed, so no layer
    // points at a deleted model.
    markedModel_->setSourceModel(nullptr);
    shown_.reset();
    model_.reset();
    tipoTitle_->setText(session_.title());
    // Print and chart are enabled exactly while a tipo is shown.
    printButton_->setEnabled(session_.isShowingTipo());
    chartButton_->setEnabled(session_.isShowingTipo());
    // Called before the early return so that, with no tipo shown, the marks are emptied and the
    // summary updated.
    showComparisonMarks();
    if (!session_.isShowingTipo())
        return;
    dataset::Dataset& rows = session_.table().rows;
    QList<Qt::Alignment> alignments;
    for (const dataset::FieldDef& field : rows.fields())
        alignments.append(columnAlignment(field));
    gridColours_->setAlignments(alignments);
    model_ = std::make_unique<widgets::DatasetTableModel>(rows, gridColumns(rows));
    // Amounts and headings as people read them, with the comparison's marks over them.
    shown_ = std::make_unique<AmountsAsRead>();
    shown_->setSourceModel(model_.get());
    markedModel_->setSourceModel(shown_.get());
    // Called again now that the source is set, so the marks meet the new rows.
    showComparisonMarks();
    grid_->setModel(markedModel_);
    grid_->resizeColumnsToContents();
    // A very long description is cut rather than pushing the figures off the screen; the user
    // can widen the column.
    grid_->setColumnWidth(0, std::min(grid_->columnWidth(0), kWidestNameColumn));
    // index(0, 0) is valid only when there are rows.
    if (markedModel_->rowCount() > 0)
        grid_->setCurrentIndex(markedModel_->index(0, 0));
}

void ViewerWindow::printTipo() {
    widgets::runReported(host_, {}, [this] {
        // checkPrintable gives its own message when there is nothing to print.
        if (!session_.checkPrintable(host_.messages()))
            return;
        ReportContent content =
            session_.reportContent(readClientHeader(dataModule_), QDateTime::currentDateTime());
        // Marks are added only while a tipo position is shown. Only the keys, the marked cells,
        // reach the report; the mark texts do not.
        if (session_.shownPosition())
            for (const MarkedCell& cell :
                 comparison_.marksFor(*session_.shownPosition(), session_.table()).keys())
                content.markedCells.insert(cell);
        reportPreview_(this, content);
    });
}

void ViewerWindow::compareWith() {
    widgets::runReported(host_, {}, [this] {
        // The dialog opens at the loaded document's folder.
        const QString chosen =
            folderChooser_(this, QStringLiteral("Documento a Comparar"), session_.folder());
        // A cancelled dialog leaves the current comparison in place.
        if (chosen.isEmpty())
            return;
        // The wait window stays up through the comparison and the redraw, until this lambda
        // returns.
        const std::unique_ptr<widgets::WaitWindow> wait = host_.showWaitWindow();
        // The loaded document's file is compared with the chosen folder. If compareDocuments
        // throws, set is never reached and comparison_ keeps its previous value.
        comparison_.set(compare::compareDocuments(model::documentFilePath(session_.folder()), chosen));
        showComparisonMarks();
    });
}

void ViewerWindow::showComparisonMarks() {
    // Null when no tipo is shown; the marks are then empty and the summary gets no count.
    const TipoPosition* position = session_.shownPosition();
    QStringList fields;
    // Field names in column order, as ComparisonMarkModel expects for its column lookup.
    for (const dataset::FieldDef& field : session_.table().rows.fields())
        fields.append(field.name);
    const CellMarks marks = position ? comparison_.marksFor(*position, session_.table()) : CellMarks{};
    markedModel_->setMarks(marks, fields);
    comparisonSummary_->setText(
        comparison_.summary(position ? std::optional<qsizetype>(marks.size()) : std::nullopt));
    // The summary line is hidden whenever no comparison is active.
    comparisonSummary_->setVisible(comparison_.isActive());
}

void ViewerWindow::showChart() {
    widgets::runReported(host_, {}, [this] {
        const Tipo* tipo = session_.shownTipo();
        // Null when no tipo is shown; the chart button is disabled then as well.
        if (!tipo)
            return;
        // ChartDialog stores the tipo in a Tipo member, so a later tipo change in the session does
        // not change an open chart. The dialog is non-modal and frees itself on close, so several
        // charts can be open at once.
        auto* dialog = new ChartDialog(host_, *tipo, session_.title(), this);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
    });
}

}  // namespace lrf::viewer::ui
