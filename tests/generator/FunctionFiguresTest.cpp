/*
 * Exercises FunctionFigures on a fixed set of allocation, budget, decree, commitment and
 * liquidation rows. Each run goes through a shared BlockHarness on the model's placeholder tipo
 * "Função" and conta "SubFunção". The test then compares two things: the tipos left in the opcao,
 * and the exact SQL the family sent. Each test picks one opcao title (realised, annulled or
 * budget) and an entity; with entity 0 the queries carry no empresa condition, so the pairs and
 * sums of all entities are included. One installation and harness serve the whole suite.
 */
#include <gtest/gtest.h>

#include "BlockHarness.h"
#include "QStringPrinter.h"
#include "TestInstallation.h"
#include "common/RunObserver.h"
#include "generator/FunctionFigures.h"

using namespace lrf;
using namespace lrf::model;
using namespace lrf::generator;

namespace {

// Entity 1: allocations 501 (04/122, modality 90), 502 (04/122, intra-budgetary 91) and 504
// (12/361), and the extra-budgetary 506 (12/365) that lists no pair. Entity 2: 503 (04/122) and
// 505 (01/031). Decree of 10.02 adds 100.00 to 501. Commitment 5 is of kind RD (its annulment 7
// and its liquidations stay out), commitment 10 is of 2008. Entity 4 has only a budget row whose
// subfunction holds a quote. Every figure below is worked out from these rows by hand.
const QString kRows = QStringLiteral(R"(
INSERT INTO CADCLI (CGC, MEXER) VALUES ('00.000.000/0001-00', '2009');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, ADM) VALUES (1, 'Prefeitura', 1, 'D');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, ADM) VALUES (2, 'Câmara', 2, 'D');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, ADM) VALUES (3, 'Instituto', 8, 'I');
INSERT INTO DESDIS (FICHA, PODER, ORGAO, UNIDADE, EMPRESA, EXTRA, FUNCAO, SUBFUNCAO, MODALIDADE, DOTAC) VALUES (501, '01', '002', '01', 1, 'N', '04', '122', '90', 1000);
INSERT INTO DESDIS (FICHA, PODER, ORGAO, UNIDADE, EMPRESA, EXTRA, FUNCAO, SUBFUNCAO, MODALIDADE, DOTAC) VALUES (502, '01', '002', '01', 1, 'N', '04', '122', '91', 300);
INSERT INTO DESDIS (FICHA, PODER, ORGAO, UNIDADE, EMPRESA, EXTRA, FUNCAO, SUBFUNCAO, MODALIDADE, DOTAC) VALUES (503, '02', '001', '01', 2, 'N', '04', '122', '90', 200);
INSERT INTO DESDIS (FICHA, PODER, ORGAO, UNIDADE, EMPRESA, EXTRA, FUNCAO, SUBFUNCAO, MODALIDADE, DOTAC) VALUES (504, '01', '003', '01', 1, 'N', '12', '361', '90', 5000);
INSERT INTO DESDIS (FICHA, PODER, ORGAO, UNIDADE, EMPRESA, EXTRA, FUNCAO, SUBFUNCAO, MODALIDADE, DOTAC) VALUES (505, '02', '001', '01', 2, 'N', '01', '031', '90', 700);
INSERT INTO DESDIS (FICHA, PODER, ORGAO, UNIDADE, EMPRESA, EXTRA, FUNCAO, SUBFUNCAO, MODALIDADE, DOTAC) VALUES (506, '01', '003', '01', 1, 'S', '12', '365', '90', 9999);
INSERT INTO DESORC (FICHA, FUNCAO, SUBFUNCAO, MODALIDADE, DOTAC, EMPRESA) VALUES (501, '04', '122', '90', 1000, 1);
INSERT INTO DESORC (FICHA, FUNCAO, SUBFUNCAO, MODALIDADE, DOTAC, EMPRESA) VALUES (502, '04', '122', '91', 300, 1);
INSERT INTO DESORC (FICHA, FUNCAO, SUBFUNCAO, MODALIDADE, DOTAC, EMPRESA) VALUES (503, '04', '122', '90', 200, 2);
INSERT INTO DESORC (FICHA, FUNCAO, SUBFUNCAO, MODALIDADE, DOTAC, EMPRESA) VALUES (504, '12', '361', '90', 5000, 1);
INSERT INTO DESORC (FICHA, FUNCAO, SUBFUNCAO, MODALIDADE, DOTAC, EMPRESA) VALUES (505, '01', '031', '90', 700, 2);
INSERT INTO DESORC (FICHA, FUNCAO, SUBFUNCAO, MODALIDADE, DOTAC, EMPRESA) VALUES (506, '12', '365', '90', 9999, 1);
INSERT INTO DESORC (FICHA, FUNCAO, SUBFUNCAO, MODALIDADE, DOTAC, EMPRESA) VALUES (507, '99', '9''9', '90', 45, 4);
INSERT INTO CADDECRETO (DECRETO, DTLAN) VALUES (1, '2009-02-10');
INSERT INTO DESALD (DECRETO, FICHA, VALOR) VALUES (1, 501, 100);
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, PKEMPA, DATAE, FICHA, VADEM) VALUES (1, 1, 'OR', NULL, '2009-01-05', 501, 400);
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, PKEMPA, DATAE, FICHA, VADEM) VALUES (2, 2, 'OR', NULL, '2009-02-05', 501, 250);
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, PKEMPA, DATAE, FICHA, VADEM) VALUES (3, 3, 'OR', NULL, '2009-01-06', 502, 30);
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, PKEMPA, DATAE, FICHA, VADEM) VALUES (4, 4, 'OR', NULL, '2009-01-07', 503, 60);
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, PKEMPA, DATAE, FICHA, VADEM) VALUES (5, 5, 'RD', NULL, '2009-01-08', 501, 999);
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, PKEMPA, DATAE, FICHA, VADEM) VALUES (6, 6, 'AN', 1, '2009-01-20', 501, -40);
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, PKEMPA, DATAE, FICHA, VADEM) VALUES (7, 7, 'AN', 5, '2009-01-21', 501, -99);
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, PKEMPA, DATAE, FICHA, VADEM) VALUES (8, 8, 'AN', 3, '2009-02-11', 502, -5);
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, PKEMPA, DATAE, FICHA, VADEM) VALUES (9, 9, 'OR', NULL, '2009-01-10', 504, 800);
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, PKEMPA, DATAE, FICHA, VADEM) VALUES (10, 10, 'OR', NULL, '2008-01-15', 501, 7777);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VALOR) VALUES (1, 1, 1, '2009-01-15', 350);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VALOR) VALUES (2, 1, 1, '2009-01-25', -20);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VALOR) VALUES (3, 2, 1, '2009-02-15', 250);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VALOR) VALUES (4, 3, 1, '2009-01-16', 30);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VALOR) VALUES (5, 4, 1, '2009-01-17', 60);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VALOR) VALUES (6, 5, 1, '2009-01-18', 999);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VALOR) VALUES (7, 5, 1, '2009-01-19', -9);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VALOR) VALUES (8, 3, 1, '2009-02-20', -3);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VALOR) VALUES (9, 9, 1, '2009-01-20', 800);
)");

// The cadastro and opcao titles the family runs under. Titles are matched exactly, so the trailing
// space of the budget title is part of it: without it the family sends no statement at all.
const QString kCadastro = QStringLiteral("Despesas por Função/Subfunção");
const QString kRealised = QStringLiteral("Despesa por Função/Subfunção - Realizado");
const QString kAnnulled = QStringLiteral("Despesa por Função/Subfunção - Anulada");
const QString kBudget = QStringLiteral("Despesa por Função/Subfunção - Orçado ");

// Counts the cancel checks of a run and asks to stop at the chosen one.
class CancellingObserver : public SilentObserver {
public:
    // -1 never matches, because checks starts at 0 and only counts up, so an observer left at the
    // default never cancels.
    int cancelAt = -1;
    // Number of takeCancelRequest calls made so far; a whole realised run for entity 1 makes 4 of
    // them.
    int checks = 0;
    // Each status is stored as its level digits followed by the text, e.g. "2Função: 12" or
    // "3SubFunção: 361".
    QStringList statuses;
    // Each setProgress call is stored as {level, value, maximum}, so a test can look for one call
    // such as {2, 0, 3}.
    QList<QList<int>> progress;

    // Pre-increment: with cancelAt = 2 the first check returns false and the second returns true.
    // The request is taken once only, since checks moves past cancelAt afterwards.
    bool takeCancelRequest() override { return ++checks == cancelAt; }
    void setStatus(int level, const QString& text) override {
        statuses.append(QString::number(level) + text);
    }
    void setProgress(int level, int value, int maximum) override { progress.append({level, value, maximum}); }
};

class FunctionFiguresTest : public ::testing::Test {
protected:
    // The rows of kRows are inserted once for the suite, and the tests only read them. The harness
    // is built on a reference to the installation, so it must be created after it.
    static void SetUpTestSuite() {
        installation_ = new test::TestInstallation(kRows);
        harness_ = new test::BlockHarness(*installation_);
    }
    // The harness is deleted before the installation it refers to.
    static void TearDownTestSuite() {
        delete harness_;
        delete installation_;
    }
    // Called after every test. The cancel test hands the harness observers that live on its own
    // stack, so they must not outlast that test.
    void TearDown() override { harness_->watchSilently(); }

    // Runs the family on the model's placeholder tipo "Função" and conta "SubFunção" and
    // describes every tipo the opcao holds afterwards: "function/tipo id:subfunction/conta id
    // [figures]", tipos joined by " ; ".
    static QString run(const QString& opcao, int entity, int bimester = 1) {
        // The period must be set before the run. Bimester 1 yields the months "01" and "02", which
        // show up as the two " | " groups of each conta.
        harness_->setPeriod(bimester, entity);
        test::ContaPlace place = test::ContaPlace::of(kCadastro, opcao, QStringLiteral("000"),
                                                      QStringLiteral("00"), QStringLiteral("1"));
        // These overwrite the conta place with the placeholder names and "0" ids. The family
        // replaces the placeholder with one tipo per pair; when there are no pairs, it stays as
        // "Função 00/0:SubFunção 000/0 []".
        place.tipoName = QStringLiteral("Função");
        place.tipoId = QStringLiteral("0");
        place.conta.name = QStringLiteral("SubFunção");
        place.conta.id = QStringLiteral("0");
        // A new family is built for each run, so nothing from an earlier run is reused.
        FunctionFigures family;
        harness_->run(family, place);
        return describeTipos(harness_->opcao());
    }
    // Format per tipo is "name value/id:conta name value/id [figures]". For example, "Função
    // 04/0:SubFunção 122/1" is the pair 04/122 with conta id 1, which in the realised results
    // marks the intra-budgetary pair. In the annulled results the tipo id is 1 for every pair.
    static QString describeTipos(const OpcaoElement& opcao) {
        QStringList tipos;
        for (int i = 0; i < opcao.count(); ++i) {
            const TipoElement& tipo = opcao.item(i);
            QStringList contas;
            for (int j = 0; j < tipo.count(); ++j) {
                const ContaElement& conta = tipo.item(j);
                // Contas of one tipo are joined by ','; describePeriodicidades supplies the
                // per-month figures.
                contas.append(conta.name() + QLatin1Char(' ') + conta.value() + QLatin1Char('/') +
                              conta.id() + QStringLiteral(" [") + test::describePeriodicidades(conta) +
                              QLatin1Char(']'));
            }
            tipos.append(tipo.name() + QLatin1Char(' ') + tipo.value() + QLatin1Char('/') + tipo.id() +
                         QLatin1Char(':') + contas.join(QLatin1Char(',')));
        }
        return tipos.join(QStringLiteral(" ; "));
    }
    static const QStringList& statements() { return harness_->statements(); }
    static test::BlockHarness& harness() { return *harness_; }

private:
    // Inline static members need no definition outside the class; they are null until
    // SetUpTestSuite runs.
    static inline test::TestInstallation* installation_ = nullptr;
    static inline test::BlockHarness* harness_ = nullptr;
};

// The texts of the realised figure query that vary: the pieces around the month, the modality
// clause (alias d in the subqueries, b in the allocation part) and the entity conditions.
QString realisedQuery(const QString& month, const QString& lastDay, const QString& function,
                      const QString& subfunction, bool intra, const QString& entity) {
    // The modality clause has a space on each side. Those spaces produce the doubled and tripled
    // spaces in the expected statements, so they must be kept exactly.
    const QString modality =
        intra ? QStringLiteral(" and d.modalidade = '91' ") : QStringLiteral(" and d.modalidade <> '91' ");
    // The same clause with the alias b, for the allocation part of the outer query. Only the
    // lowercase "d." of the modality is rewritten.
    const QString allocationModality = QString(modality).replace(QStringLiteral("d."), QStringLiteral("b."));
    // An empty entity (runs with entity 0) drops both empresa filters, so the subqueries and the
    // outer query sum every entity.
    const QString commitmentFilter =
        entity.isEmpty() ? QString() : QStringLiteral(" and D.empresa = '%1'").arg(entity);
    const QString allocationFilter =
        entity.isEmpty() ? QString() : QStringLiteral(" and B.empresa = '%1'").arg(entity);
    // In January the modality comes before the entity; in other months the entity comes first. For
    // January, others, entity 1 this gives " and b.modalidade <> '91'   and B.empresa = '1' ". The
    // annulled query instead keeps the entity first in both months.
    const QString allocationPart =
        month == QLatin1String("01")
            ? allocationModality + QStringLiteral(" ") + allocationFilter + QStringLiteral(" ")
            : allocationFilter + QStringLiteral(" ") + allocationModality + QStringLiteral(" ");
    // The committed and liquidated subqueries take the year from CADCLI.MEXER, while the
    // DESPESA_NIVEL range carries 2009 literally. lastDay is "31" for January and "28" for
    // February 2009.
    return QStringLiteral(
               "SELECT B.FUNCAO,B.SUBFUNCAO, COALESCE(SUM(A.DOTAC) + SUM(A.ALTDO),0) AS DOTACAO,(SELECT "
               "COALESCE(SUM(DESPES.VADEM),0) FROM DESPES INNER JOIN DESDIS D ON D.FICHA = DESPES.FICHA "
               "WHERE "
               "D.FUNCAO = B.FUNCAO AND D.SUBFUNCAO = B.SUBFUNCAO AND DESPES.VADEM > 0 ") +
           modality + QStringLiteral(" AND EXTRACT(MONTH FROM DESPES.DATAE) = '") + month +
           QStringLiteral("' AND EXTRACT(YEAR FROM DESPES.DATAE) = (SELECT MEXER FROM CADCLI) ") +
           commitmentFilter +
           QStringLiteral(
               " AND DESPES.TPEM <> 'RD' ) AS EMPENHADO, (SELECT COALESCE(SUM(VIEWLIQ.VADEM),0) FROM "
               "VIEWLIQ INNER JOIN DESPES Y ON Y.PKEMP = VIEWLIQ.PKEMP INNER JOIN DESDIS D ON D.FICHA = "
               "Y.FICHA WHERE D.FUNCAO = B.FUNCAO AND D.SUBFUNCAO = B.SUBFUNCAO AND VIEWLIQ.VADEM > 0 ") +
           modality + QStringLiteral(" AND EXTRACT(MONTH FROM VIEWLIQ.DATAE) = '") + month +
           QStringLiteral("' AND EXTRACT(YEAR FROM VIEWLIQ.DATAE) = (SELECT MEXER FROM CADCLI) ") +
           commitmentFilter + QStringLiteral(" AND Y.TPEM <> 'RD' ) AS LIQUIDADO FROM DESPESA_NIVEL('01.") +
           month + QStringLiteral(".2009','") + lastDay + QLatin1Char('.') + month +
           QStringLiteral(".2009') A INNER JOIN DESDIS B ON B.FICHA = A.FICHA WHERE B.FUNCAO = '") +
           function + QStringLiteral("' AND B.SUBFUNCAO = '") + subfunction + QStringLiteral("' ") +
           allocationPart + QStringLiteral("GROUP BY B.FUNCAO, B.SUBFUNCAO ORDER BY 2,3");
}

TEST_F(FunctionFiguresTest, RealisedWritesOneTipoPerPairAndModalityKind) {
    // Entity 1, January | February. 04/122 others: appropriation 1000.00 | 1100.00 (decree of
    // 10.02), committed 400.00 | 250.00 (the RD commitment and the 2008 one stay out), liquidated
    // 350.00 | 250.00. 04/122 intra-budgetary: 300.00, 30.00 | 0.00, 30.00 | 0.00. 12/361:
    // 5000.00, 800.00 | 0.00, 800.00 | 0.00. The extra-budgetary 12/365 lists no pair.
    EXPECT_EQ(run(kRealised, 1),
              QStringLiteral("Função 04/0:SubFunção 122/0 [valor_atualizado=1000.00 valor_empenhado=400.00 "
                             "valor_liquidado=350.00 | "
                             "valor_atualizado=1100.00 valor_empenhado=250.00 valor_liquidado=250.00] ; "
                             "Função 04/0:SubFunção 122/1 [valor_atualizado=300.00 valor_empenhado=30.00 "
                             "valor_liquidado=30.00 | "
                             "valor_atualizado=300.00 valor_empenhado=0.00 valor_liquidado=0.00] ; "
                             "Função 12/0:SubFunção 361/0 [valor_atualizado=5000.00 valor_empenhado=800.00 "
                             "valor_liquidado=800.00 | "
                             "valor_atualizado=5000.00 valor_empenhado=0.00 valor_liquidado=0.00]"));
    // The realised figure yields one entry per bimester month, so two, where the budget test below
    // expects one.
    EXPECT_EQ(harness().periodicidadeProperties(), (QList<int>{1, 1}));
    // Seven statements: the pair list, then two months for each of the three pairs (1 + 3 × 2).
    ASSERT_EQ(statements().size(), 7);
    EXPECT_EQ(statements()[0],
              QStringLiteral(
                  "SELECT DISTINCT FUNCAO,SUBFUNCAO, CASE WHEN MODALIDADE = '91' THEN '1' ELSE '0' END AS "
                  "TIPO FROM DESDIS WHERE EXTRA = 'N'  and DESDIS.empresa = '1' ORDER BY 1,2 ASCENDING"));
    // Statements follow the pair list order, with January before February within each pair; the
    // 12/361 months are statements 5 and 6.
    EXPECT_EQ(statements()[1], realisedQuery("01", "31", "04", "122", false, "1"));
    EXPECT_EQ(statements()[2], realisedQuery("02", "28", "04", "122", false, "1"));
    EXPECT_EQ(statements()[3], realisedQuery("01", "31", "04", "122", true, "1"));
    EXPECT_EQ(statements()[4], realisedQuery("02", "28", "04", "122", true, "1"));
}

TEST_F(FunctionFiguresTest, EveryEntityListsAndSumsThePairsOfAll) {
    // 01/031 of entity 2 joins; 04/122 others adds entity 2's 200.00 budget, 60.00 committed and
    // liquidated in January.
    EXPECT_EQ(run(kRealised, 0),
              QStringLiteral("Função 01/0:SubFunção 031/0 [valor_atualizado=700.00 valor_empenhado=0.00 "
                             "valor_liquidado=0.00 | "
                             "valor_atualizado=700.00 valor_empenhado=0.00 valor_liquidado=0.00] ; "
                             "Função 04/0:SubFunção 122/0 [valor_atualizado=1200.00 valor_empenhado=460.00 "
                             "valor_liquidado=410.00 | "
                             "valor_atualizado=1300.00 valor_empenhado=250.00 valor_liquidado=250.00] ; "
                             "Função 04/0:SubFunção 122/1 [valor_atualizado=300.00 valor_empenhado=30.00 "
                             "valor_liquidado=30.00 | "
                             "valor_atualizado=300.00 valor_empenhado=0.00 valor_liquidado=0.00] ; "
                             "Função 12/0:SubFunção 361/0 [valor_atualizado=5000.00 valor_empenhado=800.00 "
                             "valor_liquidado=800.00 | "
                             "valor_atualizado=5000.00 valor_empenhado=0.00 valor_liquidado=0.00]"));
    // With entity 0 the pair list has no empresa condition, only EXTRA = 'N', which still keeps
    // out 12/365.
    EXPECT_EQ(statements()[0],
              QStringLiteral(
                  "SELECT DISTINCT FUNCAO,SUBFUNCAO, CASE WHEN MODALIDADE = '91' THEN '1' ELSE '0' END AS "
                  "TIPO FROM DESDIS WHERE EXTRA = 'N'  ORDER BY 1,2 ASCENDING"));
    // With four pairs, 01/031 takes statements 1 and 2, so statement 3 is January of 04/122
    // others. Its February appropriation is 1100.00 + 200.00 = 1300.00.
    EXPECT_EQ(statements()[3], realisedQuery("01", "31", "04", "122", false, ""));
    // Statement 6 is February of the third pair, 04/122 intra-budgetary.
    EXPECT_EQ(statements()[6], realisedQuery("02", "28", "04", "122", true, ""));

    // Entity 2 lists only its own pairs: 01/031 from allocation 505 and 04/122 others from 503.
    EXPECT_EQ(run(kRealised, 2),
              QStringLiteral("Função 01/0:SubFunção 031/0 [valor_atualizado=700.00 valor_empenhado=0.00 "
                             "valor_liquidado=0.00 | "
                             "valor_atualizado=700.00 valor_empenhado=0.00 valor_liquidado=0.00] ; "
                             "Função 04/0:SubFunção 122/0 [valor_atualizado=200.00 valor_empenhado=60.00 "
                             "valor_liquidado=60.00 | "
                             "valor_atualizado=200.00 valor_empenhado=0.00 valor_liquidado=0.00]"));
}

TEST_F(FunctionFiguresTest, AnnulledWritesCommitmentAndLiquidationAnnulmentsPositive) {
    // 04/122 others: commitment 1 annulled by 40.00 and its liquidation by 20.00 in January; the
    // annulments of the RD commitment (99.00, 9.00) stay out. Intra-budgetary: 5.00 and 3.00 in
    // February.
    EXPECT_EQ(run(kAnnulled, 1),
              QStringLiteral(
                  "Função 04/1:SubFunção 122/0 [valor_anuladoempenhado=40.00 valor_anuladoliquidado=20.00 | "
                  "valor_anuladoempenhado=0.00 valor_anuladoliquidado=0.00] ; "
                  "Função 04/1:SubFunção 122/1 [valor_anuladoempenhado=0.00 valor_anuladoliquidado=0.00 | "
                  "valor_anuladoempenhado=5.00 valor_anuladoliquidado=3.00] ; "
                  "Função 12/1:SubFunção 361/0 [valor_anuladoempenhado=0.00 valor_anuladoliquidado=0.00 | "
                  "valor_anuladoempenhado=0.00 valor_anuladoliquidado=0.00]"));
    // The annulled query puts the entity before the modality in both months.
    const QString januaryIntra = statements()[3];
    // Statement 3 is January of the second pair, 04/122 intra-budgetary. Negative rows are summed
    // and multiplied by -1, so the annulments are written positive: commitment 6 gives -40 × -1 =
    // 40.00. RD annulments are kept out by PKEMPA NOT IN the RD commitments, because the annulment
    // rows themselves are of kind AN.
    EXPECT_TRUE(januaryIntra.startsWith(
        QStringLiteral("SELECT B.FUNCAO,B.SUBFUNCAO, (SELECT COALESCE(SUM(DESPES.VADEM),0) * -1  FROM DESPES "
                       "INNER JOIN DESDIS D ON "
                       "D.FICHA = DESPES.FICHA WHERE D.FUNCAO = B.FUNCAO AND D.SUBFUNCAO = B.SUBFUNCAO AND "
                       "DESPES.VADEM < 0  and "
                       "d.modalidade = '91'  AND EXTRACT(MONTH FROM DESPES.DATAE) = '01' AND EXTRACT(YEAR "
                       "FROM DESPES.DATAE) = "
                       "(SELECT MEXER FROM CADCLI)  and D.empresa = '1' AND DESPES.PKEMPA NOT IN (SELECT "
                       "Z.PKEMP FROM DESPES Z "
                       "WHERE Z.TPEM = 'RD' ) ) AS EMPENHADO, (SELECT COALESCE(SUM(VIEWLIQ.VADEM),0) * -1 "
                       "FROM VIEWLIQ INNER JOIN "
                       "DESPES Y ON Y.PKEMP = VIEWLIQ.PKEMP INNER JOIN DESDIS D ON D.FICHA = Y.FICHA WHERE "
                       "D.FUNCAO = B.FUNCAO AND "
                       "D.SUBFUNCAO = B.SUBFUNCAO AND VIEWLIQ.VADEM < 0  and d.modalidade = '91' ")))
        << januaryIntra.toStdString();
    // Unlike the realised query, the entity condition comes before " and b.modalidade = '91' "
    // even in January.
    EXPECT_TRUE(
        januaryIntra.endsWith(QStringLiteral("WHERE B.FUNCAO = '04' AND B.SUBFUNCAO = '122'  and B.empresa = "
                                             "'1'  and b.modalidade = '91'  GROUP BY "
                                             "B.FUNCAO, B.SUBFUNCAO ORDER BY 2,3")))
        << januaryIntra.toStdString();

    // Entity 0 adds 01/031 of entity 2. It has no annulments, so both months are 0.00.
    EXPECT_EQ(run(kAnnulled, 0),
              QStringLiteral(
                  "Função 01/1:SubFunção 031/0 [valor_anuladoempenhado=0.00 valor_anuladoliquidado=0.00 | "
                  "valor_anuladoempenhado=0.00 valor_anuladoliquidado=0.00] ; "
                  "Função 04/1:SubFunção 122/0 [valor_anuladoempenhado=40.00 valor_anuladoliquidado=20.00 | "
                  "valor_anuladoempenhado=0.00 valor_anuladoliquidado=0.00] ; "
                  "Função 04/1:SubFunção 122/1 [valor_anuladoempenhado=0.00 valor_anuladoliquidado=0.00 | "
                  "valor_anuladoempenhado=5.00 valor_anuladoliquidado=3.00] ; "
                  "Função 12/1:SubFunção 361/0 [valor_anuladoempenhado=0.00 valor_anuladoliquidado=0.00 | "
                  "valor_anuladoempenhado=0.00 valor_anuladoliquidado=0.00]"));
}

TEST_F(FunctionFiguresTest, BudgetListsThePairsOfTheBudget) {
    // The budget lists its own pairs: 12/365 has a budget row although its allocation is
    // extra-budgetary.
    EXPECT_EQ(run(kBudget, 1), QStringLiteral("Função 04/0:SubFunção 122/0 [valor_orcado=1000.00] ; "
                                              "Função 04/0:SubFunção 122/1 [valor_orcado=300.00] ; "
                                              "Função 12/0:SubFunção 361/0 [valor_orcado=5000.00] ; "
                                              "Função 12/0:SubFunção 365/0 [valor_orcado=9999.00]"));
    // Budget pairs come from DESORC instead of DESDIS, with no EXTRA filter, and each pair gets a
    // single statement with no month split: 1 + 4 = 5 statements. 04/122 others reads 1000.00, the
    // DESORC row of 501, so the decree that raised the realised February figure to 1100.00 does
    // not appear here.
    EXPECT_EQ(
        statements(),
        (QStringList{
            QStringLiteral(
                "SELECT DISTINCT FUNCAO,SUBFUNCAO, CASE WHEN MODALIDADE = '91' THEN '1' ELSE '0' END "
                "AS TIPO FROM DESORC  WHERE DESORC.empresa = '1' ORDER BY 1,2 ASCENDING"),
            QStringLiteral("SELECT COALESCE(SUM(DOTAC),0) AS DOTACAO FROM DESORC WHERE FUNCAO = '04' AND "
                           "SUBFUNCAO = '122'  AND DESORC.empresa = '1'  and desorc.modalidade <> '91' "),
            QStringLiteral("SELECT COALESCE(SUM(DOTAC),0) AS DOTACAO FROM DESORC WHERE FUNCAO = '04' AND "
                           "SUBFUNCAO = '122'  AND DESORC.empresa = '1'  and desorc.modalidade = '91' "),
            QStringLiteral("SELECT COALESCE(SUM(DOTAC),0) AS DOTACAO FROM DESORC WHERE FUNCAO = '12' AND "
                           "SUBFUNCAO = '361'  AND DESORC.empresa = '1'  and desorc.modalidade <> '91' "),
            QStringLiteral("SELECT COALESCE(SUM(DOTAC),0) AS DOTACAO FROM DESORC WHERE FUNCAO = '12' AND "
                           "SUBFUNCAO = '365'  AND DESORC.empresa = '1'  and desorc.modalidade <> '91' ")}));
    EXPECT_EQ(harness().periodicidadeProperties(), QList<int>{1});

    // Entity 0 sums every entity: 04/122 others is 1000.00 + 200.00 = 1200.00, 01/031 gives
    // 700.00, and entity 4's only budget row adds 99/9'9 with 45.00.
    EXPECT_EQ(run(kBudget, 0), QStringLiteral("Função 01/0:SubFunção 031/0 [valor_orcado=700.00] ; "
                                              "Função 04/0:SubFunção 122/0 [valor_orcado=1200.00] ; "
                                              "Função 04/0:SubFunção 122/1 [valor_orcado=300.00] ; "
                                              "Função 12/0:SubFunção 361/0 [valor_orcado=5000.00] ; "
                                              "Função 12/0:SubFunção 365/0 [valor_orcado=9999.00] ; "
                                              "Função 99/0:SubFunção 9'9/0 [valor_orcado=45.00]"));
    // Without an entity the pair list has no WHERE at all, which leaves two spaces after DESORC.
    EXPECT_EQ(statements()[0],
              QStringLiteral("SELECT DISTINCT FUNCAO,SUBFUNCAO, CASE WHEN MODALIDADE = '91' THEN "
                             "'1' ELSE '0' END AS TIPO FROM DESORC  ORDER BY 1,2 ASCENDING"));
    // A subfunction with a quote stays one literal.
    EXPECT_EQ(statements().last(),
              QStringLiteral("SELECT COALESCE(SUM(DOTAC),0) AS DOTACAO FROM DESORC WHERE FUNCAO = "
                             "'99' AND SUBFUNCAO = '9''9'   and desorc.modalidade <> '91' "));
}

// Entity 3 has no allocation or budget row. Each opcao sends its pair list, finds nothing, and
// leaves the placeholder untouched.
TEST_F(FunctionFiguresTest, AnEntityWithoutAllocationsLeavesThePlaceholderAsTheModelGaveIt) {
    for (const QString& opcao : {kRealised, kAnnulled, kBudget}) {
        EXPECT_EQ(run(opcao, 3), QStringLiteral("Função 00/0:SubFunção 000/0 []")) << opcao.toStdString();
        EXPECT_EQ(statements().size(), 1) << "only the pair list";
    }
}

TEST_F(FunctionFiguresTest, OpcaoTitlesAreComparedExactly) {
    // Three near misses: the budget title without its trailing space, the realised title with an
    // extra one, and the annulled title in lowercase. None of them sends even the pair list.
    for (const QString& opcao :
         {QStringLiteral("Despesa por Função/Subfunção - Orçado"), kRealised + QLatin1Char(' '),
          QStringLiteral("despesa por função/subfunção - anulada")}) {
        EXPECT_EQ(run(opcao, 1), QStringLiteral("Função 00/0:SubFunção 000/0 []")) << opcao.toStdString();
        EXPECT_TRUE(statements().isEmpty());
    }
}

TEST_F(FunctionFiguresTest, ShowsEachPairAndStopsAtACancelInThePairLoop) {
    CancellingObserver observer;
    harness().setObserver(observer);
    run(kRealised, 1);
    // Functions are shown at status level 2 and subfunctions at level 3.
    EXPECT_TRUE(observer.statuses.contains(QStringLiteral("2Função: 12")));
    EXPECT_TRUE(observer.statuses.contains(QStringLiteral("3SubFunção: 361")));
    // Level 2 starts at 0 of the 3 pairs, and level 3 reaches 3 of 3 by the end of the run.
    EXPECT_TRUE(observer.progress.contains(QList<int>{2, 0, 3}));
    EXPECT_TRUE(observer.progress.contains(QList<int>{3, 3, 3}));
    const int checksOfAWholeRun = observer.checks;

    // A cancel at the second pair: the first pair has its figures, the run ends.
    CancellingObserver cancelling;
    // The second check comes after the first pair's two months, so the run stops there.
    cancelling.cancelAt = 2;
    harness().setObserver(cancelling);
    // Cancelled leaves through harness run, so run() never reaches describeTipos.
    EXPECT_THROW(run(kRealised, 1), Cancelled);
    EXPECT_EQ(statements().size(), 3) << "the pair list and the first pair's two months";
    // Three pairs give three checks in the loop, and one more after the block, for 4.
    EXPECT_EQ(checksOfAWholeRun, 4) << "one per pair and one after the block";
}

}  // namespace
