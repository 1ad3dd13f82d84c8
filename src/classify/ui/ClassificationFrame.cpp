/*
 * Hosts one classification window: an entity selector, the allocation grid coloured by the
 * classification's checks, navigation buttons, the automatic classification button and the
 * browse/edit panel. The frame owns the allocation dataset that the classification's table
 * creates. The panel drives editing through hasRows, startEditingCurrentRow, writeChanges and
 * discardChanges. Every post runs the classification's refusal check, except during the automatic
 * run. Saving writes all pending changes in one transaction, and F2 and F3 on the grid open the
 * lookup the classification asks for and copy the chosen values into the row.
 */
#include "classify/ui/ClassificationFrame.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "classify/AutomaticClassification.h"
#include "classify/RowFields.h"
#include "classify/ui/CategoryLookupDialog.h"
#include "classify/ui/ChartLookupDialog.h"
#include "classify/ui/ClassificationDelegate.h"
#include "common/ScopeExit.h"
#include "dataset/UpdateResolver.h"
#include "db/Database.h"
#include "exercise/DataModule.h"
#include "exercise/DatabaseErrorMessages.h"
#include "exercise/DatabaseLock.h"
#include "exercise/EntityEntries.h"
#include "widgets/BrowseEditController.h"
#include "widgets/DatasetTableModel.h"
#include "widgets/ReportedAction.h"
#include "widgets/WaitWindow.h"
#include "widgets/WaitWindowObserver.h"
#include "widgets/WindowHost.h"

namespace lrf::classify::ui {

namespace {

// The first entry of the selector. applyEntityFilter drops the filter when the chosen entry's
// entity code is 0.
const QString kConsolidated = QStringLiteral("0000 - CONSOLIDADO");
const QString kSaveFailed = QStringLiteral("Erro ao Gravar os Dados!!!");
// What the user reads when a lookup fails; the cause is shown under it.
const QString kLookupFailed = QStringLiteral("Erro ao Abrir a Pesquisa!!!");

}  // namespace

ClassificationFrame::ClassificationFrame(widgets::WindowHost& host, exercise::DataModule& dataModule,
                                         std::unique_ptr<Classification> classification, const QString& name,
                                         const QString& caption, QWidget* parent)
    : QWidget(parent),
      host_(host),
      dataModule_(dataModule),
      classification_(std::move(classification)),
      rows_(classification_->table().createDataset()) {
    setObjectName(name);
    setWindowTitle(caption);
    // fillEntitySelector and reload use the combo, the model and the grid, so the controls are
    // built before them.
    buildControls();
    // A row the rules refuse stays in edit with the reason shown; the automatic classification
    // posts without the check.
    rows_.setBeforePost([this](dataset::Dataset& rows) {
        // classifying_ is set only while classifyAutomatically runs.
        if (classifying_)
            return true;
        // RowFields::current reads the record being posted, with its pending values.
        const std::optional<QString> refusal = classification_->postRefusal(RowFields::current(rows));
        if (refusal)
            host_.messages().inform(QStringLiteral("Atenção"), *refusal, MessageIcon::Warning);
        return !refusal;
    });
    // loadForShowing: the entity list (no filter yet), then the allocations and the court chart view.
    fillEntitySelector();
    reload();
}

ClassificationFrame::~ClassificationFrame() = default;

void ClassificationFrame::buildControls() {
    auto* layout = new QVBoxLayout(this);
    auto* entityRow = new QHBoxLayout;
    entityCombo_ = new QComboBox(this);
    entityCombo_->setObjectName(QStringLiteral("cbent"));
    entityCombo_->setMinimumWidth(420);
    entityLabel_ = new QLabel(QStringLiteral("Entidade:"), this);
    entityRow->addWidget(entityLabel_);
    entityRow->addWidget(entityCombo_);
    entityRow->addStretch(1);
    layout->addLayout(entityRow);

    // The model shows rows_ through the classification's columns; the delegate below checks the
    // same columns, in the same order.
    model_ = new widgets::DatasetTableModel(rows_, classification_->columns(), this);
    grid_ = new widgets::EditGrid(this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setModel(model_);
    // The colour function reads chart_ by reference, so reload's new chart is used without
    // rebuilding the delegate.
    delegate_ = new ClassificationDelegate(checkedRowColours(*model_, *classification_, chart_), grid_);
    grid_->setItemDelegate(delegate_);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // A key press or a click on the selected cell starts cell editing; double-click editing is
    // left to the panel.
    grid_->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
    // The frame filters the grid's key presses to take F2 and F3 for the lookups.
    grid_->installEventFilter(this);
    layout->addWidget(grid_, 1);

    auto* buttons = new QHBoxLayout;
    // Each navigation button's step runs through reported() with the move failure text.
    const struct {
        const char* name;
        const char* text;
        void (ClassificationFrame::*click)();
    } navigation[] = {{"SpeedButton1", "|<", &ClassificationFrame::goFirst},
                      {"SpeedButton2", "<", &ClassificationFrame::goPrevious},
                      {"SpeedButton5", ">", &ClassificationFrame::goNext},
                      {"SpeedButton3", ">|", &ClassificationFrame::goLast}};
    for (const auto& step : navigation) {
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(step.name));
        button->setText(QString::fromLatin1(step.text));
        // NoFocus keeps the focus on the grid's current cell when a button is clicked.
        button->setFocusPolicy(Qt::NoFocus);
        connect(
            button, &QToolButton::clicked, this,
            widgets::reported(host_, widgets::kMoveFailed, [this, click = step.click] { (this->*click)(); }));
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    autoClassifyButton_ = new QPushButton(QStringLiteral("C&lassif. Automático"), this);
    autoClassifyButton_->setObjectName(QStringLiteral("btnclass"));
    // The failure text comes from the classification's automatic run style.
    connect(autoClassifyButton_, &QPushButton::clicked, this,
            widgets::reported(host_, classification_->automaticRunStyle().failureText,
                              [this] { runAutomaticClassification(); }));
    buttons->addWidget(autoClassifyButton_);
    // The panel's callbacks say whether there are rows, begin an edit, confirm it and discard it.
    // A confirm that returns false keeps the row in edit.
    panel_ = new widgets::BrowseEditController(*this, *grid_, *model_, host_,
                                               {.hasRecords = [this] { return hasRows(); },
                                                .begin = [this] { startEditingCurrentRow(); },
                                                .confirm = [this] { return writeChanges(); },
                                                .discard = [this] { discardChanges(); }});
    // Double-click editing is on by default; a window such as the carried commitments one turns it
    // off.
    panel_->setDoubleClickEdits(true);
    // A filter change would post or drop the row being edited: the entity stays while editing.
    panel_->lockWhileEditing(entityCombo_);
    panel_->lockWhileEditing(autoClassifyButton_);
    for (QPushButton* button : {panel_->editButton(), panel_->confirmButton(), panel_->cancelButton()})
        buttons->addWidget(button);
    layout->addLayout(buttons);

    // activated fires only on the user's choice, so the setCurrentIndex in fillEntitySelector
    // applies no filter.
    connect(entityCombo_, &QComboBox::activated, this,
            widgets::reported(host_, widgets::kEntityFilterFailed, [this] { applyEntityFilter(); }));
    // A reset drops every cached row colour, so all rows are checked again on their next paint.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { delegate_->invalidate(); });
    connect(model_, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) {
                // A changed range drops only the cache of its rows.
                for (int row = from.row(); row <= to.row(); ++row)
                    delegate_->invalidateRow(row);
            });
    // A value the model refuses is reported through the host.
    connect(model_, &widgets::DatasetTableModel::valueRejected, this,
            [this](const QString& message) { host_.reportError(message); });
}

void ClassificationFrame::fillEntitySelector() {
    entityCombo_->clear();
    // The consolidated entry is added first, so index 0 selects it and matches the unfiltered
    // rows.
    entityCombo_->addItem(kConsolidated);
    entityCombo_->addItems(exercise::entityEntries(dataModule_));
    entityCombo_->setCurrentIndex(0);
}

void ClassificationFrame::reload() {
    db::Connection& connection = dataModule_.connection();
    // The chart is read before the rows, so the first paint after the model's reload checks
    // against the current chart.
    chart_ = CourtChart::load(connection);
    classification_->loadReferences(connection);
    classification_->table().load(rows_, connection);
    model_->reload();
    // Columns fit their contents only after the model shows the loaded rows.
    grid_->fitColumnsToContents();
    showCurrentRecord();
}

QString ClassificationFrame::entityFilter(int entity) {
    return classification_->entityFilter(entity, dataModule_.connection());
}

void ClassificationFrame::applyEntityFilter() {
    // The entity code is read from the entry's text. Code 0 shows every allocation; any other code
    // uses the classification's entity filter.
    const int entity = exercise::entityCodeOfEntry(entityCombo_->currentText());
    if (entity == 0) {
        // Filtering is switched off before the text is cleared, and below the text is set before
        // filtering is switched on, so no step filters with an empty or stale expression.
        rows_.setFiltered(false);
        rows_.setFilter(QString());
    } else {
        rows_.setFilter(entityFilter(entity));
        rows_.setFiltered(true);
    }
    model_->reload();
    showCurrentRecord();
}

int ClassificationFrame::currentRow() const {
    // With no current index, row 0 is taken.
    return grid_->currentIndex().isValid() ? grid_->currentIndex().row() : 0;
}

void ClassificationFrame::showCurrentRecord() {
    // recNo is 1-based, so the grid selects view row recNo - 1. The column stays where it was, or
    // becomes the first one when there is none.
    if (rows_.isActive() && !rows_.isEmpty())
        grid_->setCurrentIndex(model_->index(rows_.recNo() - 1, qMax(0, grid_->currentIndex().column())));
}

void ClassificationFrame::moveTo(void (dataset::Dataset::*step)()) {
    if (!rows_.isActive() || rows_.isEmpty())
        return;
    // The dataset first goes to the row the grid shows as current, so prior and next step from the
    // row the user sees.
    model_->moveTo(currentRow());
    (rows_.*step)();
    showCurrentRecord();
}

void ClassificationFrame::goFirst() {
    moveTo(&dataset::Dataset::first);
}
void ClassificationFrame::goPrevious() {
    moveTo(&dataset::Dataset::prior);
}
void ClassificationFrame::goNext() {
    moveTo(&dataset::Dataset::next);
}
void ClassificationFrame::goLast() {
    moveTo(&dataset::Dataset::last);
}

bool ClassificationFrame::isEditing() const {
    return panel_->isEditing();
}

void ClassificationFrame::beginEdit() {
    panel_->beginEdit();
}

void ClassificationFrame::confirmEdit() {
    panel_->confirmEdit();
}

void ClassificationFrame::cancelEdit() {
    panel_->cancelEdit();
}

bool ClassificationFrame::hasRows() const {
    // The panel asks for this before it starts an edit.
    return rows_.isActive() && !rows_.isEmpty();
}

void ClassificationFrame::startEditingCurrentRow() {
    // The record the grid shows becomes the dataset's current record before the edit starts on it.
    model_->moveTo(currentRow());
    rows_.edit();
}

bool ClassificationFrame::writeChanges() {
    // The wait window stays up for the whole save and closes when the function returns.
    const std::unique_ptr<widgets::WaitWindow> wait = host_.showWaitWindow();
    db::Connection& connection = dataModule_.connection();
    try {
        // post runs the before-post hook; false means the rules refused the row and it stays in
        // edit.
        if (!rows_.post()) {
            // Refused with its reason shown: the user corrects the row or cancels.
            grid_->setFocus();
            return false;
        }
        // A transaction that is already open is reused, and it is committed or rolled back here.
        if (!connection.inTransaction())
            connection.startTransaction();
        if (rows_.pendingChanges() > 0) {
            // All or nothing: after a refusal every change stays pending, so that the user's
            // correction writes the rows the rollback took back as well.
            const AllocationTable& table = classification_->table();
            dataset::UpdateResolver writer(table.table, table.keyColumns);
            // A positive result means some rows failed to write; the whole transaction is then
            // taken back.
            if (writer.write(rows_, connection) > 0) {
                connection.rollback();
                // After the rollback the grid shows the rows as the dataset still holds them, with
                // their changes pending.
                model_->reload();
                // A situation the database messages explain (another user's transaction in the
                // way) is told as they tell it; any other refusal with the engine's own words.
                if (writer.firstEngineError() && !databaseErrorKinds(*writer.firstEngineError()).isEmpty())
                    throw *writer.firstEngineError();
                // The engine's messages for each failed row are shown as the details under the
                // save failure.
                host_.messages().inform(QStringLiteral("Erro"), kSaveFailed, MessageIcon::Error,
                                        writer.errors().join(QLatin1Char('\n')));
                return false;
            }
        }
        connection.commit();
        // The pending changes are accepted only after the commit, so any failure before it leaves
        // them pending for another try.
        dataset::UpdateResolver::acceptAll(rows_);
    } catch (const Error& error) {
        // A row the dataset refuses (a required field left empty): the user corrects or cancels.
        if (connection.inTransaction())
            connection.rollback();
        // A deadlock has been rolled back above; the program then ends as its message says.
        if (showDatabaseError(error, exercise::databaseLockReader(dataModule_.settings()), host_.messages())
                .endProgram)
            host_.endProgram();
        // Any failure ends with the row still in edit, for the user to correct or cancel.
        return false;
    }
    // After a save the grid shows the written rows again and returns to the current record.
    model_->reload();
    showCurrentRecord();
    return true;
}

void ClassificationFrame::discardChanges() {
    // cancel drops the edit of the current row and cancelUpdates every change still pending.
    // Rolling back the open transaction then leaves nothing of them written.
    rows_.cancel();
    rows_.cancelUpdates();
    db::Connection& connection = dataModule_.connection();
    if (connection.inTransaction())
        connection.rollback();
    model_->reload();
    showCurrentRecord();
}

void ClassificationFrame::runAutomaticClassification() {
    // The run waits until no row is in edit, and does nothing on an empty grid.
    if (isEditing() || !hasRows())
        return;
    // A classification given by hand a minute ago is not replaced without the user's word.
    if (!host_.messages().askYesNo(QStringLiteral("Atenção"),
                                   automaticRunQuestion(classification_->automaticRunStyle(),
                                                        rows_.recordCount(), alreadyClassified(rows_)),
                                   MessageIcon::Question))
        return;
    // The grid is refreshed only once, after the whole run.
    classifyAutomatically();
    model_->reload();
    showCurrentRecord();
}

void ClassificationFrame::classifyAutomatically() {
    widgets::WaitWindowObserver observer(this);
    // Shown at once, not after a delay, because the reads before the first step take time.
    observer.showNow();        // the reference and chart reads come before the first progress step
    setUpdatesEnabled(false);  // the grid is not repainted row by row
    classifying_ = true;
    // ScopeExit restores repainting and clears the flag even when the run throws, so later posts
    // are checked again.
    const ScopeExit resume([this] {
        setUpdatesEnabled(true);
        classifying_ = false;
    });
    // The references are read again, so the run classifies against what the database holds now.
    classification_->loadReferences(dataModule_.connection());
    AutomaticClassification(dataModule_.connection(), host_.messages(), observer)
        .run(*classification_, rows_);
}

void ClassificationFrame::setDoubleClickEdits(bool edits) {
    panel_->setDoubleClickEdits(edits);
}

void ClassificationFrame::freezeKeyColumns(int count) {
    grid_->freezeColumns(count);
}

void ClassificationFrame::hideEntitySelector() {
    entityCombo_->setVisible(false);
    // Hidden and also disabled, so the entity filter cannot be changed from it.
    entityCombo_->setEnabled(false);
    entityLabel_->setVisible(false);
}

void ClassificationFrame::lookup(int keyCode) {
    // A lookup opens only while a row is in edit and there are rows.
    if (!isEditing() || !hasRows())
        return;
    const int row = currentRow();
    // Moving to the current row makes RowFields::current read the row the key was pressed on.
    model_->moveTo(row);
    const std::optional<LookupRequest> request =
        classification_->lookupFor(keyCode, RowFields::current(rows_));
    // The classification gives no request for a key or row it has no lookup for.
    if (!request)
        return;
    const auto chosen = runLookup(*request);
    if (!chosen)
        return;
    // The grid painted other rows while the lookup was open: back to the row the key was pressed on.
    model_->moveTo(row);
    // If the row is no longer in edit when the dialog closes, the edit starts again before the
    // chosen values are set.
    if (rows_.state() == dataset::Dataset::State::Browse)
        rows_.edit();
    for (const auto& [field, value] : *chosen)
        rows_.setValue(field, value);
    // The whole row is announced as changed, so the grid repaints it and the delegate checks its
    // colours again.
    emit model_->dataChanged(model_->index(row, 0), model_->index(row, model_->columnCount() - 1));
}

std::optional<QList<QPair<QString, QVariant>>> ClassificationFrame::runLookup(const LookupRequest& request) {
    db::Connection& connection = dataModule_.connection();
    std::unique_ptr<LookupDialog> dialog;
    // Court account requests open the chart lookup; any other request opens the category lookup.
    if (request.list == LookupRequest::List::CourtAccounts) {
        auto plano = std::make_unique<ChartLookupDialog>(connection, host_.messages(), this);
        // The filter is set before exec(); the dialog's showEvent reads the list again, so the
        // filter applies to it.
        if (request.filter) {
            plano->accounts().setFilter(*request.filter);
            plano->accounts().setFiltered(true);
        }
        dialog = std::move(plano);
    } else {
        auto catec = std::make_unique<CategoryLookupDialog>(connection, host_.messages(), this);
        // The category dialog opens on the row's current value of the first assigned field.
        catec->openAt(rows_.asText(request.assignments.value(0).first));
        dialog = std::move(catec);
    }
    // A cancelled dialog gives no values and leaves the row unchanged.
    if (dialog->exec() != QDialog::Accepted)
        return std::nullopt;
    QList<QPair<QString, QVariant>> values;
    // Each assignment copies a column of the dialog's chosen record into a field of the row.
    for (const auto& [field, column] : request.assignments)
        values.append({field, dialog->list().value(column)});
    return values;
}

bool ClassificationFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Both keys are taken here, whatever the state; lookup itself decides whether anything
        // opens.
        if (key == Qt::Key_F2 || key == Qt::Key_F3) {
            widgets::runReported(host_, kLookupFailed,
                                 [this, key] { lookup(key == Qt::Key_F2 ? kKeyF2 : kKeyF3); });
            return true;  // never the grid's own F2 editing
        }
    }
    return QWidget::eventFilter(watched, event);
}

CellColour ClassificationFrame::cellColour(int row, int column) const {
    // The view row is 0-based and the record number 1-based. The row is read in place, as the
    // delegate reads it.
    return classification_->cellColour(RowFields::inView(rows_, row + 1),
                                       classification_->columns().at(column).title, chart_);
}

}  // namespace lrf::classify::ui
