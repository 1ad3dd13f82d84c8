/*
 * Builds the dialog that every lookup window shares and runs its actions. The constructor creates
 * the dataset from the caller's field definitions and lays out the search row, one radio button
 * per search column, a read-only single-row grid over the dataset, and the navigation and choice
 * buttons. Each button handler is wrapped by widgets::reported, so a failure is shown under its
 * own message. A search asks the subclass for a statement and reloads the list through reopen.
 * Navigation and confirmation first set the dataset's cursor to the grid's current row, and
 * confirm leaves the cursor on the chosen row before accept.
 */
#include "classify/ui/LookupDialog.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "classify/ui/ClassificationDelegate.h"
#include "common/Messages.h"
#include "db/Database.h"
#include "widgets/DatasetTableModel.h"
#include "widgets/ReportedAction.h"

namespace lrf::classify::ui {

namespace {

// What the user reads when an action of the lookup fails; the cause is shown under it.
const QString kSearchFailed = QStringLiteral("Erro ao Pesquisar!!!");
// This message is shared by the Confirmar button and by activating a grid row, so both kinds of
// choice report a failure the same way.
const QString kChoiceFailed = QStringLiteral("Erro ao Confirmar a Escolha!!!");

}  // namespace

LookupDialog::LookupDialog(db::Connection& connection, MessageSink& messages, const QString& name,
                           const QString& caption, const QString& datasetName,
                           QList<dataset::FieldDef> fields, const QList<dataset::GridColumn>& columns,
                           const QStringList& searchColumns, QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      connection_(connection),
      messages_(messages),
      list_(std::move(fields)) {
    setObjectName(name);
    setWindowTitle(caption);
    // The dataset is named and created here, before the table model below is built over it.
    list_.setName(datasetName);
    list_.createDataset();

    auto* layout = new QVBoxLayout(this);
    auto* searchRow = new QHBoxLayout;
    searchField_ = new QLineEdit(this);
    searchField_->setObjectName(QStringLiteral("EdtPesquisa"));
    auto* searchButton = new QPushButton(QStringLiteral("&Localizar"), this);
    searchButton->setObjectName(QStringLiteral("BtnLocalizar"));
    // The button is not auto-default, so Enter in the search field reaches the field's
    // returnPressed handler instead of clicking a dialog button. Confirmar and Fechar are set the
    // same way.
    searchButton->setAutoDefault(false);
    searchRow->addWidget(new QLabel(QStringLiteral("Pesquisa:"), this));
    searchRow->addWidget(searchField_, 1);
    searchRow->addWidget(searchButton);
    layout->addLayout(searchRow);

    auto* radioRow = new QHBoxLayout;
    searchColumns_ = new QButtonGroup(this);
    for (int i = 0; i < searchColumns.size(); ++i) {
        auto* radio = new QRadioButton(searchColumns[i], this);
        // Only the first radio starts checked, so checkedId() is 0 until the user picks another.
        // With no search columns there is no button, and checkedId() gives -1.
        radio->setChecked(i == 0);
        // The button id is the column's index in searchColumns, and search() passes that id to
        // searchStatement as the column.
        searchColumns_->addButton(radio, i);
        radioRow->addWidget(radio);
    }
    radioRow->addStretch(1);
    layout->addLayout(radioRow);

    model_ = new widgets::DatasetTableModel(list_, columns, this);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setModel(model_);
    grid_->setItemDelegate(new RowColourDelegate(grid_));
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid_->horizontalHeader()->setStretchLastSection(true);
    // The row height is the font height plus 6 pixels, so a 14-pixel font gives 20-pixel rows.
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
    layout->addWidget(grid_, 1);

    auto* buttons = new QHBoxLayout;
    // Each entry ties a button's object name and label to the Dataset member function that move()
    // will call through a pointer to member.
    const struct {
        const char* name;
        const char* text;
        void (dataset::Dataset::*step)();
    } steps[] = {{"SpeedButton1", "|<", &dataset::Dataset::first},
                 {"SpeedButton2", "<", &dataset::Dataset::prior},
                 {"SpeedButton5", ">", &dataset::Dataset::next},
                 {"SpeedButton3", ">|", &dataset::Dataset::last}};
    for (const auto& step : steps) {
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(step.name));
        button->setText(QString::fromLatin1(step.text));
        // The step pointer is copied into the lambda, so each button keeps its own step after this
        // local table goes out of scope.
        connect(button, &QToolButton::clicked, this,
                widgets::reported(messages_, widgets::kMoveFailed, [this, s = step.step] { move(s); }));
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    auto* confirmButton = new QPushButton(QStringLiteral("&Confirmar"), this);
    confirmButton->setObjectName(QStringLiteral("BtnOK"));
    confirmButton->setAutoDefault(false);
    auto* closeButton = new QPushButton(QStringLiteral("Fecha&r"), this);
    closeButton->setObjectName(QStringLiteral("BtnCancelar"));
    closeButton->setAutoDefault(false);
    buttons->addWidget(confirmButton);
    buttons->addWidget(closeButton);
    layout->addLayout(buttons);

    // Each handler is wrapped once and then reused: the button, Enter in the field and row
    // activation all call the same reported handlers.
    const auto searchClicked = widgets::reported(messages_, kSearchFailed, [this] { search(); });
    const auto confirmClicked = widgets::reported(messages_, kChoiceFailed, [this] { confirm(); });
    connect(searchButton, &QPushButton::clicked, this, searchClicked);
    // Enter in the search field searches and hands the list to the keyboard; Enter (or a double
    // click) on the list chooses its row.
    connect(searchField_, &QLineEdit::returnPressed, this, [this, searchClicked] {
        searchClicked();
        // Focus moves to the list only when the search produced rows. After a failed or empty
        // search, focus stays in the field so the user can type again.
        if (list_.isActive() && !list_.isEmpty())
            grid_->setFocus(Qt::OtherFocusReason);
    });
    connect(confirmButton, &QPushButton::clicked, this, confirmClicked);
    connect(closeButton, &QPushButton::clicked, this,
            widgets::reported(messages_, widgets::kCloseFailed, [this] { reject(); }));
    // activated fires on Enter or on a double click on a row, depending on the platform style, and
    // it confirms just as the button does.
    connect(grid_, &QTableView::activated, this, confirmClicked);
    resize(760, 460);
}

LookupDialog::~LookupDialog() = default;

void LookupDialog::search() {
    reopen(searchStatement(searchColumns_->checkedId(), searchField_->text()));
}

void LookupDialog::reopen(const QString& statement) {
    list_.close();
    try {
        // Only Error is caught here and turned into a message. Any other exception reaches the
        // caller, which for a search is the reported wrapper.
        list_.loadResult(connection_.query(statement));
    } catch (const Error& error) {
        messages_.inform(QStringLiteral("Erro"), error.message(), MessageIcon::Error);
    }
    // The model is reloaded in both cases, so the grid matches the list, which is empty after a
    // failed query.
    model_->reload();
    showCurrentRecord();
}

void LookupDialog::showCurrentRecord() {
    // recNo counts from 1 and model rows from 0, so record 3 is grid row 2.
    if (list_.isActive() && !list_.isEmpty())
        grid_->setCurrentIndex(model_->index(list_.recNo() - 1, 0));
}

void LookupDialog::move(void (dataset::Dataset::*step)()) {
    if (!list_.isActive() || list_.isEmpty())
        return;
    // The cursor is first set to the grid's current row (row 0 when there is none), so the step
    // starts from what the user sees. With row 4 selected, next leaves the cursor on row 5.
    model_->moveTo(grid_->currentIndex().isValid() ? grid_->currentIndex().row() : 0);
    (list_.*step)();
    showCurrentRecord();
}

void LookupDialog::confirm() {
    // Nothing to choose: confirming an empty list would hand the caller no row.
    if (!list_.isActive() || list_.isEmpty() || !grid_->currentIndex().isValid())
        return;
    model_->moveTo(grid_->currentIndex().row());
    accept();
}

}  // namespace lrf::classify::ui
