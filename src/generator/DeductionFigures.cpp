#include "generator/DeductionFigures.h"

#include "dataset/CommandDataset.h"
#include "generator/BlockContext.h"
#include "generator/Primitives.h"

namespace lrf::generator {
namespace {

using namespace Qt::StringLiterals;

const QString kEntityPrefix = u" and b.empresa = '"_s;

// Which allocations a deduction conta sums.
enum class DeductionKind { ByCourtAccount, ByFundebGroup };

// When the query is sent: the host's texts for the second month differ by one blank.
enum class Pass { FirstMonth, SecondMonth, Year };

QString allocationCondition(BlockContext& context, DeductionKind kind, Pass pass) {
    if (kind == DeductionKind::ByCourtAccount)
        return u"where b.balco_tce = '"_s + sqlQuote(context.contaCode()) + u"' "_s;
    // Only revenue codes that begin with 9 are deductions.
    const QString where = pass == Pass::SecondMonth ? u"where  b.CODRE LIKE '9%' AND B.GRUPO_TCE = '"_s
                                                    : u"where b.CODRE LIKE '9%' AND B.GRUPO_TCE = '"_s;
    // clang-format off
    return where + sqlQuote(context.tipo().id().trimmed())
         + u"' AND B.COD_TCE = '"_s + sqlQuote(context.courtCode()) + u"'  "_s;
    // clang-format on
}

// Deductions are negative revenue: the queries turn them into positive figures.
void movement(BlockContext& context, DeductionKind kind) {
    const QStringList months = context.months();
    for (const QString& month : months) {
        const QString lastDay = context.rebuildMonthEndDate(month);
        const Pass pass = month == months.first() ? Pass::FirstMonth : Pass::SecondMonth;
        // clang-format off
        const QString sql =
            u"select coalesce(sum(a."_s + u"orcada_atual"_s + u"),0) * -1 as atualizada, "_s
            + u"coalesce(sum(a.mes),0) * -1 as realizada from receita_nivel ('"_s + sqlQuote(context.firstDay(month)) + u"','"_s + sqlQuote(lastDay) + u"') A "_s
            + u"inner join recdis b on b.ficha = a.ficha "_s
            + allocationCondition(context, kind, pass)
            + context.entityFilter(kEntityPrefix);
        // clang-format on
        dataset::CommandDataset& result = context.query(sql);
        result.first();
        context.openPeriodicidade();
        context.appendDados(u"valor_atualizado"_s, result.asDouble(u"atualizada"_s));
        context.appendDados(u"valor_realizado"_s, result.asDouble(u"realizada"_s));
    }
}

// The initial budget of the whole exercise (the year comes from the exercise).
void budget(BlockContext& context, DeductionKind kind) {
    const QString year = sqlQuote(context.exerciseYear());
    // clang-format off
    const QString sql =
        u"select coalesce(sum(a."_s + u"orcada_inicial"_s + u"),0) * -1 as atualizada, "_s
        + u"coalesce(sum(a.mes),0) as realizada from receita_nivel ('"_s + u"01.01."_s + year + u"','"_s + u"31.12."_s + year + u"') A "_s
        + u"inner join recdis b on b.ficha = a.ficha "_s
        + allocationCondition(context, kind, Pass::Year)
        + context.entityFilter(kEntityPrefix);
    // clang-format on
    context.openPeriodicidade();
    context.appendDados(u"valor_orcado"_s, context.figure(sql, u"atualizada"_s));
}

}  // namespace

QStringList DeductionFigures::cadastroTitles() const {
    return {u"Deduções"_s};
}

void DeductionFigures::computeConta(BlockContext& context) {
    // "81" counts exactly; "110" after its blanks are removed.
    const QString tipoId = context.tipo().id();
    DeductionKind kind;
    if (tipoId == u"81"_s)
        kind = DeductionKind::ByCourtAccount;
    else if (tipoId.trimmed() == u"110"_s)
        kind = DeductionKind::ByFundebGroup;
    else
        return;

    const QString opcaoId = context.opcao().id();
    if (opcaoId == u"movimento"_s)
        movement(context, kind);
    else if (opcaoId == u"orcado"_s)
        budget(context, kind);
}

}  // namespace lrf::generator
