#include "generator/ScheduleFigures.h"

#include <QLocale>
#include <array>
#include <cmath>

#include "common/Error.h"
#include "dataset/CommandDataset.h"
#include "generator/BlockContext.h"
#include "generator/Primitives.h"
#include "manual/ManualFiles.h"

namespace lrf::generator {
namespace {

// The schedule columns in month order, as the schedule query names them.
const std::array<const char*, 12> kMonthColumns{"JANEIRO",  "FEVEREIRO", "MARCO",    "ABRIL",
                                                "MAIO",     "JUNHO",     "JULHO",    "AGOSTO",
                                                "SETEMBRO", "OUTUBRO",   "NOVEMBRO", "DEZEMBRO"};

// Each schedule line (CODLO) is summed over all its rows; the entity is reached through the
// allocations of the same branch and organ, and DISTINCT folds the repeats that join makes.
// The line's code is selected too, so that two different lines whose monthly sums happen to be
// equal both count (without it they fold into one row and the schedule comes out short).
QString scheduleQuery(const QString& entity) {
    return QStringLiteral(
               "SELECT DISTINCT B.EMPRESA, C.NOME, C.ADM, A.CODLO, "
               "(SELECT SUM(Z.VJANEIRO) FROM CRODES Z WHERE Z.CODLO = A.CODLO) AS JANEIRO, "
               "(SELECT SUM(Z.VFEVEREIRO) FROM CRODES Z WHERE Z.CODLO = A.CODLO) AS FEVEREIRO, "
               "(SELECT SUM(Z.VMARCO) FROM CRODES Z WHERE Z.CODLO = A.CODLO) AS MARCO, "
               "(SELECT SUM(Z.VABRIL) FROM CRODES Z WHERE Z.CODLO = A.CODLO) AS ABRIL, "
               "(SELECT SUM(Z.VMAIO) FROM CRODES Z WHERE Z.CODLO = A.CODLO) AS MAIO, "
               "(SELECT SUM(Z.VJUNHO) FROM CRODES Z WHERE Z.CODLO = A.CODLO) AS JUNHO, "
               "(SELECT SUM(Z.VJULHO) FROM CRODES Z WHERE Z.CODLO = A.CODLO) AS JULHO, "
               "(SELECT SUM(Z.VAGOSTO) FROM CRODES Z WHERE Z.CODLO = A.CODLO) AS AGOSTO, "
               "(SELECT SUM(Z.VSETEMBRO) FROM CRODES Z WHERE Z.CODLO = A.CODLO) AS SETEMBRO, "
               "(SELECT SUM(Z.VOUTUBRO) FROM CRODES Z WHERE Z.CODLO = A.CODLO) AS OUTUBRO, "
               "(SELECT SUM(Z.VNOVEMBRO) FROM CRODES Z WHERE Z.CODLO = A.CODLO) AS NOVEMBRO, "
               "(SELECT SUM(Z.VDEZEMBRO) FROM CRODES Z WHERE Z.CODLO = A.CODLO) AS DEZEMBRO "
               "FROM CRODES A INNER JOIN DESDIS B ON B.PODER = A.PODER AND B.ORGAO = A.ORGAO "
               "INNER JOIN TABEMPRESA C ON C.EMPRESA = B.EMPRESA WHERE B.EMPRESA = '") +
           sqlQuote(entity) + QStringLiteral("' ");
}

// One periodicidade per entity on the same conta; the tipo and conta values name the entity
// written last.
void financialProgramming(BlockContext& context) {
    const QString entitySql = QStringLiteral("SELECT * FROM TABEMPRESA ") +
                              context.entityFilter(QStringLiteral(" where empresa = '")) +
                              QStringLiteral(" ORDER BY EMPRESA ASCENDING");
    dataset::CommandDataset& entities = context.queryAuxiliary(entitySql);
    for (entities.first(); !entities.eof(); entities.next()) {
        std::array<double, 12> totals{};
        dataset::CommandDataset& lines =
            context.query(scheduleQuery(entities.asText(QStringLiteral("EMPRESA"))));
        for (lines.first(); !lines.eof(); lines.next())
            for (std::size_t m = 0; m < totals.size(); ++m)
                totals[m] += lines.asDouble(QString::fromLatin1(kMonthColumns[m]));

        context.tipo().setValue(entities.asText(QStringLiteral("ADM")));
        context.conta().setValue(entities.asText(QStringLiteral("NOME")));
        context.openPeriodicidade();
        for (std::size_t m = 0; m < totals.size(); ++m)
            context.appendDados(QStringLiteral("valor_mes%1").arg(m + 1), totals[m]);
        context.keepAlive();
        context.cancelCheck();
    }
}

const std::array<const char*, 11> kPartnershipDados{
    "valor_exercicioanterior", "valor_exercicioatual", "valor_exercicio01", "valor_exercicio02",
    "valor_exercicio03",       "valor_exercicio04",    "valor_exercicio05", "valor_exercicio06",
    "valor_exercicio07",       "valor_exercicio08",    "valor_exercicio09"};

// The window keeps the amounts as typed text; a file whose amounts are numbers is read as it stands.
double partnershipAmount(const dataset::Dataset& file, const QString& field) {
    if (dataset::isNumericType(file.field(field).type))
        return file.asDouble(field);
    return manual::amountFromTypedText(file.asText(field));
}

// The entity's record of the PPP file; with every entity, the first record of the file. No file,
// or no record for the entity, gives eleven zeros.
void publicPrivatePartnerships(BlockContext& context) {
    std::array<double, 11> amounts{};
    context.conta().setValue(QStringLiteral("De Caráter Continuado Derivada das PPP"));
    if (std::optional<dataset::Dataset> file =
            context.dataFileRecords(manual::manualFile(manual::ManualFileKind::PublicPrivatePartnership))) {
        if (!file->isEmpty())
            for (std::size_t year = 0; year < amounts.size(); ++year)
                amounts[year] = partnershipAmount(*file, QStringLiteral("ano%1").arg(year + 1));
    }
    context.openPeriodicidade();
    for (std::size_t year = 0; year < amounts.size(); ++year)
        context.appendDados(QString::fromLatin1(kPartnershipDados[year]), amounts[year]);
}

}  // namespace

std::vector<OpcaoBlock> scheduleBlocks() {
    return {
        {QStringLiteral("Programação Financeira"), TitleMatch::Exact, financialProgramming},
        {QStringLiteral("De Caráter Continuado Derivada das PPP"), TitleMatch::Exact,
         publicPrivatePartnerships},
    };
}

}  // namespace lrf::generator
