#include <gtest/gtest.h>

#include "ModelPackets.h"
#include "TestInstallation.h"
#include "common/Messages.h"
#include "exercise/DataModule.h"
#include "generator/DocumentAssembly.h"

using namespace lrf;
using namespace lrf::generator;

namespace {

// Entity 1 in March and April 2009: allocations 501 (04/122, education 205 / 1.10), 502 (04/122
// intra-budgetary) and 611 (10/301, health 206 / 1.20); the deduction 9.7.21.01.02 with its budget
// of -1200.00. The health file holds code 4.10 for March and April.
const QString kRows = QStringLiteral(R"(
INSERT INTO CADCLI (CGC, MEXER) VALUES ('00.000.000/0001-00', '2009');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, ADM) VALUES (1, 'Prefeitura', 1, 'D');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, ADM) VALUES (2, 'Câmara', 2, 'D');
INSERT INTO DESDIS (FICHA, PODER, ORGAO, UNIDADE, EMPRESA, FUNCAO, SUBFUNCAO, MODALIDADE, DOTAC, GRUPO_TCE, COD_TCE) VALUES (501, '01', '003', '01', 1, '04', '122', '90', 1000, '205', '1.10');
INSERT INTO DESDIS (FICHA, PODER, ORGAO, UNIDADE, EMPRESA, FUNCAO, SUBFUNCAO, MODALIDADE, DOTAC) VALUES (502, '01', '002', '01', 1, '04', '122', '91', 300);
INSERT INTO DESDIS (FICHA, PODER, ORGAO, UNIDADE, EMPRESA, FUNCAO, SUBFUNCAO, MODALIDADE, DOTAC, GRUPO_TCE, COD_TCE) VALUES (611, '01', '005', '01', 1, '10', '301', '90', 600, '206', '1.20');
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, DATAE, FICHA, VADEM) VALUES (1, 1, 'OR', '2009-03-05', 501, 400);
INSERT INTO DESPES (PKEMP, NEMPG, TPEM, DATAE, FICHA, VADEM) VALUES (2, 2, 'OR', '2009-03-06', 611, 200);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VALOR) VALUES (1, 1, 1, '2009-03-15', 350);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VALOR) VALUES (2, 1, 1, '2009-04-10', -50);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VALOR) VALUES (3, 2, 1, '2009-04-20', -30);
INSERT INTO RECDIS (FICHA, CODRE, BALCO_TCE, EMPRESA, GRUPO_TCE, COD_TCE) VALUES (1, '9721.01.02', '9.7.21.01.02', 1, '110', '1.00');
INSERT INTO RECORC (FICHA, TOTOR, EMPRESA) VALUES (1, -1200, 1);
INSERT INTO RECEIT (PKREC, FICHA, DTLAN, VAREC) VALUES (1, 1, '2009-03-15', -100);
INSERT INTO RECEIT (PKREC, FICHA, DTLAN, VAREC) VALUES (2, 1, '2009-04-15', -110);
)");

const QByteArray kHealthFile = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<DATAPACKET Version="2.0"><METADATA><FIELDS><FIELD attrname="ENTIDADE" fieldtype="i4"/><FIELD attrname="CODIGO" fieldtype="string" WIDTH="6"/><FIELD attrname="NOME" fieldtype="string" WIDTH="100"/><FIELD attrname="BIMESTRE" fieldtype="string" WIDTH="20"/><FIELD attrname="VALORLIQUIDADO" fieldtype="r8"/><FIELD attrname="VALORANULADO" fieldtype="r8"/><FIELD attrname="VALORORCADOINICIAL" fieldtype="r8"/><FIELD attrname="VALORORCADOATUAL" fieldtype="r8"/></FIELDS><PARAMS/></METADATA><ROWDATA>
<ROW ENTIDADE="1" CODIGO="4.10" NOME="Recursos do Sistema Único de Saúde - SUS" BIMESTRE="03" VALORLIQUIDADO="150" VALORANULADO="15" VALORORCADOINICIAL="900" VALORORCADOATUAL="900"/>
<ROW ENTIDADE="1" CODIGO="4.10" NOME="Recursos do Sistema Único de Saúde - SUS" BIMESTRE="04" VALORLIQUIDADO="160" VALORANULADO="0" VALORORCADOINICIAL="900" VALORORCADOATUAL="900"/>
</ROWDATA></DATAPACKET>
)";

// One cadastro of each kind: the function/subfunction placeholder, a deduction by court account,
// an education annulment and a health annulment from the database (1.20) and from the file (4.10).
const QString kModel = QStringLiteral(
    R"(<ROWcadastro name="Despesas por Função/Subfunção"><opcao><ROWopcao name="Despesa por Função/Subfunção - Realizado" id="50"><tipo>)"
    R"(<ROWtipo name="Função" value="" id="0"><conta><ROWconta name="SubFunção" value="" id="0"><periodicidade><ROWperiodicidade properties="1"/></periodicidade></ROWconta></conta></ROWtipo>)"
    R"(</tipo></ROWopcao></opcao></ROWcadastro>)"
    R"(<ROWcadastro name="Deduções"><opcao><ROWopcao name="Deduções da Receita Corrente" id="movimento"><tipo>)"
    R"(<ROWtipo name="Deduções" value="001" id="81"><conta><ROWconta name="Dedução do FPM" value="9.7.21.01.02" id="1001"><periodicidade><ROWperiodicidade properties="1"/></periodicidade></ROWconta></conta></ROWtipo>)"
    R"(</tipo></ROWopcao></opcao></ROWcadastro>)"
    R"(<ROWcadastro name="Educação"><opcao><ROWopcao name="Educação - Despesa Anulada" id="60"><tipo>)"
    R"(<ROWtipo name="Despesas com Educação" value="205" id="103"><conta><ROWconta name="Magistério" value="1.10" id="1002"><periodicidade><ROWperiodicidade properties="1"/></periodicidade></ROWconta></conta></ROWtipo>)"
    R"(</tipo></ROWopcao></opcao></ROWcadastro>)"
    R"(<ROWcadastro name="Saúde"><opcao><ROWopcao name="Saúde - Despesa Anulada " id="70"><tipo>)"
    R"(<ROWtipo name="Despesas com Saúde" value="206" id="104"><conta>)"
    R"(<ROWconta name="Outras Despesas" value="1.20" id="1003"><periodicidade><ROWperiodicidade properties="1"/></periodicidade></ROWconta>)"
    R"(<ROWconta name="SUS" value=" 4.10 " id="1004"><periodicidade><ROWperiodicidade properties="1"/></periodicidade></ROWconta>)"
    R"(</conta></ROWtipo></tipo></ROWopcao></opcao></ROWcadastro>)");

// Nobody watches the run and nobody cancels it.
class QuietObserver : public GenerationObserver {
public:
    void setProgress(int, int, int) override {}
    void setStatus(int, const QString&) override {}
    void addLogRow(const QStringList&) override {}
    void keepAlive() override {}
    bool takeCancelRequest() override { return false; }
};

// The whole document of the second bimester for entity 1, byte for byte. Checked by hand
// against the rows above:
// - pairs 04/122 (others), 04/122 (intra-budgetary), 10/301 in this order, each its own tipo;
//   04/122 others: appropriation 1000.00, committed 400.00 and liquidated 350.00 in March, the
//   April annulment of 50.00 not a liquidation; 10/301: 600.00 and 200.00 committed in March;
// - deduction: budget -(-1200.00), realised -(-100.00) | -(-110.00);
// - education 205 / 1.10: the liquidation annulled by 50.00 in April, written 50.00;
// - health 206 / 1.20: the annulment of 30.00 in April written -30.00; 4.10 from the file, 15.00
//   typed for March written -15.00.
TEST(FigureDocumentTest, OneCadastroOfEachKindGivesTheGoldenDocument) {
    test::TestInstallation installation(kRows);
    installation.writeFile(installation.tableDefinitions() + QStringLiteral("ID_KARVO2009.XML"),
                           test::accountModelPacket(test::standardRoot(), kModel));
    installation.writeFile(installation.dataDirectory() + QStringLiteral("KARVO_DespesaSaude2009.xml"),
                           kHealthFile);
    const std::unique_ptr<exercise::DataModule> dataModule = installation.openDataModule();
    QuietObserver observer;
    RecordingMessageSink messages;
    DocumentAssembly assembly(*dataModule, observer, messages);

    RunParameters parameters;
    parameters.bimester = 2;
    parameters.firstMonth = RunParameters::firstMonthOf(2);
    parameters.secondMonth = RunParameters::secondMonthOf(2);
    parameters.exerciseYear = QStringLiteral("2009");
    parameters.entityCode = 1;
    parameters.outputFolder = installation.directory();
    ASSERT_TRUE(assembly.run(parameters)) << messages.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(test::readFile(assembly.writtenFile()),
              test::readFile(
                  QStringLiteral(LRF_GENERATOR_GOLDEN_DIR "/function-deduction-education-health-run.xml")));
}

}  // namespace
