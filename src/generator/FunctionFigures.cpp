#include "generator/FunctionFigures.h"

#include <functional>
#include <vector>

#include "common/RunObserver.h"
#include "dataset/CommandDataset.h"
#include "generator/BlockContext.h"
#include "generator/Primitives.h"

namespace lrf::generator {
namespace {

using namespace Qt::StringLiterals;

// The levels of the run's progress bars and status lines that show the tipos and the contas.
constexpr int kTipoLevel = 2;
constexpr int kContaLevel = 3;

// A function and subfunction in use, with "1" for intra-budgetary operations (modality 91) and
// "0" for all others.
struct FunctionPair {
    QString function;
    QString subfunction;
    QString kind;
};

// One figure of a query: the dados it is written as and the result column it is read from.
struct Figure {
    QString dados;
    QString column;
};

// Where the figures of one pair are selected: the pair's modality kind and the run's entity,
// each under the alias its statement gives DESDIS.
struct PairConditions {
    QString modality;          // in the subqueries, alias d
    QString commitmentFilter;  // entity of the subqueries' allocation, alias D
    QString allocationFilter;  // entity of the pair's allocations, alias B
    QString allocationModality;
};

// The walk over the pairs of a list query: the first pair takes over the tipo and conta the frame
// wrote for the model's conta, every later pair gets a tipo and a conta of its own.
void forEachPair(BlockContext& context, const QString& listQuery, const QString& tipoId,
                 const std::function<void(const FunctionPair&)>& computeFigures) {
    std::vector<FunctionPair> pairs;
    dataset::CommandDataset& list = context.queryAuxiliary(listQuery);
    for (list.first(); !list.eof(); list.next())
        pairs.push_back({list.asText(u"FUNCAO"_s), list.asText(u"SUBFUNCAO"_s), list.asText(u"TIPO"_s)});

    RunObserver& observer = context.observer();
    const int total = int(pairs.size());
    observer.setProgress(kTipoLevel, 0, total);
    observer.setProgress(kContaLevel, 0, total);
    for (int row = 0; row < total; ++row) {
        const FunctionPair& pair = pairs[std::size_t(row)];
        context.cancelCheck();
        observer.setStatus(kTipoLevel, u"Função: "_s + pair.function);
        observer.setStatus(kContaLevel, u"SubFunção: "_s + pair.subfunction);
        context.keepAlive();
        if (row > 0) {
            context.addTipo();
            context.addConta();
        }
        context.tipo().setName(u"Função"_s);
        context.tipo().setValue(pair.function);
        context.tipo().setId(tipoId);
        context.conta().setName(u"SubFunção"_s);
        context.conta().setValue(pair.subfunction);
        context.conta().setId(pair.kind);
        computeFigures(pair);
        context.keepAlive();
        observer.setProgress(kTipoLevel, row + 1, total);
        observer.setProgress(kContaLevel, row + 1, total);
    }
}

// ---- Realised and annulled: the expense of the allocations of the pair, month by month

// The allocation's entity condition under one alias of DESDIS (empty for the consolidation).
QString allocationEntity(BlockContext& context, const QString& alias) {
    return context.entityFilter(u" and "_s + alias + u".empresa = '"_s);
}

QString allocationPairList(const QString& entityFilter) {
    // clang-format off
    return u"SELECT DISTINCT FUNCAO,SUBFUNCAO, CASE WHEN MODALIDADE = '91' THEN '1' ELSE '0' END AS TIPO FROM DESDIS WHERE EXTRA = 'N' "_s
         + entityFilter
         + u" ORDER BY 1,2 ASCENDING"_s;
    // clang-format on
}

// The pair's modality kind ("1": modality 91) under one alias of DESDIS.
QString modalityCondition(const FunctionPair& pair, const QString& alias) {
    return u" and "_s + alias + (pair.kind == u"1"_s ? u".modalidade = '91' "_s : u".modalidade <> '91' "_s);
}

PairConditions allocationConditions(BlockContext& context, const FunctionPair& pair) {
    return {modalityCondition(pair, u"d"_s), allocationEntity(context, u"D"_s),
            allocationEntity(context, u"B"_s), modalityCondition(pair, u"b"_s)};
}

// The pieces in which the realised and the annulled queries differ.
struct MovementQuery {
    QString selectCommitments;
    QString commitmentKind;
    QString selectLiquidations;
    QString liquidationSign;
    // In the first month the realised query names the modality before the entity; every other
    // statement names the entity first.
    bool modalityFirstInFirstMonth;
    std::vector<Figure> figures;
};

// clang-format off
const MovementQuery kRealised{
    u"SELECT B.FUNCAO,B.SUBFUNCAO, COALESCE(SUM(A.DOTAC) + SUM(A.ALTDO),0) AS DOTACAO,(SELECT COALESCE(SUM(DESPES.VADEM),0) FROM DESPES INNER JOIN DESDIS D ON D.FICHA = DESPES.FICHA WHERE D.FUNCAO = B.FUNCAO AND D.SUBFUNCAO = B.SUBFUNCAO AND DESPES.VADEM > 0 "_s,
    u"AND DESPES.TPEM <> 'RD' "_s,
    u"(SELECT COALESCE(SUM(VIEWLIQ.VADEM),0) FROM VIEWLIQ "_s,
    u"AND VIEWLIQ.VADEM > 0 "_s,
    true,
    {{u"valor_atualizado"_s, u"dotacao"_s},
     {u"valor_empenhado"_s, u"empenhado"_s},
     {u"valor_liquidado"_s, u"liquidado"_s}},
};

// Annulments are negative amounts; the query turns them positive. Annulments of commitments of
// kind RD stay out.
const MovementQuery kAnnulled{
    u"SELECT B.FUNCAO,B.SUBFUNCAO, (SELECT COALESCE(SUM(DESPES.VADEM),0) * -1  FROM DESPES INNER JOIN DESDIS D ON D.FICHA = DESPES.FICHA WHERE D.FUNCAO = B.FUNCAO AND D.SUBFUNCAO = B.SUBFUNCAO AND DESPES.VADEM < 0 "_s,
    u"AND DESPES.PKEMPA NOT IN (SELECT Z.PKEMP FROM DESPES Z WHERE Z.TPEM = 'RD' ) "_s,
    u"(SELECT COALESCE(SUM(VIEWLIQ.VADEM),0) * -1 FROM VIEWLIQ "_s,
    u"AND VIEWLIQ.VADEM < 0 "_s,
    false,
    {{u"valor_anuladoempenhado"_s, u"empenhado"_s},
     {u"valor_anuladoliquidado"_s, u"liquidado"_s}},
};
// clang-format on

QString movementStatement(const MovementQuery& query, const FunctionPair& pair, const PairConditions& where,
                          const QString& month, const QString& firstDay, const QString& lastDay,
                          bool firstMonth) {
    const QString allocationPart = firstMonth && query.modalityFirstInFirstMonth
                                       ? where.allocationModality + u" "_s + where.allocationFilter + u" "_s
                                       : where.allocationFilter + u" "_s + where.allocationModality + u" "_s;
    // clang-format off
    return query.selectCommitments
         + where.modality + u" "_s
         + u"AND EXTRACT(MONTH FROM DESPES.DATAE) = '"_s + sqlQuote(month) + u"' "_s
         + u"AND EXTRACT(YEAR FROM DESPES.DATAE) = (SELECT MEXER FROM CADCLI) "_s
         + where.commitmentFilter + u" "_s
         + query.commitmentKind + u") AS EMPENHADO, "_s
         + query.selectLiquidations
         + u"INNER JOIN DESPES Y ON Y.PKEMP = VIEWLIQ.PKEMP "_s
         + u"INNER JOIN DESDIS D ON D.FICHA = Y.FICHA "_s
         + u"WHERE D.FUNCAO = B.FUNCAO AND D.SUBFUNCAO = B.SUBFUNCAO "_s
         + query.liquidationSign
         + where.modality + u" "_s
         + u"AND EXTRACT(MONTH FROM VIEWLIQ.DATAE) = '"_s + sqlQuote(month) + u"' "_s
         + u"AND EXTRACT(YEAR FROM VIEWLIQ.DATAE) = (SELECT MEXER FROM CADCLI) "_s
         + where.commitmentFilter + u" "_s
         + u"AND Y.TPEM <> 'RD' "_s + u") AS LIQUIDADO "_s
         + u"FROM DESPESA_NIVEL('"_s + sqlQuote(firstDay) + u"','"_s + sqlQuote(lastDay) + u"') A "_s
         + u"INNER JOIN DESDIS B ON B.FICHA = A.FICHA "_s
         + u"WHERE B.FUNCAO = '"_s + sqlQuote(pair.function) + u"' "_s + u"AND B.SUBFUNCAO = '"_s + sqlQuote(pair.subfunction) + u"' "_s
         + allocationPart
         + u"GROUP BY B.FUNCAO, B.SUBFUNCAO "_s + u"ORDER BY 2,3"_s;
    // clang-format on
}

void movement(BlockContext& context, const MovementQuery& query, const QString& tipoId) {
    forEachPair(context, allocationPairList(allocationEntity(context, u"DESDIS"_s)), tipoId,
                [&](const FunctionPair& pair) {
                    const PairConditions where = allocationConditions(context, pair);
                    const QStringList months = context.months();
                    for (const QString& month : months) {
                        const QString lastDay = context.rebuildMonthEndDate(month);
                        const QString sql =
                            movementStatement(query, pair, where, month, context.firstDay(month), lastDay,
                                              month == months.first());
                        dataset::CommandDataset& result = context.query(sql);
                        result.first();
                        context.openPeriodicidade();
                        // Without a DESPESA_NIVEL row for the pair the query gives no row: the figures read
                        // as 0.
                        for (const Figure& figure : query.figures)
                            context.appendDados(figure.dados, result.asDouble(figure.column));
                    }
                });
    context.cancelCheck();
}

void realised(BlockContext& context) {
    movement(context, kRealised, u"0"_s);
}

void annulled(BlockContext& context) {
    movement(context, kAnnulled, u"1"_s);
}

// ---- Budget: the budget rows of the pair, no dates

void budget(BlockContext& context) {
    // clang-format off
    const QString listQuery =
        u"SELECT DISTINCT FUNCAO,SUBFUNCAO, CASE WHEN MODALIDADE = '91' THEN '1' ELSE '0' END AS TIPO FROM DESORC "_s
        + context.entityFilter(u" WHERE DESORC.empresa = '"_s)
        + u" ORDER BY 1,2 ASCENDING"_s;
    // clang-format on
    const QString entityFilter = context.entityFilter(u" AND DESORC.empresa = '"_s);
    forEachPair(context, listQuery, u"0"_s, [&](const FunctionPair& pair) {
        const QString modality =
            pair.kind == u"1"_s ? u" and desorc.modalidade = '91' "_s : u" and desorc.modalidade <> '91' "_s;
        // clang-format off
        const QString sql =
            u"SELECT COALESCE(SUM(DOTAC),0) AS DOTACAO FROM DESORC WHERE FUNCAO = '"_s + sqlQuote(pair.function)
            + u"' AND SUBFUNCAO = '"_s + sqlQuote(pair.subfunction) + u"' "_s
            + entityFilter + u" "_s
            + modality;
        // clang-format on
        context.openPeriodicidade();
        context.appendDados(u"valor_orcado"_s, context.figure(sql, u"dotacao"_s));
    });
}

}  // namespace

QStringList FunctionFigures::cadastroTitles() const {
    return {u"Despesas por Função/Subfunção"_s};
}

void FunctionFigures::computeConta(BlockContext& context) {
    static const std::vector<OpcaoBlock> blocks{
        {u"Despesa por Função/Subfunção - Realizado"_s, TitleMatch::Exact, realised},
        {u"Despesa por Função/Subfunção - Anulada"_s, TitleMatch::Exact, annulled},
        {u"Despesa por Função/Subfunção - Orçado "_s, TitleMatch::Exact, budget},
    };
    runOpcaoBlock(context, blocks);
}

}  // namespace lrf::generator
