// Reopening a large generated document: reading it and building its cascading menu. The
// document is written here with the program's own writer, about 10 MB: twelve cadastros of
// revenue-like tipos whose contas carry two periodicidades of three figures, the shape of an
// entity-0 document of a large municipality, grown to that size.
//
// Targets: under 0.5 s per load and menu; memory held by the loaded document under five
// times the file's size (counter "memory_per_file_byte").
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include "model/DocumentElements.h"
#include "model/DocumentFile.h"
#include "model/OutputDocument.h"
#include "viewer/ViewerDocument.h"
#include "viewer/ViewerMenu.h"

namespace {

void addConta(lrf::model::TipoElement& tipo, int number) {
    auto& conta = tipo.add();
    conta.setName(QStringLiteral("Receita de Impostos, Taxas e Contribuições %1").arg(number));
    conta.setValue(QStringLiteral("1.1.12.%1.00").arg(number % 100, 2, 10, QLatin1Char('0')));
    conta.setId(QString::number(1000 + number));
    for (int k = 1; k <= 2; ++k) {
        auto& periodicidade = conta.add();
        periodicidade.setProperties(k);
        const QStringList figures = {QStringLiteral("valor_orcado"), QStringLiteral("valor_atualizado"),
                                     QStringLiteral("valor_realizado")};
        for (qsizetype f = 0; f < figures.size(); ++f) {
            auto& dados = periodicidade.add();
            dados.setProperties(figures[f]);
            dados.setValue(QString::number((number * 7 + k * 3 + f) * 1234.5, 'f', 2));
        }
    }
}

// Writes the document into dir and returns its path.
QString writeLargeDocument(const QString& dir) {
    // A conta with its six figures takes about 650 bytes: 16 200 contas make about 10 MB.
    constexpr int kContasPerTipo = 45;
    constexpr int kTiposPerOpcao = 10;
    constexpr int kOpcoesPerCadastro = 3;
    constexpr int kCadastros = 12;
    lrf::model::OutputDocument document;
    auto& root = document.bindRoot<lrf::model::SistemaElement>();
    root.setName(QStringLiteral("LRF"));
    root.setProperties(QStringLiteral("lrfcapturacontas"));
    root.setValue(QStringLiteral("6"));
    root.setVersion(QStringLiteral("4.3"));
    int conta = 0;
    for (int c = 0; c < kCadastros; ++c) {
        auto& cadastro = root.add();
        cadastro.setName(QStringLiteral("Cadastro %1").arg(c));
        for (int o = 0; o < kOpcoesPerCadastro; ++o) {
            auto& opcao = cadastro.add();
            opcao.setName(QStringLiteral("Receita Realizada e Atualizada"));
            opcao.setId(QString::number(o + 1));
            for (int t = 0; t < kTiposPerOpcao; ++t) {
                auto& tipo = opcao.add();
                tipo.setName(QStringLiteral("Receitas Correntes"));
                tipo.setValue(QString::number(101 + t));
                tipo.setId(QString::number(t));
                for (int k = 0; k < kContasPerTipo; ++k)
                    addConta(tipo, ++conta);
            }
        }
    }
    return lrf::model::writeOutputDocument(document, dir);
}

// Heap bytes in use (small blocks and mapped ones): what the document and its menu hold,
// whatever the allocator returns to the system meanwhile.
qint64 heapBytesInUse() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<qint64>(info.uordblks + info.hblkhd);
}

void BM_LoadDocumentAndBuildMenu(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = writeLargeDocument(dir.path());
    const qint64 fileBytes = QFileInfo(path).size();

    // Memory held by one loaded document with its menu, measured once before the timing.
    const qint64 before = heapBytesInUse();
    qint64 held = 0;
    {
        const lrf::viewer::Sistema sistema = lrf::viewer::readViewerDocument(path);
        const lrf::viewer::ViewerMenu menu = lrf::viewer::buildMenu(sistema);
        held = heapBytesInUse() - before;
        benchmark::DoNotOptimize(menu.tipos.size());
    }

    for (auto _ : state) {
        const lrf::viewer::Sistema sistema = lrf::viewer::readViewerDocument(path);
        const lrf::viewer::ViewerMenu menu = lrf::viewer::buildMenu(sistema);
        benchmark::DoNotOptimize(menu.tipos.size());
    }
    state.counters["file_MB"] = double(fileBytes) / (1024 * 1024);
    state.counters["memory_per_file_byte"] = double(held) / double(fileBytes);
}
BENCHMARK(BM_LoadDocumentAndBuildMenu)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
