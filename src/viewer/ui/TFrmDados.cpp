#include "viewer/ui/TFrmDados.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/Error.h"
#include "viewer/report/ReportPainter.h"
#include "widgets/DatasetTableModel.h"
#include "widgets/WindowHost.h"

namespace lrf::viewer {

namespace {

// Rows alternate between two light shades; the selected or focused cell is amber; text black.
class GridColours : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static QColor rowColour(int row) {
        // Record numbers count from 1: the first row is an odd one.
        return (row + 1) % 2 == 1 ? QColor(239, 239, 230) : QColor(247, 247, 239);
    }
    static QColor selectedColour() { return QColor(247, 222, 156); }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem cell(option);
        initStyleOption(&cell, index);
        const bool selected = cell.state & (QStyle::State_Selected | QStyle::State_HasFocus);
        painter->fillRect(cell.rect, selected ? selectedColour() : rowColour(index.row()));
        cell.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        cell.backgroundBrush = Qt::NoBrush;
        cell.palette.setColor(QPalette::Text, Qt::black);
        QStyledItemDelegate::paint(painter, cell, index);
    }
};

// A menu caption as the user reads it: an ampersand of a name is shown, not taken as a
// keyboard accelerator.
QString actionText(const QString& caption) {
    QString text = caption;
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace

TFrmDados::TFrmDados(widgets::WindowHost& host, data::DataModule& dataModule, QWidget* parent)
    : QWidget(parent), host_(host), dataModule_(dataModule) {
    setObjectName(QStringLiteral("TFrmDados"));
    setWindowTitle(QStringLiteral("Visualização do XML"));
    setAttribute(Qt::WA_DeleteOnClose);
    folderDialog_ = [](QWidget* owner, const QString& caption) {
        return QFileDialog::getExistingDirectory(owner, caption);
    };
    buildControls();
}

TFrmDados::~TFrmDados() = default;

void TFrmDados::setFolderDialog(FolderDialog dialog) {
    folderDialog_ = std::move(dialog);
}

void TFrmDados::buildControls() {
    auto* label = new QLabel(QStringLiteral("Selecione o Local do Arquivo XML"), this);
    folderField_ = new QLineEdit(this);
    folderField_->setObjectName(QStringLiteral("edtLocal"));
    folderField_->setReadOnly(true);
    label->setBuddy(folderField_);
    folderButton_ = new QToolButton(this);
    folderButton_->setObjectName(QStringLiteral("btnLocal"));
    folderButton_->setText(QStringLiteral("..."));
    folderButton_->setToolTip(QStringLiteral("Local do Arquivo XML"));
    loadButton_ = new QPushButton(QStringLiteral("Carregar XML"), this);
    loadButton_->setObjectName(QStringLiteral("btnCarregar"));
    menuButton_ = new QToolButton(this);
    menuButton_->setObjectName(QStringLiteral("btnMenu"));
    menuButton_->setText(QStringLiteral("Menu"));
    menuButton_->setPopupMode(QToolButton::InstantPopup);
    menuButton_->setEnabled(false);
    printButton_ = new QPushButton(QStringLiteral("Imprimir"), this);
    printButton_->setObjectName(QStringLiteral("btnImprimir"));
    closeButton_ = new QPushButton(QStringLiteral("Fecha&r"), this);
    closeButton_->setObjectName(QStringLiteral("btnFechar"));

    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setItemDelegate(new GridColours(grid_));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);

    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(label);
    folderRow->addWidget(folderField_, 1);
    folderRow->addWidget(folderButton_);
    folderRow->addWidget(loadButton_);
    folderRow->addWidget(menuButton_);
    folderRow->addWidget(printButton_);
    folderRow->addStretch();
    folderRow->addWidget(closeButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(folderRow);
    layout->addWidget(grid_, 1);

    connect(folderButton_, &QToolButton::clicked, this, &TFrmDados::chooseFolder);
    connect(loadButton_, &QPushButton::clicked, this, &TFrmDados::btnCarregarClick);
    connect(printButton_, &QPushButton::clicked, this, &TFrmDados::btnImprimirClick);
    connect(closeButton_, &QPushButton::clicked, this, &QWidget::close);
}

void TFrmDados::chooseFolder() {
    const QString folder = folderDialog_(this, QStringLiteral("Local do Arquivo XML"));
    if (folder.isEmpty())
        return;
    folderField_->setText(QDir::toNativeSeparators(folder) + QDir::separator());
}

void TFrmDados::btnCarregarClick() {
    const QString folder = folderField_->text();
    if (!ViewerSession::checkFolder(folder, host_.messages()))
        return;
    try {
        auto wait = host_.waitWindow();
        if (!session_.load(folder, host_.messages()))
            return;
    } catch (const Error& error) {
        host_.reportError(error.message());
        return;
    }
    attachMenu();
}

void TFrmDados::attachMenu() {
    auto menu = std::make_unique<QMenu>();
    const std::function<void(QMenu*, const QList<MenuEntry>&)> addEntries =
        [&](QMenu* parent, const QList<MenuEntry>& entries) {
            for (const MenuEntry& entry : entries) {
                if (entry.tipoIndex >= 0) {
                    const int index = entry.tipoIndex;
                    parent->addAction(actionText(entry.caption), this, [this, index] { showTipo(index); });
                } else {
                    addEntries(parent->addMenu(actionText(entry.caption)), entry.children);
                }
            }
        };
    addEntries(menu.get(), session_.menu().cadastros);
    menuButton_->setMenu(menu.get());
    menu_ = std::move(menu);
    menuButton_->setEnabled(true);
}

void TFrmDados::showTipo(int tipoIndex) {
    try {
        grid_->setModel(nullptr);
        model_.reset();
        session_.showTipo(tipoIndex);
        model_ = std::make_unique<widgets::DatasetTableModel>(session_.table().rows);
        grid_->setModel(model_.get());
        grid_->selectRow(0);
        grid_->resizeColumnsToContents();
    } catch (const Error& error) {
        host_.reportError(error.message());
    }
}

void TFrmDados::btnImprimirClick() {
    if (!session_.checkPrintable(host_.messages()))
        return;
    try {
        printing_ = session_.reportContent(readClientHeader(dataModule_), QDateTime::currentDateTime());
    } catch (const Error& error) {
        host_.reportError(error.message());
        return;
    }
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer_->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
    printer_->setFullPage(true);
    printer_->setDocName(printing_.title);
    auto* dialog = new QPrintPreviewDialog(printer_.get(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QPrintPreviewDialog::paintRequested, this, &TFrmDados::paintPreview);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->showMaximized();
}

QPrintPreviewDialog* TFrmDados::preview() const {
    return findChild<QPrintPreviewDialog*>();
}

void TFrmDados::paintPreview(QPrinter* printer) {
    QPainter painter(printer);
    paintReport(layoutReportFor(printing_, *printer), *printer, painter);
}

}  // namespace lrf::viewer
