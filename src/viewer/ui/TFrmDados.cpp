/*
 * Loads a generated document from a folder into a ViewerSession and shows one tipo at a time in a
 * read-only grid. The folder button fills a read-only field. Carregar checks that folder, loads it
 * under a wait window, then builds the cascading tipos menu and empties the grid. A menu entry
 * switches the session's tipo, and the grid model is rebuilt from the session's table, with
 * GridColours painting rows and aligning columns. Imprimir builds report content from the session
 * and the client header and hands it to reportPreview_, which, like folderChooser_, can be
 * replaced through a setter.
 */
#include "viewer/ui/TFrmDados.h"

#include <QDateTime>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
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

#include "common/Error.h"
#include "data/Dataset.h"
#include "widgets/DatasetTableModel.h"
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
Qt::Alignment columnAlignment(const data::FieldDef& field) {
    // The type is checked before the name, so an integer field whose name matches a text column is
    // still centred.
    if (field.type == data::FieldType::Integer)
        return Qt::AlignHCenter;
    // Names compare without case; any other non-integer field falls through to the right.
    for (const QString& text : {kNameColumn, kValueColumn, kOtherValuesColumn})
        if (field.name.compare(text, Qt::CaseInsensitive) == 0)
            return Qt::AlignLeft;
    return Qt::AlignRight;
}

// A caption as the user reads it in a menu: an ampersand of a name is shown, not taken as a
// keyboard accelerator.
QString menuText(const QString& caption) {
    // Each ampersand is doubled: "Caixa & Bancos" becomes "Caixa && Bancos", which the menu draws
    // with one ampersand and no underlined letter.
    QString text = caption;
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// Every column of the tipo's table, titled by its name, read-only.
QList<widgets::GridColumn> gridColumns(const data::Dataset& table) {
    QList<widgets::GridColumn> columns;
    for (const data::FieldDef& field : table.fields())
        columns.append({field.name, field.name, true, {}});
    return columns;
}

}  // namespace

// Rows alternate between two light shades, counted as record numbers from 1 (the first row is
// an odd one); the selected or focused cell is amber; text is black. Columns are aligned as the
// report aligns them.
class TFrmDados::GridColours : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void setAlignments(QList<Qt::Alignment> alignments) { alignments_ = std::move(alignments); }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem cell(option);
        const bool highlighted = cell.state & (QStyle::State_Selected | QStyle::State_HasFocus);
        // row() counts from 0, so row 0 is record 1 and takes the odd shade (0 % 2 == 0); row 1
        // takes the even shade.
        const bool odd = index.row() % 2 == 0;
        painter->fillRect(cell.rect, highlighted ? QColor(247, 222, 156)
                                     : odd       ? QColor(239, 239, 230)
                                                 : QColor(247, 247, 239));
        // Selection and focus are cleared after the fill, so the base paint draws no style
        // highlight or focus frame over the amber, and the text is forced to black.
        cell.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        cell.palette.setColor(QPalette::Text, Qt::black);
        QStyledItemDelegate::paint(painter, cell, index);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        // Columns with no alignment entry keep the style's default. Vertical centring is added to
        // whichever horizontal alignment was chosen.
        if (index.column() < alignments_.size())
            option->displayAlignment = alignments_[index.column()] | Qt::AlignVCenter;
    }

private:
    QList<Qt::Alignment> alignments_;
};

TFrmDados::TFrmDados(widgets::WindowHost& host, data::DataModule& dataModule, QWidget* parent)
    : QWidget(parent),
      host_(host),
      dataModule_(dataModule),
      folderChooser_(widgets::chooseFolderWithDialog),
      reportPreview_(showReportPreview) {
    setObjectName(QStringLiteral("TFrmDados"));
    setWindowTitle(QStringLiteral("Visualização do XML"));
    buildControls();
}

TFrmDados::~TFrmDados() {
    // The grid lets go of the model before the model goes.
    DBGrid1_->setModel(nullptr);
}

void TFrmDados::setFolderChooser(widgets::FolderChooser chooser) {
    // An empty function is never stored: passing one restores the dialog, so chooseFolder can
    // always call folderChooser_.
    folderChooser_ = chooser ? std::move(chooser) : widgets::FolderChooser(widgets::chooseFolderWithDialog);
}

void TFrmDados::setReportPreview(ReportPreview preview) {
    // Same rule as the folder chooser: an empty preview restores showReportPreview.
    reportPreview_ = preview ? std::move(preview) : ReportPreview(showReportPreview);
}

void TFrmDados::buildControls() {
    auto* folderLabel = new QLabel(QStringLiteral("Selecione o Local do Arquivo XML"), this);
    EdtLocal_ = new QLineEdit(this);
    EdtLocal_->setObjectName(QStringLiteral("EdtLocal"));
    // The user cannot type a path; it only arrives through the folder button, formatted by
    // folderFieldText.
    EdtLocal_->setReadOnly(true);
    EdtLocal_->setMinimumWidth(420);
    folderLabel->setBuddy(EdtLocal_);
    folderButton_ = new QToolButton(this);
    folderButton_->setObjectName(QStringLiteral("EdtLocalButton"));
    folderButton_->setText(QStringLiteral("..."));
    folderButton_->setToolTip(kFolderCaption);

    btnCarregar_ = new QPushButton(QStringLiteral("Carregar XML"), this);
    btnCarregar_->setObjectName(QStringLiteral("btnCarregar"));
    btnMenu_ = new QToolButton(this);
    btnMenu_->setObjectName(QStringLiteral("btnMenu"));
    btnMenu_->setText(QStringLiteral("Menu"));
    // InstantPopup opens the attached menu on any click. The button stays disabled until
    // attachMenu has given it a menu.
    btnMenu_->setPopupMode(QToolButton::InstantPopup);
    btnMenu_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    btnMenu_->setEnabled(false);
    btnImprimir_ = new QPushButton(QStringLiteral("Imprimir"), this);
    btnImprimir_->setObjectName(QStringLiteral("btnImprimir"));
    btnFechar_ = new QPushButton(QStringLiteral("Fecha&r"), this);
    btnFechar_->setObjectName(QStringLiteral("btnFechar"));
    for (QWidget* button : {static_cast<QWidget*>(btnCarregar_), static_cast<QWidget*>(btnMenu_),
                            static_cast<QWidget*>(btnImprimir_), static_cast<QWidget*>(btnFechar_)})
        button->setMinimumWidth(110);

    tipoTitle_ = new QLabel(this);
    tipoTitle_->setObjectName(QStringLiteral("lblTipo"));
    // Plain text, so a tipo title containing markup-like characters is shown literally.
    tipoTitle_->setTextFormat(Qt::PlainText);
    QFont titleFont = tipoTitle_->font();
    titleFont.setBold(true);
    tipoTitle_->setFont(titleFont);

    DBGrid1_ = new QTableView(this);
    DBGrid1_->setObjectName(QStringLiteral("DBGrid1"));
    // The grid is the delegate's parent, so the delegate lives exactly as long as the view.
    gridColours_ = new GridColours(DBGrid1_);
    DBGrid1_->setItemDelegate(gridColours_);
    DBGrid1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Row height is the font height plus 6 pixels of padding.
    DBGrid1_->verticalHeader()->setDefaultSectionSize(DBGrid1_->fontMetrics().height() + 6);

    auto* folderRow = new QHBoxLayout;
    folderRow->setSpacing(4);
    folderRow->addWidget(folderLabel);
    folderRow->addWidget(EdtLocal_, 1);
    folderRow->addWidget(folderButton_);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(btnCarregar_);
    buttonRow->addWidget(btnMenu_);
    buttonRow->addWidget(btnImprimir_);
    buttonRow->addStretch(1);
    buttonRow->addWidget(btnFechar_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);
    layout->addLayout(folderRow);
    layout->addLayout(buttonRow);
    layout->addWidget(tipoTitle_);
    layout->addWidget(DBGrid1_, 1);

    connect(folderButton_, &QToolButton::clicked, this, &TFrmDados::chooseFolder);
    connect(btnCarregar_, &QPushButton::clicked, this, &TFrmDados::btnCarregarClick);
    connect(btnImprimir_, &QPushButton::clicked, this, &TFrmDados::btnImprimirClick);
    connect(btnFechar_, &QPushButton::clicked, this, &QWidget::close);
}

void TFrmDados::chooseFolder() {
    // The dialog starts in the home folder when the field is blank or only spaces, otherwise at
    // the field's text.
    const QString start = EdtLocal_->text().trimmed().isEmpty() ? QDir::homePath() : EdtLocal_->text();
    const QString chosen = folderChooser_(this, kFolderCaption, start);
    // A cancelled dialog returns empty text, which leaves the field as it was.
    if (!chosen.isEmpty())
        EdtLocal_->setText(widgets::folderFieldText(chosen));
}

void TFrmDados::btnCarregarClick() {
    const QString folder = EdtLocal_->text();
    // checkFolder gives its own messages through the host; on false the load is abandoned.
    if (!ViewerSession::checkFolder(folder, host_.messages()))
        return;
    bool loaded = false;
    QString failure;
    {
        const std::unique_ptr<widgets::WaitWindow> wait = host_.showWaitWindow();
        try {
            loaded = session_.load(folder, host_.messages());
        } catch (const Error& error) {
            // Only lrf Error is caught here. Its message is kept and reported once the wait window
            // has closed.
            failure = error.message();
        }
    }
    if (!failure.isEmpty()) {
        host_.reportError(failure);
        return;
    }
    // A false return with no exception leaves the previous menu and grid untouched.
    if (!loaded)
        return;
    attachMenu();
    // The table of the previous document is gone with it.
    showTable();
}

void TFrmDados::attachMenu() {
    // A new menu is built on every load. Moving it into menu_ only after the button points at it
    // deletes the previous document's menu last.
    auto menu = std::make_unique<QMenu>();
    menu->setObjectName(QStringLiteral("menuTipos"));
    // std::function rather than a plain lambda because the lambda calls itself for submenus; it
    // captures addEntries by reference and is used only while attachMenu runs.
    const std::function<void(QMenu*, const QList<MenuEntry>&)> addEntries =
        [&](QMenu* parent, const QList<MenuEntry>& entries) {
            for (const MenuEntry& entry : entries) {
                // A non-negative tipoIndex marks a leaf that shows that tipo. A negative one marks
                // a submenu, filled recursively, and addMenu makes it a child of its parent menu.
                if (entry.tipoIndex >= 0) {
                    const int index = entry.tipoIndex;
                    // The index is copied into each slot, so every action keeps its own tipo.
                    parent->addAction(menuText(entry.caption), this, [this, index] { showTipo(index); });
                } else {
                    addEntries(parent->addMenu(menuText(entry.caption)), entry.children);
                }
            }
        };
    addEntries(menu.get(), session_.menu().cadastros);
    btnMenu_->setMenu(menu.get());
    menu_ = std::move(menu);
    btnMenu_->setEnabled(true);
}

void TFrmDados::showTipo(int tipoIndex) {
    try {
        // If the session throws, the error is reported and the grid keeps the table it had.
        session_.showTipo(tipoIndex);
    } catch (const Error& error) {
        host_.reportError(error.message());
        return;
    }
    showTable();
}

void TFrmDados::showTable() {
    // setModel does not delete the old selection model and creates a new one each time, so the old
    // one is detached and deleted here.
    QItemSelectionModel* previousSelection = DBGrid1_->selectionModel();
    DBGrid1_->setModel(nullptr);
    delete previousSelection;
    // The model is freed only after the grid has let go of it.
    model_.reset();
    tipoTitle_->setText(session_.title());
    // With no tipo shown, for example right after a load, the grid stays empty and only the title
    // changes.
    if (!session_.isShowingTipo())
        return;
    data::Dataset& rows = session_.table().rows;
    QList<Qt::Alignment> alignments;
    // One alignment per field in field order, which matches the model's columns because
    // gridColumns walks the same fields.
    for (const data::FieldDef& field : rows.fields())
        alignments.append(columnAlignment(field));
    gridColours_->setAlignments(alignments);
    model_ = std::make_unique<widgets::DatasetTableModel>(rows, gridColumns(rows));
    DBGrid1_->setModel(model_.get());
    DBGrid1_->resizeColumnsToContents();
    // A very long description is cut rather than pushing the figures off the screen; the user
    // can widen the column.
    DBGrid1_->setColumnWidth(0, std::min(DBGrid1_->columnWidth(0), kWidestNameColumn));
    // The first cell is made current only when there are rows, since index(0, 0) on an empty model
    // is invalid.
    if (model_->rowCount() > 0)
        DBGrid1_->setCurrentIndex(model_->index(0, 0));
}

void TFrmDados::btnImprimirClick() {
    // checkPrintable gives its own message when there is nothing to print.
    if (!session_.checkPrintable(host_.messages()))
        return;
    ReportContent content;
    try {
        // The report's header comes from the client data read through dataModule_, plus the time
        // of the click.
        content = session_.reportContent(readClientHeader(dataModule_), QDateTime::currentDateTime());
    } catch (const Error& error) {
        host_.reportError(error.message());
        return;
    }
    // Called outside the try, so an error raised by the preview is not caught here.
    reportPreview_(this, content);
}

}  // namespace lrf::viewer::ui
