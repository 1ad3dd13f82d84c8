#include "generator/ui/GeneratorWindow.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <utility>

#include "common/Messages.h"
#include "exercise/DataModule.h"
#include "exercise/EntityEntries.h"
#include "generator/Generation.h"
#include "widgets/Palette.h"
#include "widgets/RememberedChoices.h"
#include "widgets/ReportedAction.h"
#include "widgets/StatementThread.h"
#include "widgets/WindowHost.h"

namespace lrf::generator::ui {

namespace {

const QString kAttention = QStringLiteral("Atenção");
// With the mnemonics every window's close and cancel buttons share.
const QString kClose = QStringLiteral("Fecha&r");
const QString kCancel = QStringLiteral("Cancela&r");
const QString kCloseRefusedDuringRun =
    QStringLiteral("Geração do XML em andamento: cancele a geração antes de fechar.");

// State image of a log row: a green tick, the conta was written.
QIcon writtenContaIcon() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(widgets::palette::kWrittenTick, 2.4);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.drawPolyline(QPolygonF{QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)});
    return QIcon(pixmap);
}

}  // namespace

// What the run sees of the window: the feedback controls, the lock, the main window's cancel flag.
class GeneratorWindow::Observer : public GenerationObserver {
public:
    explicit Observer(GeneratorWindow& window) : window_(window), rowIcon_(writtenContaIcon()) {}

    // A progress bar repaints the whole window at once when its percentage changes: the values
    // are kept here and shown when the window next takes its events.
    void setProgress(int level, int value, int maximum) override {
        if (level == kOverallProgressLevel) {
            contasInModel_ = maximum;
            contasDone_ = value;
            pendingProgress_[kOverallBar] = {contasDone_, contasInModel_};
            return;
        }
        if (level < 0 || level >= kLevelBars)
            return;
        pendingProgress_[level + 1] = {value, maximum};
    }
    void showProgress() {
        for (auto place = pendingProgress_.cbegin(); place != pendingProgress_.cend(); ++place) {
            QProgressBar* bar = window_.progressBars_[place.key()];
            // A maximum of 0 would turn the bar into a busy indicator; an empty level is simply empty.
            bar->setRange(0, std::max(place->second, 1));
            bar->setValue(std::min(place->first, bar->maximum()));
        }
        pendingProgress_.clear();
    }
    void setStatus(int level, const QString& text) override {
        if (level >= 0 && level < window_.statusLines_.size())
            window_.statusLines_[level]->setText(text);
    }
    void addLogRow(const QStringList& columns) override {
        // Every conta written, on this core or on the second, leaves one row: the overall bar counts them.
        pendingProgress_[kOverallBar] = {++contasDone_, contasInModel_};
        auto* item = new QTreeWidgetItem(window_.logList_, columns);
        item->setIcon(0, rowIcon_);
        window_.logList_->scrollToItem(item);
    }
    // The window takes its events once a frame (see setFrameInterval): repainting it after every
    // step of the walk would cost the run many times its queries, and the eye sees no difference.
    // (Inside a long statement the statement thread keeps the window's events going.)
    void keepAlive() override {
        if (sinceEvents_.isValid() && sinceEvents_.elapsed() < frameInterval_.count())
            return;
        showProgress();
        QCoreApplication::processEvents();
        sinceEvents_.start();
    }
    bool takeCancelRequest() override { return window_.host_.takeCancelRequest(); }
    // Called on the second core's thread too: the host's flag is atomic, the host outlives the run.
    bool cancelPending() const override { return window_.host_.isCancelRequested(); }
    void lockControls() override { window_.lockControls(); }
    void restoreControls() override {
        showProgress();
        window_.restoreControls();
    }
    // The folder button stays usable during a run: the file goes where the field points now.
    QString outputFolder(const QString&) override { return window_.outputFolder_; }

    void setFrameInterval(std::chrono::milliseconds interval) { frameInterval_ = interval; }
    // Back to empty bars and status lines, for a run that wrote nothing.
    void reset() {
        pendingProgress_.clear();
        contasDone_ = 0;
        contasInModel_ = 0;
        for (QProgressBar* bar : window_.progressBars_) {
            bar->setRange(0, 1);
            bar->setValue(0);
        }
        for (QLabel* status : window_.statusLines_)
            status->clear();
    }

private:
    static constexpr int kOverallBar = 0;
    static constexpr int kLevelBars = 4;

    GeneratorWindow& window_;
    std::chrono::milliseconds frameInterval_{50};
    QIcon rowIcon_;
    QElapsedTimer sinceEvents_;
    QMap<int, std::pair<int, int>> pendingProgress_;  // bar -> value, maximum
    int contasDone_ = 0;
    int contasInModel_ = 0;
};

GeneratorWindow::GeneratorWindow(widgets::WindowHost& host, exercise::DataModule& dataModule, QWidget* parent)
    : QWidget(parent),
      host_(host),
      dataModule_(dataModule),
      observer_(std::make_unique<Observer>(*this)),
      folderChooser_(widgets::chooseFolderWithDialog) {
    setObjectName(QStringLiteral("TFrmGeraXML"));
    setWindowTitle(QStringLiteral("Gerador XML"));
    buildControls();
    // The user's folder and bimester of the last opening, if that folder is still there.
    const QString remembered = widgets::RememberedChoices::generatorFolder();
    setOutputFolder(!remembered.isEmpty() && QDir(remembered).exists() ? remembered : initialOutputFolder());
    fillEntities();
    bimesterCombo_->setCurrentIndex(widgets::RememberedChoices::generatorBimester() - 1);
    connect(bimesterCombo_, &QComboBox::currentIndexChanged, this,
            [](int index) { widgets::RememberedChoices::setGeneratorBimester(index + 1); });
}

GeneratorWindow::~GeneratorWindow() {
    // Never leave the main window's navigation locked behind a window that is gone (a run that
    // ended by an error keeps the lock until a cancel).
    if (isLocked())
        host_.unlockNavigation();
}

QString GeneratorWindow::initialOutputFolder() {
#ifdef Q_OS_WIN
    return QStringLiteral("C:\\");
#else
    return QDir::homePath() + QLatin1Char('/');
#endif
}

void GeneratorWindow::buildControls() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);

    auto* header = new QLabel(QStringLiteral("Gerador XML - LRF (Layout Vrs. 4.3)"), this);
    header->setObjectName(QStringLiteral("header"));
    QFont headerFont = header->font();
    headerFont.setPointSizeF(headerFont.pointSizeF() * 1.5);
    headerFont.setBold(true);
    header->setFont(headerFont);
    header->setStyleSheet(QStringLiteral("color: %1;").arg(widgets::palette::kCourtBlue.name()));
    layout->addWidget(header);

    auto* choices = new QFormLayout;
    choices->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    entityCombo_ = new QComboBox(this);
    entityCombo_->setObjectName(QStringLiteral("cbent"));
    entityCombo_->setMinimumWidth(420);
    choices->addRow(QStringLiteral("Entidade"), entityCombo_);

    bimesterCombo_ = new QComboBox(this);
    bimesterCombo_->setObjectName(QStringLiteral("CbMes"));
    for (int bimester = 1; bimester <= 6; ++bimester)
        bimesterCombo_->addItem(QStringLiteral("%1º BIMESTRE").arg(bimester));
    choices->addRow(QStringLiteral("Bimestre de Referência"), bimesterCombo_);

    auto* folderRow = new QHBoxLayout;
    folderRow->setSpacing(2);
    folderField_ = new QLineEdit(this);
    folderField_->setObjectName(QStringLiteral("EdtLocal"));
    folderField_->setReadOnly(true);
    folderField_->setMinimumWidth(420);
    folderButton_ = new QToolButton(this);
    folderButton_->setObjectName(QStringLiteral("EdtLocalButton"));
    folderButton_->setText(QStringLiteral("..."));
    folderButton_->setToolTip(QStringLiteral("Selecione onde o Arquivo será Gerado"));
    connect(folderButton_, &QToolButton::clicked, this,
            widgets::reported(host_, widgets::kFolderChoiceFailed, [this] { chooseOutputFolder(); }));
    folderRow->addWidget(folderField_, 1);
    folderRow->addWidget(folderButton_);
    choices->addRow(QStringLiteral("Pasta onde o arquivo será gerado"), folderRow);
    layout->addLayout(choices);

    auto* buttons = new QHBoxLayout;
    generateButton_ = new QPushButton(QStringLiteral("&Gerar XML"), this);
    generateButton_->setObjectName(QStringLiteral("btngerar"));
    closeButton_ = new QPushButton(kClose, this);
    closeButton_->setObjectName(QStringLiteral("btnfechar"));
    generateButton_->setMinimumWidth(120);
    closeButton_->setMinimumWidth(120);
    // A run tells its own failures (see startRun).
    connect(generateButton_, &QPushButton::clicked, this, &GeneratorWindow::startRun);
    connect(closeButton_, &QPushButton::clicked, this,
            widgets::reported(host_, widgets::kCloseFailed, [this] { closeOrCancel(); }));
    buttons->addWidget(generateButton_);
    buttons->addWidget(closeButton_);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    auto* progressArea = new QGroupBox(QStringLiteral("Registro Gerado no Arquivo"), this);
    progressArea->setObjectName(QStringLiteral("progressArea"));
    auto* grid = new QGridLayout(progressArea);
    grid->setColumnStretch(1, 1);
    grid->setColumnMinimumWidth(0, 260);
    // The whole run first (contas written of the model's contas), then one bar per level.
    auto* overall = new QProgressBar(progressArea);
    overall->setObjectName(QStringLiteral("pGeral"));
    overall->setRange(0, 1);
    overall->setValue(0);
    grid->addWidget(overall, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Geração do arquivo (contas gravadas)"), progressArea), 0, 1);
    progressBars_.append(overall);
    for (int level = 0; level < 4; ++level) {
        auto* bar = new QProgressBar(progressArea);
        bar->setObjectName(QStringLiteral("p%1").arg(level + 1));
        bar->setRange(0, 1);
        bar->setValue(0);
        auto* status = new QLabel(progressArea);
        status->setObjectName(QStringLiteral("Status%1").arg(level + 1));
        status->setTextFormat(Qt::PlainText);
        status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        grid->addWidget(bar, level + 1, 0);
        grid->addWidget(status, level + 1, 1);
        progressBars_.append(bar);
        statusLines_.append(status);
    }
    layout->addWidget(progressArea);

    logList_ = new QTreeWidget(this);
    logList_->setObjectName(QStringLiteral("lstArqs"));
    logList_->setHeaderLabels({QStringLiteral("Cadastro"), QStringLiteral("Opção"), QStringLiteral("Tipo"),
                               QStringLiteral("Conta")});
    logList_->setRootIsDecorated(false);
    logList_->setUniformRowHeights(true);
    logList_->setAlternatingRowColors(true);
    logList_->setSelectionMode(QAbstractItemView::NoSelection);
    logList_->header()->setStretchLastSection(true);
    for (int column = 0; column < 3; ++column)
        logList_->setColumnWidth(column, 220);
    layout->addWidget(logList_, 1);
}

void GeneratorWindow::fillEntities() {
    entityCombo_->clear();
    for (const QString& entry : exercise::entityEntries(dataModule_))
        entityCombo_->addItem(entry.toUpper());
    entityCombo_->setCurrentIndex(entityCombo_->count() > 0 ? 0 : -1);
}

void GeneratorWindow::setFolderChooser(FolderChooser chooser) {
    folderChooser_ = chooser ? std::move(chooser) : FolderChooser(widgets::chooseFolderWithDialog);
}

void GeneratorWindow::setStatementRecorder(std::function<void(const QString&)> recorder) {
    statementRecorder_ = std::move(recorder);
}

void GeneratorWindow::setFrameInterval(std::chrono::milliseconds interval) {
    observer_->setFrameInterval(interval);
}

void GeneratorWindow::setOutputFolder(const QString& folder) {
    outputFolder_ = folder;
    // Windows users know the field in upper case; where case matters, an upper-cased path would
    // name a folder that does not exist, so it is shown as chosen.
#ifdef Q_OS_WIN
    folderField_->setText(folder.toUpper());
#else
    folderField_->setText(folder);
#endif
    folderField_->setToolTip(folder);
}

void GeneratorWindow::chooseOutputFolder() {
    const QString chosen =
        folderChooser_(this, QStringLiteral("Selecione onde o Arquivo será Gerado"), outputFolder_);
    if (chosen.isEmpty())
        return;
    setOutputFolder(widgets::folderFieldText(chosen));
    widgets::RememberedChoices::setGeneratorFolder(outputFolder_);
}

void GeneratorWindow::startRun() {
    if (running_) {
        // Reachable only after a confirmed cancel, while the cancelled run has not returned yet.
        runRequested_ = true;
        return;
    }
    running_ = true;
    // An error raised before the lock (an empty entity list, the checks' queries) is told as it
    // reads, and there is nothing to restore; errors of the run itself are the run's to tell.
    widgets::runReported(host_, {}, [this] {
        const GenerationChoice choice{.entityCode = exercise::entityCodeOfEntry(entityCombo_->currentText()),
                                      .bimester = bimesterCombo_->currentIndex() + 1,
                                      .outputFolder = outputFolder_};
        // The run reads through an attachment of its own whose statements run on another thread:
        // the window keeps repainting and taking clicks inside every statement, however long.
        widgets::StatementThread statements;
        exercise::DataModule runData(dataModule_.settings());
        runData.setStatementExecutor(
            [&statements](const std::function<void()>& work) { statements.run(work); });
        runData.openCurrent();
        if (dataModule_.isPreviousOpen())
            runData.openPrevious();
        observer_->reset();
        QString written;
        if (generate(runData, *observer_, host_.messages(), choice, statementRecorder_, &written) ==
            GenerationOutcome::Written) {
            observer_->showProgress();
            // The viewer starts where the last document went.
            widgets::RememberedChoices::setLastDocumentFolder(QFileInfo(written).absolutePath());
        } else {
            observer_->reset();  // a cancelled or failed run leaves no partial bars behind
        }
    });
    running_ = false;
    afterRunReturned();
    emit runReturned();
}

void GeneratorWindow::afterRunReturned() {
    const bool close = std::exchange(closeRequested_, false);
    const bool run = std::exchange(runRequested_, false);
    // Queued: the clicks that asked for them are long finished, and the caller of this run (a
    // click handler) returns before the window may go.
    if (close)
        QTimer::singleShot(0, this, &QWidget::close);
    else if (run)
        QTimer::singleShot(0, this, &GeneratorWindow::startRun);
}

void GeneratorWindow::closeOrCancel() {
    if (generateButton_->isEnabled()) {
        close();
        return;
    }
    if (!host_.messages().askYesNo(kAttention, QStringLiteral("Deseja realmente cancelar a Geração do XML?")))
        return;
    // Only a run in progress can take the request; after a run that ended by an error a raised flag
    // would linger for nothing.
    if (running_)
        host_.requestCancel();
    restoreControls();
    host_.messages().inform(kAttention, QStringLiteral("Geração do XML Cancelada!!!"), MessageIcon::Warning);
}

void GeneratorWindow::lockControls() {
    generateButton_->setEnabled(false);
    closeButton_->setText(kCancel);
    entityCombo_->setEnabled(false);
    bimesterCombo_->setEnabled(false);
    host_.lockNavigation();
}

void GeneratorWindow::restoreControls() {
    generateButton_->setEnabled(true);
    closeButton_->setText(kClose);
    entityCombo_->setEnabled(true);
    bimesterCombo_->setEnabled(true);
    host_.unlockNavigation();
}

bool GeneratorWindow::isLocked() const {
    return !generateButton_->isEnabled();
}

void GeneratorWindow::closeEvent(QCloseEvent* event) {
    if (running_) {
        // Nothing closes the window under a run. After a confirmed cancel the window looks idle
        // while the run winds down: the close then happens as soon as the run has returned.
        if (!isLocked())
            closeRequested_ = true;
        else
            host_.showStatusMessage(kCloseRefusedDuringRun);
        event->ignore();
        return;
    }
    if (isLocked())
        restoreControls();
    event->accept();
}

}  // namespace lrf::generator::ui
