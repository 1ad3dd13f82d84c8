/*
 * Builds and runs the window that every manual-entry annex shares. The constructor lays out the
 * header, the entity and month selectors, the grid and the edit buttons. It then reads the
 * entities, loads the annex's data file (or builds its fixed rows) and filters the grid to the
 * first selection. The dataset holds every entity's rows, and the selectors only filter it.
 * Selector changes and grid row moves reach the dataset through applySelection and the model. The
 * BrowseEditController keeps the browse and edit states and calls back into writeChanges and
 * dropRowInEdit. Failures are told through the host, and the window stays open.
 */
#include "manual/ui/AnnexEditor.h"

#include <QComboBox>
#include <QDir>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "common/Error.h"
#include "common/Messages.h"
#include "config/InstallationFiles.h"
#include "exercise/DataModule.h"
#include "exercise/EntityEntries.h"
#include "widgets/BrowseEditController.h"
#include "widgets/DatasetTableModel.h"
#include "widgets/EditGrid.h"
#include "widgets/Palette.h"
#include "widgets/ReportedAction.h"
#include "widgets/WaitWindow.h"
#include "widgets/WindowHost.h"

namespace lrf::manual::ui {

namespace {

// Shown as a fixed message box. save puts the error's own text in the status bar.
const QString kSaveFailed = QStringLiteral("Erro ao Gravar os Dados!!!");
// What the user reads when the month selection fails; the cause is shown under it.
const QString kMonthFailed = QStringLiteral("Erro ao Filtrar o Mês!!!");

// Indexed by position in healthMonths(), so entry 1 labels "02" as "02 - FEVEREIRO"; the list must
// keep twelve months in the same order.
const char* const kMonthNames[] = {"JANEIRO", "FEVEREIRO", "MARÇO",    "ABRIL",   "MAIO",     "JUNHO",
                                   "JULHO",   "AGOSTO",    "SETEMBRO", "OUTUBRO", "NOVEMBRO", "DEZEMBRO"};

QString entityCodeText(int code) {
    // Pads to at least four digits: 3 becomes "0003", and 12345 keeps all five digits.
    return QStringLiteral("%1").arg(code, 4, 10, QLatin1Char('0'));
}

}  // namespace

// The annex grid: its columns fitted to the window.
class AnnexGrid : public widgets::EditGrid {
public:
    using widgets::EditGrid::EditGrid;

    // Every amount stays in view on a workstation's screen: each column takes its contents'
    // width, and when they do not fit, the widest one (the account description) gives up the
    // difference, down to a width that still reads; its whole text stays in the cell's tooltip.
    void fitColumns() {
        // Example: widths 100, 400 and 120 total 620 in a 500-wide viewport, so the excess is 120.
        // The 400 column drops to max(160, 280) = 280. With an excess of 400 it stops at 160. A
        // widest column of 150 stays at 150, because min keeps it from growing to 160.
        const int columns = model() ? model()->columnCount() : 0;
        int total = 0;
        int widest = 0;
        for (int c = 0; c < columns; ++c) {
            const int width = std::max(sizeHintForColumn(c), horizontalHeader()->sectionSizeHint(c));
            setColumnWidth(c, width);
            total += width;
            // Compares against the width just set, so when widths tie the first column reached
            // stays the widest.
            if (width > columnWidth(widest))
                widest = c;
        }
        const int excess = total - viewport()->width();
        // Never wider than its contents: a narrow widest column stays as it is.
        if (excess > 0 && columns > 0)
            setColumnWidth(widest, std::min(columnWidth(widest),
                                            std::max(kNarrowestDescription, columnWidth(widest) - excess)));
    }

protected:
    // Refits on every resize, so the description column gives back or takes space as the viewport
    // changes.
    void resizeEvent(QResizeEvent* event) override {
        widgets::EditGrid::resizeEvent(event);
        fitColumns();
    }

private:
    static constexpr int kNarrowestDescription = 160;
};

// file_ is built from declaration_, so declaration_ must stay declared before file_ in the class
// for this initialisation order to hold.
AnnexEditor::AnnexEditor(widgets::WindowHost& host, exercise::DataModule& dataModule, ManualFileKind kind,
                         QWidget* parent)
    : QWidget(parent),
      host_(host),
      dataModule_(dataModule),
      declaration_(manualFile(kind)),
      file_(declaration_, config::dataDirectory(dataModule.settings())) {
    setObjectName(declaration_.windowClass);
    setWindowTitle(declaration_.caption);
    // The controls must exist first: loadForShowing fills the combos and reloads the model and the
    // panel.
    buildControls();
    loadForShowing();
}

AnnexEditor::~AnnexEditor() = default;

void AnnexEditor::buildControls() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);

    auto* header = new QLabel(declaration_.caption, this);
    header->setObjectName(QStringLiteral("header"));
    QFont headerFont = header->font();
    headerFont.setPointSizeF(headerFont.pointSizeF() * 1.4);
    headerFont.setBold(true);
    header->setFont(headerFont);
    header->setStyleSheet(QStringLiteral("color: %1;").arg(widgets::palette::kCourtBlue.name()));
    layout->addWidget(header);

    if (declaration_.window.entitySelector || declaration_.window.monthSelector) {
        auto* selectors = new QHBoxLayout;
        if (declaration_.window.entitySelector) {
            entityCombo_ = new QComboBox(this);
            entityCombo_->setObjectName(QStringLiteral("CbEnt"));
            entityCombo_->setMinimumWidth(380);
            selectors->addWidget(new QLabel(QStringLiteral("Entidade"), this));
            selectors->addWidget(entityCombo_);
        }
        if (declaration_.window.monthSelector) {
            monthCombo_ = new QComboBox(this);
            monthCombo_->setObjectName(QStringLiteral("CbMes"));
            const QStringList months = healthMonths();
            for (int m = 0; m < months.size(); ++m)
                monthCombo_->addItem(months[m] + QStringLiteral(" - ") + QString::fromUtf8(kMonthNames[m]));
            selectors->addSpacing(16);
            selectors->addWidget(new QLabel(QStringLiteral("Mês"), this));
            selectors->addWidget(monthCombo_);
        }
        selectors->addStretch(1);
        layout->addLayout(selectors);
    }

    grid_ = new AnnexGrid(this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Rows take the font's height plus 8 pixels, whatever the platform's default row height.
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 8);
    if (declaration_.window.rowColours) {
        QPalette palette = grid_->palette();
        palette.setColor(QPalette::Highlight, widgets::palette::kSelectedCell);
        palette.setColor(QPalette::HighlightedText, Qt::black);
        palette.setColor(QPalette::Text, Qt::black);
        grid_->setPalette(palette);
    }
    layout->addWidget(grid_, 1);

    model_ = new widgets::DatasetTableModel(dataset_, declaration_.columns, this);
    if (declaration_.window.rowColours)
        model_->setBackground([](int row, int) {
            return QVariant((row + 1) % 2 == 1 ? widgets::palette::kOddRow : widgets::palette::kEvenRow);
        });
    grid_->setModel(model_);
    // Each move of the grid's current row moves the dataset's record. A failed move is reported
    // with kMoveFailed, and the grid keeps going.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    widgets::runReported(host_, widgets::kMoveFailed,
                                         [this, row = current.row()] { model_->moveTo(row); });
            });
    connect(model_, &widgets::DatasetTableModel::valueRejected, this, [this](const QString& message) {
        host_.messages().inform(QStringLiteral("Atenção"), message, MessageIcon::Warning);
    });

    // The panel decides when editing starts and ends. It calls confirm only through writeChanges,
    // whose false keeps the window editing.
    panel_ = new widgets::BrowseEditController(*this, *grid_, *model_, host_,
                                               {.hasRecords = [this] { return hasRecords(); },
                                                .begin = [this] { dataset_.edit(); },
                                                .confirm = [this] { return writeChanges(); },
                                                .discard = [this] { dropRowInEdit(); },
                                                .offerEditOnlyWithRecords = true});
    panel_->setDoubleClickEdits(declaration_.window.doubleClickEdits);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {panel_->editButton(), panel_->confirmButton(), panel_->cancelButton()}) {
        button->setMinimumWidth(110);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    layout->addLayout(buttons);
}

void AnnexEditor::loadForShowing() {
    readEntities();
    if (entityCombo_) {
        for (const Entity& entity : entities_)
            entityCombo_->addItem(exercise::entityEntry(entity.code, entity.name));
        // Index -1 when the query returned no entities; selectedEntity then gives 0.
        entityCombo_->setCurrentIndex(entities_.isEmpty() ? -1 : 0);
    }
    // Entities must be read first, because building the fixed rows needs their codes. When this
    // leaves the dataset inactive, applySelection returns at once and hasRecords is false.
    loadOrBuild();
    model_->reload();
    applySelection(true);
    panel_->refresh();
    grid_->fitColumns();
    // Connected only now: filling the selectors is not a change of the user's.
    if (entityCombo_)
        watchSelector(entityCombo_, widgets::kEntityFilterFailed, false);
    if (monthCombo_)
        watchSelector(monthCombo_, kMonthFailed, true);
}

void AnnexEditor::watchSelector(QComboBox* selector, const QString& failure, bool goFirst) {
    // Holds the index last applied. It is shared so the lambda copy can update it, and a refused
    // change can be put back.
    auto shown = std::make_shared<int>(selector->currentIndex());
    connect(selector, &QComboBox::currentIndexChanged, this, [this, selector, failure, goFirst, shown] {
        // Another entity or month takes the rows in edit out of view: the user settles them first.
        if (!panel_->settleBeforeLeaving()) {
            // Blocks signals while restoring, so the restore does not run this handler again.
            const QSignalBlocker unchanged(selector);
            selector->setCurrentIndex(*shown);
            return;
        }
        *shown = selector->currentIndex();
        // goFirst is false for the entity selector and true for the month selector, as
        // loadForShowing passes them.
        widgets::runReported(host_, failure, [this, goFirst] { applySelection(goFirst); });
    });
}

void AnnexEditor::readEntities() {
    dataset::CommandDataset& aux = dataModule_.auxiliaryQuery();
    aux.openQuery(declaration_.entityQuery);
    // Appends in the query's order. Runs once, from the constructor, so entities_ gets no repeats.
    for (aux.first(); !aux.eof(); aux.next())
        entities_.append({int(aux.asInteger(QStringLiteral("EMPRESA"))), aux.asText(QStringLiteral("NOME"))});
}

bool AnnexEditor::loadOrBuild() {
    if (file_.exists()) {
        try {
            // On success the fixed-row build below is skipped; loadedFromFile_ later enables the
            // missing-entity note.
            dataset_ = file_.load();
            loadedFromFile_ = true;
            return true;
        } catch (const Error& error) {
            // Only an accepted rebuild, with the old file set aside, falls through to building. A
            // refusal or a failure to set the file aside leaves the dataset as it was.
            if (!rebuildUnreadableFile(error.message()))
                return false;
        }
    }
    QList<int> codes;
    for (const Entity& entity : entities_)
        codes.append(entity.code);
    // For net revenue fixedRowEntities keeps only the first entity, or entity 0 when there are
    // none.
    dataset_ = file_.build(fixedRowEntities(declaration_, codes));
    if (declaration_.window.saveWhenBuilt)
        save();  // on failure the rows stay in memory for a later "&Confirmar"
    return true;
}

bool AnnexEditor::rebuildUnreadableFile(const QString& error) {
    const QString path = QDir::toNativeSeparators(file_.path());
    const bool rebuild = host_.messages().askYesNo(
        QStringLiteral("Atenção"),
        QStringLiteral(
            "O arquivo \"%1\" não pode ser lido:\r%2\r\rDeseja recriá-lo com as linhas iniciais de cada "
            "entidade (valores zerados)? O arquivo atual será guardado ao lado, com a extensão "
            "\".danificado\".")
            .arg(path, error),
        MessageIcon::Warning);
    // A refusal changes nothing on disk, and the status bar says why the grid is empty.
    if (!rebuild) {
        host_.showStatusMessage(
            QStringLiteral("O arquivo \"%1\" não pode ser lido e não foi alterado: a janela não tem linhas.")
                .arg(path));
        return false;
    }
    try {
        const QString aside = file_.setDamagedFileAside();
        host_.showStatusMessage(QStringLiteral("O arquivo danificado foi guardado como \"%1\".")
                                    .arg(QDir::toNativeSeparators(aside)));
        return true;
    } catch (const Error& failure) {
        // Without the damaged file set aside, nothing is built, so the unreadable file is not
        // overwritten.
        host_.reportError(failure.message());
        return false;
    }
}

bool AnnexEditor::save() {
    try {
        file_.save(dataset_);
        return true;
    } catch (const Error& error) {
        // Reports the failure and returns false instead of throwing, so callers decide whether
        // editing goes on.
        host_.messages().inform(QStringLiteral("Erro"), kSaveFailed, MessageIcon::Error);
        host_.showStatusMessage(error.message());
        return false;
    }
}

int AnnexEditor::selectedEntity() const {
    const int index = entityCombo_ ? entityCombo_->currentIndex() : -1;
    // Example: combo index 2 gives entities_[2].code. No combo, or an index out of range, gives 0.
    return index >= 0 && index < entities_.size() ? entities_[index].code : 0;
}

QString AnnexEditor::selectedMonth() const {
    // Takes the first two characters of the combo label, so "02 - FEVEREIRO" gives "02". Without a
    // month selector it is empty.
    return monthCombo_ ? monthCombo_->currentText().left(2) : QString();
}

void AnnexEditor::applySelection(bool goFirst) {
    if (!dataset_.isActive())
        return;
    // Commits the grid's open cell editor first, then posts, so a typed value reaches the dataset
    // before the filter changes the rows in view.
    grid_->commitPendingEdit();
    if (dataset_.state() != dataset::Dataset::State::Browse)
        dataset_.post();
    // Windows without an entity selector keep every row in view, unfiltered.
    if (entityCombo_) {
        dataset_.setFilter(annexFilterText(declaration_, selectedEntity(), selectedMonth()));
        dataset_.setFiltered(true);
    }
    if (goFirst)
        dataset_.first();
    model_->reload();
    showCurrentRecord();
    // Runs after each selection change, so the note shows again whenever the selection is applied.
    noteEntityWithoutRecords();
}

void AnnexEditor::noteEntityWithoutRecords() {
    // A built file already has rows for every entity. Net revenue keeps one entity by design, so
    // missing entities are only noted for a file read from disk.
    if (!loadedFromFile_ || declaration_.kind == ManualFileKind::NetRevenue)
        return;
    QList<int> codes;
    for (const Entity& entity : entities_)
        codes.append(entity.code);
    const QList<int> missing = entitiesWithoutRecords(dataset_, declaration_, codes);
    if (missing.isEmpty())
        return;
    QStringList names;
    // Codes are listed four-digit padded, e.g. "0003, 0012".
    for (int code : missing)
        names.append(entityCodeText(code));
    host_.showStatusMessage(
        QStringLiteral(
            "Sem linhas no arquivo \"%1\" para a(s) entidade(s) %2, criada(s) depois dele. Para criá-las, "
            "renomeie ou apague o arquivo e abra esta janela de novo: as linhas de todas as entidades "
            "serão recriadas com valores zerados.")
            .arg(QDir::toNativeSeparators(file_.path()), names.join(QStringLiteral(", "))));
}

void AnnexEditor::showCurrentRecord() {
    // recNo counts from 1, and below 1 there is no current record. The grid row is recNo - 1, in
    // the current column or column 0.
    if (dataset_.recNo() < 1)
        return;
    const QModelIndex current = grid_->currentIndex();
    grid_->setCurrentIndex(model_->index(dataset_.recNo() - 1, current.isValid() ? current.column() : 0));
}

bool AnnexEditor::isEditing() const {
    return panel_->isEditing();
}

void AnnexEditor::beginEdit() {
    panel_->beginEdit();
}

void AnnexEditor::confirmEdit() {
    panel_->confirmEdit();
}

void AnnexEditor::cancelEdit() {
    panel_->cancelEdit();
}

bool AnnexEditor::hasRecords() const {
    return dataset_.isActive() && dataset_.rowCount() > 0;
}

bool AnnexEditor::writeChanges() {
    // Posts first, so the row in edit is part of what is saved.
    if (dataset_.state() != dataset::Dataset::State::Browse)
        dataset_.post();
    // Lifts the entity filter and reloads the model before saving. On failure the window stays
    // editing with every entity's rows in view.
    const bool filtered = entityCombo_ != nullptr;
    if (filtered) {
        dataset_.setFiltered(false);
        model_->reload();
    }
    {
        // Scoped so the wait window closes before the selection is reapplied or false is returned.
        const std::unique_ptr<widgets::WaitWindow> wait = host_.showWaitWindow();
        if (!save())
            return false;  // still editing, every entity's rows in view
    }
    // Reapplies the selector's filter only after a successful save, going to the first row.
    if (filtered)
        applySelection(true);
    return true;
}

void AnnexEditor::dropRowInEdit() {
    // Cancels only the row in edit; rows posted earlier stay for the next save.
    dataset_.cancel();
    model_->reload();
    showCurrentRecord();
}

}  // namespace lrf::manual::ui
