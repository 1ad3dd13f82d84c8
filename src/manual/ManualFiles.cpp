/*
 * Declares the annex files that are kept by hand: their fields, fixed rows, grid columns and
 * window options, built once into a static table that manualFile hands out by kind. buildFixedRows
 * turns a declaration and an entity list into a zero-valued dataset with one block of rows per
 * entity. loadManualFile, entityRecords and entityRecordsOf find the file case-insensitively, read
 * it and filter it down to one entity and an optional condition, leaving the cursor on the first
 * record. amountFromTypedText, typedAmount and typedAmountText read amounts typed in the Brazilian
 * form or the plain one and write the text form kept in the text fields.
 */
#include "manual/ManualFiles.h"

#include <QFileInfo>
#include <QLocale>
#include <cmath>

#include "common/BrazilianLocale.h"
#include "common/Error.h"
#include "config/ProgramFiles.h"
#include "dataset/DataPacket.h"

namespace lrf::manual {

namespace {

using dataset::FieldDef;
using dataset::FieldType;

// Field builders for the declarations below: names are Latin-1 literals, amounts are doubles and
// text fields carry their width.
FieldDef integer(const char* name) {
    return FieldDef::of(QString::fromLatin1(name), FieldType::Integer);
}
FieldDef amount(const char* name) {
    return FieldDef::of(QString::fromLatin1(name), FieldType::Double);
}
FieldDef text(const char* name, int width) {
    return FieldDef::text(QString::fromLatin1(name), width);
}

using dataset::kMoneyPattern;
using dataset::kSignedMoneyPattern;
// Entity queries used as entityQuery by the declarations; the ByCode form orders the rows by
// EMPRESA, the other leaves the order to the database.
const QString kEveryEntity = QStringLiteral("SELECT * FROM TABEMPRESA");
const QString kEveryEntityByCode = QStringLiteral("SELECT * FROM TABEMPRESA ORDER BY EMPRESA");

ManualFile netRevenue() {
    ManualFile f{.kind = ManualFileKind::NetRevenue,
                 .windowClass = QStringLiteral("TFrmRCL"),
                 .caption = QStringLiteral("Receita Corrente Líquida dos Últimos 6 Bimestres"),
                 .datasetName = QStringLiteral("CdsRCL"),
                 .fileName = QStringLiteral("KARVO_RCL2009.XML"),
                 .fields = {integer("ENTIDADE"), integer("BIMESTRE"), amount("VALOR")},
                 .entityField = QStringLiteral("ENTIDADE"),
                 .codeField = QStringLiteral("BIMESTRE"),
                 .entityQuery = QStringLiteral("SELECT * FROM TABEMPRESA WHERE TIPO = 1;"),
                 .window = {.entitySelector = false, .saveWhenBuilt = true}};
    // Six rows whose codes "1" to "6" go into BIMESTRE; with no titleField the empty titles are
    // never written. fixedRowEntities keeps only one entity for this kind, so a fresh file has six
    // rows.
    for (int bimester = 1; bimester <= 6; ++bimester)
        f.fixedRows.append({QString::number(bimester), {}});
    f.columns = {{QStringLiteral("ENTIDADE"), QStringLiteral("Entidade")},
                 {QStringLiteral("BIMESTRE"), QStringLiteral("Bim. Ref. Prestação")},
                 {.field = QStringLiteral("VALOR"),
                  .title = QStringLiteral("Valor "),
                  .editable = true,
                  .displayPattern = kMoneyPattern}};
    return f;
}

// Six rows per entity, codes into CODIGO and titles into NOME; two rows share the title "Outros
// Aportes para o RPPS" and differ only by code.
ManualFile previousContributions() {
    return {.kind = ManualFileKind::PreviousContributions,
            .windowClass = QStringLiteral("TFrmAportes"),
            .caption = QStringLiteral("Aportes do RPPS do Exercício Anterior"),
            .datasetName = QStringLiteral("CdsAportes"),
            .fileName = QStringLiteral("KARVO_Aportes2009.xml"),
            .fields = {integer("ENTIDADE"), text("CODIGO", 6), text("NOME", 100), amount("VALOR")},
            .entityField = QStringLiteral("ENTIDADE"),
            .codeField = QStringLiteral("CODIGO"),
            .titleField = QStringLiteral("NOME"),
            .entityQuery = kEveryEntityByCode,
            .fixedRows = {{QStringLiteral("1.110"),
                           QStringLiteral("Recursos para Cobertura de Insuficiências Financeiras")},
                          {QStringLiteral("1.120"), QStringLiteral("Recursos para Formação de Reserva")},
                          {QStringLiteral("1.130"), QStringLiteral("Outros Aportes para o RPPS")},
                          {QStringLiteral("1.210"),
                           QStringLiteral("Recursos para Cobertura de Déficit Financeiro")},
                          {QStringLiteral("1.220"),
                           QStringLiteral("Recursos para Cobertura de Déficit Atuarial")},
                          {QStringLiteral("1.230"), QStringLiteral("Outros Aportes para o RPPS")}},
            .columns = {{QStringLiteral("ENTIDADE"), QStringLiteral("Entidade")},
                        {QStringLiteral("CODIGO"), QStringLiteral("Conta TCE")},
                        {QStringLiteral("NOME"), QStringLiteral("Descrição Conta")},
                        {.field = QStringLiteral("VALOR"),
                         .title = QStringLiteral("Valor"),
                         .editable = true,
                         .displayPattern = kMoneyPattern}}};
}

// entityField, codeField and titleField must repeat a declared field's spelling, here "Entidade"
// in mixed case, since buildFixedRows sets values through them and entitiesWithoutRecords requires
// the entity field. The signed pattern lets the row "(-) Restos a Pagar Processados" show negative
// amounts.
ManualFile previousDebt() {
    return {.kind = ManualFileKind::PreviousDebt,
            .windowClass = QStringLiteral("TFrmDivida"),
            .caption = QStringLiteral("Divida Consolidada Previdênciaria do Exercício Anterior"),
            .datasetName = QStringLiteral("CdsDivida"),
            .fileName = QStringLiteral("KARVO_Divida2009.xml"),
            .fields = {integer("Entidade"), text("CODIGO", 6), text("NOME", 100), amount("VALOR")},
            .entityField = QStringLiteral("Entidade"),
            .codeField = QStringLiteral("CODIGO"),
            .titleField = QStringLiteral("NOME"),
            .entityQuery = kEveryEntityByCode,
            .fixedRows = {{QStringLiteral("1.100"), QStringLiteral("Passivo Atuarial")},
                          {QStringLiteral("1.200"), QStringLiteral("Demais Dívidas")},
                          {QStringLiteral("2.100"), QStringLiteral("Ativo Disponível")},
                          {QStringLiteral("2.200"), QStringLiteral("Investimentos")},
                          {QStringLiteral("2.300"), QStringLiteral("Haveres Financeiros")},
                          {QStringLiteral("2.400"),
                           QStringLiteral("(-) Restos a Pagar Processados (Lançar Negativo)")},
                          {QStringLiteral("3.000"), QStringLiteral("OBRIGAÇÕES NÃO INTEGRANTES DA DC")}},
            .columns = {
                {QStringLiteral("Entidade"), QStringLiteral("Entidade VORN")},
                {.field = QStringLiteral("CODIGO"), .title = QStringLiteral("Cód. TCE"), .editable = true},
                {.field = QStringLiteral("NOME"), .title = QStringLiteral("Nome"), .editable = true},
                {.field = QStringLiteral("VALOR"),
                 .title = QStringLiteral("Valor "),
                 .editable = true,
                 .displayPattern = kSignedMoneyPattern}}};
}

// Five rows per entity; code and name stay editable in the grid, unlike the annexes whose code
// columns are read-only.
ManualFile obligations() {
    return {
        .kind = ManualFileKind::Obligations,
        .windowClass = QStringLiteral("TFrmObrig"),
        .caption = QStringLiteral("Obrigações Financeiras"),
        .datasetName = QStringLiteral("CdsObrig"),
        .fileName = QStringLiteral("KARVO_Obrig2009.xml"),
        .fields = {integer("Entidade"), text("Tipo", 15), text("nome", 50), amount("valor")},
        .entityField = QStringLiteral("Entidade"),
        .codeField = QStringLiteral("Tipo"),
        .titleField = QStringLiteral("nome"),
        .entityQuery = kEveryEntity,
        .fixedRows = {{QStringLiteral("1.10"), QStringLiteral("Depósitos")},
                      {QStringLiteral("1.21"), QStringLiteral("Do Exercício")},
                      {QStringLiteral("1.22"), QStringLiteral("De Exercícios Anteriores")},
                      {QStringLiteral("1.30"), QStringLiteral("RP Não-processados de Exercícios Anteriores")},
                      {QStringLiteral("1.40"), QStringLiteral("Outras Obrigações Financeiras")}},
        .columns = {{QStringLiteral("Entidade"), QStringLiteral("Entidade VORN")},
                    {.field = QStringLiteral("Tipo"), .title = QStringLiteral("Tipo"), .editable = true},
                    {.field = QStringLiteral("nome"), .title = QStringLiteral("Nome"), .editable = true},
                    {.field = QStringLiteral("valor"),
                     .title = QStringLiteral("Valor Processado"),
                     .editable = true,
                     .displayPattern = kMoneyPattern}}};
}

// BIMESTRE is a text field that holds the month "01" to "12"; buildFixedRows repeats the three
// rows for each month, giving 36 rows per entity, and annexFilterText adds the month to the filter
// for this kind only.
ManualFile healthExpense() {
    return {
        .kind = ManualFileKind::HealthExpense,
        .windowClass = QStringLiteral("TFrmDespesaSaude"),
        .caption = QStringLiteral("Despesa Saúde"),
        .datasetName = QStringLiteral("CdsSaude"),
        .fileName = QStringLiteral("KARVO_DespesaSaude2009.xml"),
        .fields = {integer("ENTIDADE"), text("CODIGO", 6), text("NOME", 100), text("BIMESTRE", 20),
                   amount("VALORLIQUIDADO"), amount("VALORANULADO"), amount("VALORORCADOINICIAL"),
                   amount("VALORORCADOATUAL")},
        .entityField = QStringLiteral("ENTIDADE"),
        .codeField = QStringLiteral("CODIGO"),
        .titleField = QStringLiteral("NOME"),
        .entityQuery = kEveryEntityByCode,
        .fixedRows = {{QStringLiteral("4.10"), QStringLiteral("Recursos do Sistema Único de Saúde - SUS")},
                      {QStringLiteral("4.20"), QStringLiteral("Recursos de Operações de Crédito")},
                      {QStringLiteral("4.30"), QStringLiteral("Outros Recursos")}},
        .columns = {{QStringLiteral("ENTIDADE"), QStringLiteral("Entidade")},
                    {QStringLiteral("BIMESTRE"), QStringLiteral("Mês")},
                    {QStringLiteral("CODIGO"), QStringLiteral("Conta TCE")},
                    {QStringLiteral("NOME"), QStringLiteral("Descrição Conta")},
                    {.field = QStringLiteral("VALORORCADOINICIAL"),
                     .title = QStringLiteral("Orçado Inicial"),
                     .editable = true,
                     .displayPattern = kMoneyPattern},
                    {.field = QStringLiteral("VALORORCADOATUAL"),
                     .title = QStringLiteral("Orçado Atual"),
                     .editable = true,
                     .displayPattern = kMoneyPattern},
                    {.field = QStringLiteral("VALORLIQUIDADO"),
                     .title = QStringLiteral("Liquidado"),
                     .editable = true,
                     .displayPattern = kMoneyPattern},
                    {.field = QStringLiteral("VALORANULADO"),
                     .title = QStringLiteral("Liquidado Anulado"),
                     .editable = true,
                     .displayPattern = kMoneyPattern}},
        .window = {.monthSelector = true, .rowColours = false, .doubleClickEdits = false}};
}

ManualFile guarantees() {
    ManualFile f{.kind = ManualFileKind::Guarantees,
                 .windowClass = QStringLiteral("TFrmGarantia"),
                 .caption = QStringLiteral("Garantias e Contragarantias"),
                 .datasetName = QStringLiteral("CdsGarantia"),
                 .fileName = QStringLiteral("KARVO_Garantia2008.xml"),
                 .fields = {integer("Entidade"), text("Codigo", 10), text("Descricao", 100)},
                 .entityField = QStringLiteral("Entidade"),
                 .codeField = QStringLiteral("Codigo"),
                 .titleField = QStringLiteral("Descricao"),
                 .entityQuery = kEveryEntity,
                 .columns = {{.field = QStringLiteral("Entidade"),
                              .title = QStringLiteral("Entidade VORN"),
                              .editable = true},
                             {QStringLiteral("Codigo"), QStringLiteral("Código")},
                             {QStringLiteral("Descricao"), QStringLiteral("Descrição")}},
                 .indexField = QStringLiteral("Codigo")};
    // Valor1 to Valor6 are appended after the three declared fields, so the record holds Entidade,
    // Codigo, Descricao and then the six amounts, each with a grid column titled "Vlr. 1º Bim." to
    // "Vlr. 6º Bim.".
    for (int bimester = 1; bimester <= 6; ++bimester) {
        const QString field = QStringLiteral("Valor%1").arg(bimester);
        f.fields.append(FieldDef::of(field, FieldType::Double));
        f.columns.append({.field = field,
                          .title = QStringLiteral("Vlr. %1º Bim.").arg(bimester),
                          .editable = true,
                          .displayPattern = kSignedMoneyPattern});
    }
    const QString kinds[] = {QStringLiteral("Garantia"), QStringLiteral("Contragarantias")};
    const QString origins[] = {QStringLiteral("Externa"), QStringLiteral("Interna")};
    const QString forms[] = {QStringLiteral("Aval em operações de crédito"),
                             QStringLiteral("Fiança em operações de crédito"),
                             QStringLiteral("Outras garantias nos termos da LRF")};
    // Twelve rows from two kinds, two origins and three forms, coded from the loop positions: k =
    // 1, o = 0, m = 2 gives "2.13" with the title "Contragarantias (Externa) - Outras garantias
    // nos termos da LRF". The codes come out in ascending order, the same order the sort by Codigo
    // keeps.
    for (int k = 0; k < 2; ++k)
        for (int o = 0; o < 2; ++o)
            for (int m = 0; m < 3; ++m)
                f.fixedRows.append({QStringLiteral("%1.%2%3").arg(k + 1).arg(o + 1).arg(m + 1),
                                    QStringLiteral("%1 (%2) - %3").arg(kinds[k], origins[o], forms[m])});
    return f;
}

ManualFile publicPrivatePartnership() {
    // The single empty fixed row gives each entity exactly one record; with no code or title field
    // only ENTIDADE and the year fields are set.
    ManualFile f{.kind = ManualFileKind::PublicPrivatePartnership,
                 .windowClass = QStringLiteral("TFrmPPP"),
                 .caption = QStringLiteral("Despesas de Caráter Continuado Derivada da PPP"),
                 .datasetName = QStringLiteral("CdsPPP"),
                 .fileName = QStringLiteral("KARVO_PPP2008.XML"),
                 .fields = {integer("ENTIDADE")},
                 .entityField = QStringLiteral("ENTIDADE"),
                 .entityQuery = kEveryEntity,
                 .fixedRows = {{}},
                 .columns = {{QStringLiteral("ENTIDADE"), QStringLiteral("Entidade VORN")}},
                 .window = {.entitySelector = false, .saveWhenBuilt = true}};
    // ANO1 to ANO11 are text fields of width 20, titled 2007 to 2017 from 2006 + year; typed input
    // passes through typedAmountText with that width, so a value that does not fit is refused.
    for (int year = 1; year <= 11; ++year) {
        const QString field = QStringLiteral("ANO%1").arg(year);
        f.fields.append(FieldDef::text(field, 20));
        // An amount kept as text: typed in the one form the generator reads back.
        f.columns.append(
            {.field = field,
             .title = QString::number(2006 + year),
             .editable = true,
             .displayPattern = kMoneyPattern,
             .typedValue = [](const QString& typed) { return QVariant(typedAmountText(typed, 20)); }});
    }
    return f;
}

}  // namespace

const ManualFile& manualFile(ManualFileKind kind) {
    // Built on the first call and kept for the program's life, so the returned references stay
    // valid. at() indexes by the kind's integer value, so the list order has to follow the enum's
    // values.
    static const QList<ManualFile> files{
        netRevenue(), previousContributions(),   previousDebt(), obligations(), healthExpense(),
        guarantees(), publicPrivatePartnership()};
    return files.at(int(kind));
}

// Two-digit months with a leading zero: 1 becomes "01", 12 stays "12".
QStringList healthMonths() {
    QStringList months;
    for (int month = 1; month <= 12; ++month)
        months.append(QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0')));
    return months;
}

// Rows come out entity by entity, then month by month, then in fixed-row order; for example
// Obligations with three entities gives 3 × 5 = 15 rows. Inserts are refused after creation, as in
// AnnexFile::load.
dataset::Dataset buildFixedRows(const ManualFile& file, const QList<int>& entities) {
    dataset::Dataset dataset(file.fields);
    dataset.setName(file.datasetName);
    dataset.createDataset();
    dataset.setInsertsRefused(true);
    const bool health = file.kind == ManualFileKind::HealthExpense;
    // Kinds other than HealthExpense get one null month, so the middle loop runs exactly once and
    // BIMESTRE is never set for them.
    const QStringList months = health ? healthMonths() : QStringList{QString()};
    {
        // The appends happen while the building scope is alive; the sort and first() come only
        // after it has closed.
        const dataset::BuildingScope building(dataset);
        for (int entity : entities) {
            for (const QString& month : months) {
                for (const FixedRow& row : file.fixedRows) {
                    dataset.append();
                    for (const dataset::FieldDef& field : file.fields) {
                        // Amounts start at zero: the PPP texts as "0", the numbers as 0.
                        if (field.type == FieldType::Double)
                            dataset.setValue(field.name, 0.0);
                        else if (file.kind == ManualFileKind::PublicPrivatePartnership &&
                                 dataset::isTextType(field.type))
                            dataset.setValue(field.name, QStringLiteral("0"));
                    }
                    // Entity, code and title are written after the zero defaults, so a code field
                    // of type double would keep the code rather than 0. Text fields that are
                    // neither code nor title stay unset, except in PPP.
                    dataset.setValue(file.entityField, entity);
                    if (!file.codeField.isEmpty())
                        dataset.setValue(file.codeField, row.code);
                    if (!file.titleField.isEmpty())
                        dataset.setValue(file.titleField, row.title);
                    if (health)
                        dataset.setValue(QStringLiteral("BIMESTRE"), month);
                    dataset.post();
                }
            }
        }
    }
    // Only a declaration with an index field is sorted, as AnnexFile::load does when it reads the
    // file.
    if (!file.indexField.isEmpty())
        dataset.sortBy({file.indexField});
    dataset.first();
    return dataset;
}

QString manualFilePath(const ManualFile& file, const QString& dataDirectory) {
    // The declared name is looked up in the data directory ignoring case, so a file whose name
    // differs only in case is still found.
    return config::findFileIgnoringCase(dataDirectory, file.fileName);
}

// Returns nullopt when no file exists. The packet is returned as stored, without the declared
// fields, the refused inserts or the index sort that AnnexFile::load applies.
std::optional<dataset::Dataset> loadManualFile(const ManualFile& file, const QString& dataDirectory) {
    const QString path = manualFilePath(file, dataDirectory);
    if (!QFileInfo::exists(path))
        return std::nullopt;
    return dataset::loadDataPacket(path);
}

// Blank or all-space text counts as 0. Otherwise the text is read in the Brazilian locale, and a
// parse failure or a non-finite result throws Error quoting the text as typed, spaces included.
double amountFromTypedText(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0;
    bool ok = false;
    const double amount = brazilianLocale().toDouble(trimmed, &ok);
    if (!ok || !std::isfinite(amount))
        throw Error(QStringLiteral("'%1' não é um valor de ponto flutuante válido").arg(text));
    return amount;
}

QString entityFilterText(const ManualFile& file, int entityCode) {
    // The entity code is quoted as text: Entidade with code 12 gives "Entidade = '12'".
    return file.entityField + QStringLiteral(" = '") + QString::number(entityCode) + QStringLiteral("'");
}

QString annexFilterText(const ManualFile& file, int entityCode, const QString& month) {
    // The field name is written as ENTIDADE whatever the declaration spells; HealthExpense with
    // entity 12 and month "03" gives "ENTIDADE = '12' and bimestre = '03'".
    QString text = QStringLiteral("ENTIDADE = '") + QString::number(entityCode) + QStringLiteral("'");
    if (file.kind == ManualFileKind::HealthExpense)
        text += QStringLiteral(" and bimestre = '") + month + QStringLiteral("'");
    return text;
}

QList<int> fixedRowEntities(const ManualFile& file, const QList<int>& queriedEntities) {
    // Only NetRevenue is reduced to one entity: queried {3, 7} gives {3}, and an empty query gives
    // {0}. Every other kind gets the list unchanged.
    if (file.kind != ManualFileKind::NetRevenue)
        return queriedEntities;
    return {queriedEntities.isEmpty() ? 0 : queriedEntities.first()};
}

namespace {

// A typed amount in the workstation's form first ("1.500,50"), then in the plain one ("1500.50"),
// as the numeric columns of the grids take them.
std::optional<double> typedAmount(const QString& typed) {
    // Only lrf::Error from the Brazilian reading is caught; the fallback reads the trimmed text in
    // the C locale and also rejects non-finite values. Blank input never reaches it, because
    // amountFromTypedText returns 0 for it.
    try {
        return amountFromTypedText(typed);
    } catch (const Error&) {
        bool plain = false;
        const double amount = QLocale::c().toDouble(typed.trimmed(), &plain);
        if (plain && std::isfinite(amount))
            return amount;
        return std::nullopt;
    }
}

}  // namespace

// Reads the amount, then writes it in the Brazilian form without group separators: "1.500,5" and
// "1500.5" both give "1500,50".
QString typedAmountText(const QString& typed, int width) {
    const std::optional<double> typedValue = typedAmount(typed);
    if (!typedValue)
        throw Error(QStringLiteral("\"%1\" não é um valor. Digite o valor com vírgula antes dos centavos, "
                                   "por exemplo 1.500,50.")
                        .arg(typed.trimmed()));
    double amount = *typedValue;
    if (amount == 0)
        amount = 0;  // no "-0,00"
    QLocale form = brazilianLocale();
    form.setNumberOptions(QLocale::OmitGroupSeparator);
    QString text = form.toString(amount, 'f', 2);
    // When two decimals do not read back as the same double, the shortest exact form is written
    // instead: 0.125 would become "0,13", which reads back as 0.13, so "0,125" is kept.
    if (form.toDouble(text) != amount)
        text = form.toString(amount, 'f', QLocale::FloatingPointShortest);
    // The width is checked on the written text, not the typed one; a width of 0 or less skips the
    // check.
    if (width > 0 && text.size() > width)
        throw Error(QStringLiteral("\"%1\" é grande demais: o valor deve caber em %2 caracteres.")
                        .arg(typed.trimmed())
                        .arg(width));
    return text;
}

std::optional<dataset::Dataset> entityRecords(const ManualFile& file, const QString& dataDirectory,
                                              int entityCode, const QString& condition,
                                              ConsolidatedRecords consolidated) {
    // Loads the file, then filters it as entityRecordsOf does; nullopt when the file does not
    // exist.
    return entityRecordsOf(loadManualFile(file, dataDirectory), file, entityCode, condition, consolidated);
}

std::optional<dataset::Dataset> entityRecordsOf(std::optional<dataset::Dataset> dataset,
                                                const ManualFile& file, int entityCode,
                                                const QString& condition, ConsolidatedRecords consolidated) {
    // A missing file passes straight through as nullopt.
    if (!dataset)
        return std::nullopt;
    QStringList parts;
    // Entity 0 means every entity and adds no entity filter, unless EntityZero asks for the
    // records stored under code 0.
    if (entityCode != 0 || consolidated == ConsolidatedRecords::EntityZero)
        parts.append(entityFilterText(file, entityCode));
    // The condition is wrapped in parentheses so an OR inside it cannot escape the AND: entity 5
    // with "VALOR > 0 OR VALOR < 0" gives "ENTIDADE = '5' AND (VALOR > 0 OR VALOR < 0)", with the
    // field name as the declaration spells it.
    if (!condition.trimmed().isEmpty())
        parts.append(QStringLiteral("(") + condition + QStringLiteral(")"));
    // With no entity filter and a blank condition, neither the filter text nor the filtered flag
    // is touched.
    if (!parts.isEmpty()) {
        dataset->setFilter(parts.join(QStringLiteral(" AND ")));
        dataset->setFiltered(true);
    }
    dataset->first();
    return dataset;
}

}  // namespace lrf::manual
