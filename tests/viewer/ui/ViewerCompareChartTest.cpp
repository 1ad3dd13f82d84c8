/*
 * Exercises the viewer window's comparison and chart through its widgets, inside a real MainWindow
 * backed by a test installation. Suite setup builds one installation and DataModule that both
 * tests share. Each test then builds a MainWindow and opens the viewer child window. It swaps the
 * folder chooser and report preview for lambdas that read and write fixture fields, writes two
 * documents into temporary folders, and loads the first by clicking the folder and load buttons.
 * Helpers find controls by object name, walk the menu button to the Despesas Correntes tipo, and
 * locate grid columns by heading. The destructor deletes chart dialogs, the window and the main
 * window, then flushes deferred deletions.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QHorizontalBarSeries>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPrinter>
#include <QTableView>
#include <QToolButton>
#include <QToolTip>
#include <memory>
#include <optional>

#include "../TestDocuments.h"
#include "TestInstallation.h"
#include "app/MainWindow.h"
#include "app/WindowRegistration.h"
#include "common/Messages.h"
#include "exercise/DataModule.h"
#include "viewer/ColumnText.h"
#include "viewer/ui/ChartDialog.h"
#include "viewer/ui/ViewerWindow.h"

namespace lrf::viewer::ui {
namespace {

// Deferred deletions are sent both before and after processing events, so objects scheduled for
// deletion while events are handled are gone before the next step.
void flushEvents() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Builds one figure from its property name and amount text.
test::FigureSpec figure(const char* properties, const char* value) {
    return {QString::fromUtf8(properties), QString::fromUtf8(value)};
}

// A document of one tipo of three contas, two periodicidades each, every amount its own; the
// other document changes two figures of it, lacks one conta of another tipo and has one figure
// more (Amortização's paid amount).
QList<test::CadastroSpec> document(const char* jurosLiquidado2, const char* pessoalEmpenhado1, bool withIptu,
                                   const char* amortizacaoPago = nullptr) {
    // Periodicidade 1 empenhado is a parameter: 101.00 in the shown document and 99.99 in the
    // other, a difference of -1.01.
    const test::ContaSpec pessoal{
        QStringLiteral("Pessoal e Encargos Sociais dos Servidores Ativos"),
        QStringLiteral("3.1"),
        QStringLiteral("11"),
        {{1, {figure("valor_empenhado", pessoalEmpenhado1), figure("valor_liquidado", "101.50")}},
         {2, {figure("valor_empenhado", "102.00"), figure("valor_liquidado", "102.50")}}}};
    // Periodicidade 2 liquidado is a parameter: 202.50 against 210.00, a difference of 7.50.
    const test::ContaSpec juros{
        QStringLiteral("Juros"),
        QStringLiteral("3.2"),
        QStringLiteral("12"),
        {{1, {figure("valor_empenhado", "1201.00"), figure("valor_liquidado", "201.50")}},
         {2, {figure("valor_empenhado", "202.00"), figure("valor_liquidado", jurosLiquidado2)}}}};
    // Not const, because the other document appends a valor_pago figure to periodicidade 1 that
    // the shown document lacks.
    test::ContaSpec amortizacao{
        QStringLiteral("Amortização"),
        QStringLiteral("4.6"),
        QStringLiteral("13"),
        {{1, {figure("valor_empenhado", "0.00"), figure("valor_liquidado", "0.00")}},
         {2, {figure("valor_empenhado", "0.00"), figure("valor_liquidado", "0.00")}}}};
    if (amortizacaoPago)
        amortizacao.periodicidades[0].dados.append(figure("valor_pago", amortizacaoPago));
    QList<test::ContaSpec> receitas;
    // Without IPTU, the Correntes tipo of the other document has no contas at all.
    if (withIptu)
        receitas.append({QStringLiteral("IPTU"),
                         QStringLiteral("1.1"),
                         QStringLiteral("7"),
                         {{1, {figure("valor_realizado", "333.33")}}}});
    // Despesas is the second cadastro, which is why chooseDespesasCorrentes takes menu action 1.
    return {{QStringLiteral("Receitas"),
             {{QStringLiteral("Realizada"),
               QStringLiteral("1"),
               {{QStringLiteral("Correntes"), QStringLiteral("101"), QStringLiteral("5"), receitas}}}}},
            {QStringLiteral("Despesas"),
             {{QStringLiteral("Empenhada"),
               QStringLiteral("2"),
               {{QStringLiteral("Despesas Correntes"),
                 QStringLiteral("201"),
                 QStringLiteral("6"),
                 {pessoal, juros, amortizacao}}}}}}};
}

class ViewerCompareChartTest : public ::testing::Test {
protected:
    // Static setup, so the installation and data module are built once per suite rather than once
    // per test.
    static void SetUpTestSuite() {
        installation = new test::TestInstallation(QStringLiteral(
            "INSERT INTO CADCLI (CGC, CLNT1, ENDERE, MEXER) "
            "VALUES ('12.345.678/0001-90', 'Prefeitura de Vila Nova', 'Rua das Flores, 100', '2009');\n"));
        // release hands ownership to the raw pointer; TearDownTestSuite deletes the data module
        // before the installation it came from.
        dataModule = installation->openDataModule().release();
    }
    static void TearDownTestSuite() {
        delete dataModule;
        delete installation;
    }

    ViewerCompareChartTest() {
        app::MainWindowOptions options;
        options.programDirectory = temp.path();
        mainWindow = std::make_unique<app::MainWindow>(sink, app::programNavigation(*dataModule), options);
        mainWindow->show();
        // qobject_cast gives null if the opened window is not a ViewerWindow; each test checks
        // this first.
        window = qobject_cast<ViewerWindow*>(mainWindow->openChildWindow(QStringLiteral("Btndados")));
        flushEvents();
        // The lambda reads chosenFolder when it is called, so a test switches folders by assigning
        // that field before clicking.
        window->setFolderChooser([this](QWidget*, const QString&, const QString&) { return chosenFolder; });
        // Printing records the marked cells here instead of opening a preview; the optional stays
        // empty until something is printed.
        window->setReportPreview(
            [this](QWidget*, const ReportContent& content) { printedMarks = content.markedCells; });
        // Shown document: Juros liquidado 2 is 202.50, Pessoal empenhado 1 is 101.00, and IPTU is
        // present. Other document: 210.00 and 99.99, no IPTU, and a paid amount of 1500.25.
        test::writeTestDocument(shown.path(), document("202.50", "101.00", true));
        test::writeTestDocument(other.path(), document("210.00", "99.99", false, "1500.25"));
        chosenFolder = shown.path();
        // The folder button asks the chooser for shown.path(), and then the load button reads it.
        click(QStringLiteral("EdtLocalButton"));
        click(QStringLiteral("btnCarregar"));
    }
    ~ViewerCompareChartTest() override {
        // Deleting a dialog deletes the top-level pieces it owns (its list's popup) as well.
        QList<QPointer<ChartDialog>> dialogs;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<ChartDialog*>(top))
                dialogs.append(dialog);
        for (const QPointer<ChartDialog>& dialog : dialogs)
            delete dialog.data();
        // The window is deleted before the main window is reset; flushEvents then completes any
        // deferred deletions.
        delete window.data();
        mainWindow.reset();
        flushEvents();
    }

    template <typename T = QWidget>
    T* control(const QString& name) const {
        T* found = window->findChild<T*>(name);
        // Records which name was not found, then returns whatever findChild gave.
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    void click(const QString& name) const { control<QAbstractButton>(name)->click(); }
    void chooseDespesasCorrentes() const {
        QMenu* menu = control<QToolButton>(QStringLiteral("btnMenu"))->menu();
        ASSERT_NE(menu, nullptr);
        // Action 1 is the Despesas cadastro, its first action is the Empenhada opcao, and that
        // opcao's first action shows the Despesas Correntes tipo.
        QMenu* cadastro = menu->actions().value(1)->menu();
        QMenu* opcao = cadastro->actions().value(0)->menu();
        opcao->actions().value(0)->trigger();
    }
    QAbstractItemModel* grid() const { return control<QTableView>(QStringLiteral("DBGrid1"))->model(); }
    int column(const QString& title) const {
        for (int c = 0; c < grid()->columnCount(); ++c)
            if (grid()->headerData(c, Qt::Horizontal).toString() == columnHeading(title))
                return c;
        ADD_FAILURE() << "no column " << title.toStdString();
        return -1;
    }
    QVariant cell(int row, const QString& title, int role) const {
        return grid()->index(row, column(title)).data(role);
    }
    ChartDialog* openChart() const {
        click(QStringLiteral("btnGrafico"));
        flushEvents();
        // The chart dialog is a top-level widget, so it is searched among top-level widgets rather
        // than the window's children.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<ChartDialog*>(top))
                return dialog;
        ADD_FAILURE() << "no chart dialog";
        return nullptr;
    }

    static test::TestInstallation* installation;
    static exercise::DataModule* dataModule;

    test::TempDir temp;
    test::TempDir shown;
    test::TempDir other;
    RecordingMessageSink sink;
    std::unique_ptr<app::MainWindow> mainWindow;
    QPointer<ViewerWindow> window;
    QString chosenFolder;
    // The optional tells "not printed" apart from "printed with no marks".
    std::optional<QSet<std::pair<int, QString>>> printedMarks;
};

test::TestInstallation* ViewerCompareChartTest::installation = nullptr;
exercise::DataModule* ViewerCompareChartTest::dataModule = nullptr;

TEST_F(ViewerCompareChartTest, ComparingMarksEachFigureThatDiffersWithTheOtherValue) {
    ASSERT_NE(window, nullptr);
    // Compare is enabled once a document is loaded; the summary label stays hidden until a
    // comparison is made.
    EXPECT_TRUE(control(QStringLiteral("btnComparar"))->isEnabled());
    EXPECT_FALSE(control(QStringLiteral("lblComparacao"))->isVisible());
    chooseDespesasCorrentes();
    // Compare asks the chooser again, which now returns the other document's folder.
    chosenFolder = other.path();
    click(QStringLiteral("btnComparar"));
    EXPECT_TRUE(sink.shown.isEmpty()) << sink.texts().join(QLatin1Char('|')).toStdString();

    // Juros (row 1) liquidado of periodicidade 2, Pessoal (row 0) empenhado of periodicidade 1.
    EXPECT_EQ(cell(1, QStringLiteral("valor_liquidado_2"), Qt::ToolTipRole).toString(),
              QStringLiteral("No outro documento: 210,00 (diferença 7,50)"));
    // The difference is the other value minus this one: 99.99 - 101.00 = -1.01. Amounts are shown
    // with a decimal comma.
    EXPECT_EQ(cell(0, QStringLiteral("valor_empenhado_1"), Qt::ToolTipRole).toString(),
              QStringLiteral("No outro documento: 99,99 (diferença -1,01)"));
    // A marked cell gets a foreground color and a bold font, but its display keeps this document's
    // value.
    EXPECT_TRUE(cell(1, QStringLiteral("valor_liquidado_2"), Qt::ForegroundRole).isValid());
    EXPECT_TRUE(cell(1, QStringLiteral("valor_liquidado_2"), Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(cell(1, QStringLiteral("valor_liquidado_2"), Qt::DisplayRole).toString(),
              QStringLiteral("202,50"));
    // Counts every cell whose tooltip mentions the other document, across all rows and columns.
    int marked = 0;
    for (int row = 0; row < grid()->rowCount(); ++row)
        for (int c = 0; c < grid()->columnCount(); ++c)
            marked += grid()
                          ->index(row, c)
                          .data(Qt::ToolTipRole)
                          .toString()
                          .contains(QStringLiteral("outro documento"));
    // Row 2 is Amortização. Its Name cell lists the figure found only in the other document, with
    // a dot as thousands separator, and the periodicidade it belongs to.
    EXPECT_EQ(cell(2, QStringLiteral("Name"), Qt::ToolTipRole).toString(),
              QStringLiteral("O outro documento tem também Valor pago: 1.500,25 (periodicidade 1)"));
    // Two differing figures plus the Amortização Name cell make 3; equal figures get no tooltip.
    EXPECT_EQ(marked, 3) << "the same figures carry no mark";

    auto* summary = control<QLabel>(QStringLiteral("lblComparacao"));
    EXPECT_TRUE(summary->isVisible());
    // "1 só neste documento" matches IPTU's figure and "1 só no outro" matches the paid amount.
    // The path is shown with native separators.
    EXPECT_EQ(summary->text(),
              QStringLiteral("Comparado com %1: 2 figuras diferentes (3 células marcadas neste "
                             "tipo); 1 só neste documento; 1 só no outro.")
                  .arg(QDir::toNativeSeparators(other.path() + QStringLiteral("/lrfcapturacontas.xml"))));

    // Printing passes the marks as row and column-name pairs, and the Name cell is one of them.
    click(QStringLiteral("btnImprimir"));
    ASSERT_TRUE(printedMarks.has_value());
    EXPECT_EQ(*printedMarks, (QSet<std::pair<int, QString>>{{1, QStringLiteral("valor_liquidado_2")},
                                                            {0, QStringLiteral("valor_empenhado_1")},
                                                            {2, QStringLiteral("Name")}}));

    // Loading a document again forgets the comparison.
    click(QStringLiteral("btnCarregar"));
    // A reload hides the summary label again.
    EXPECT_FALSE(control(QStringLiteral("lblComparacao"))->isVisible());
}

TEST_F(ViewerCompareChartTest, ChartShowsTheTipoSavesItAndPrintsIt) {
    ASSERT_NE(window, nullptr);
    // The chart stays disabled until a tipo is shown.
    EXPECT_FALSE(control(QStringLiteral("btnGrafico"))->isEnabled());
    chooseDespesasCorrentes();
    ASSERT_TRUE(control(QStringLiteral("btnGrafico"))->isEnabled());
    ChartDialog* dialog = openChart();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());

    QChart* chart = dialog->chartView()->chart();
    // The chart holds one horizontal bar series with two sets, empenhado and liquidado, and one
    // bar per conta.
    ASSERT_EQ(chart->series().size(), 1);
    const auto* series = static_cast<QHorizontalBarSeries*>(chart->series().first());
    ASSERT_EQ(series->count(), 2);
    EXPECT_EQ(series->barSets()[0]->label(), QStringLiteral("Valor empenhado"));
    // Bars count from the bottom: Amortização, Juros, Pessoal.
    EXPECT_EQ(series->barSets()[0]->at(1), 1201.00);
    EXPECT_EQ(series->barSets()[1]->at(2), 101.50);
    // Group labels pass long names through shortenedName, while the tooltip below keeps the full
    // name.
    EXPECT_EQ(dialog->data().groups[0].label,
              shortenedName(QStringLiteral("Pessoal e Encargos Sociais dos Servidores Ativos")));
    // A conta whose figures are all zero is labelled with "(zero)".
    EXPECT_EQ(dialog->data().groups[2].label, QStringLiteral("Amortização (zero)"));

    // Emitting hovered directly brings up the bar's tooltip without moving a mouse.
    emit series->barSets()[0]->hovered(true, 1);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Juros\nValor empenhado: 1.201,00"));
    emit series->barSets()[1]->hovered(true, 2);
    EXPECT_EQ(QToolTip::text(),
              QStringLiteral("Pessoal e Encargos Sociais dos Servidores Ativos\nValor liquidado: 101,50"));

    auto* periods = dialog->findChild<QComboBox*>(QStringLiteral("cmbPeriodicidade"));
    ASSERT_NE(periods, nullptr);
    EXPECT_EQ(periods->count(), 2);
    // Switching to periodicidade 2 refreshes the chart, so the series is fetched again; Juros
    // liquidado then reads 202.50.
    periods->setCurrentIndex(1);
    const auto* second = static_cast<QHorizontalBarSeries*>(dialog->chartView()->chart()->series().first());
    EXPECT_EQ(second->barSets()[1]->at(1), 202.50);

    const QString png = temp.file(QStringLiteral("grafico.png"));
    // The PNG chooser is replaced so saving writes to a known temporary file without a dialog.
    dialog->setPngChooser([&png](QWidget*) { return png; });
    dialog->findChild<QAbstractButton*>(QStringLiteral("btnSalvarPng"))->click();
    const QImage image(png);
    // The saved picture measures 1200 by 700 pixels.
    EXPECT_EQ(image.size(), QSize(1200, 700));

    const QString pdf = temp.file(QStringLiteral("grafico.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    // Prints to a PDF printer; the written file must begin with the "%PDF" signature.
    dialog->print(printer);
    EXPECT_TRUE(test::readFile(pdf).startsWith("%PDF"));
    // Neither the PNG save nor printing showed any message.
    EXPECT_TRUE(sink.shown.isEmpty()) << sink.texts().join(QLatin1Char('|')).toStdString();
}

}  // namespace
}  // namespace lrf::viewer::ui
