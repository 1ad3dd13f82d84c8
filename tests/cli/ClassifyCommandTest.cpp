#include <gtest/gtest.h>

#include "TempDir.h"
#include "TestDatabase.h"
#include "cli/Commands.h"
#include "cli/SampleInstallation.h"
#include "db/Database.h"

namespace lrf {
namespace {

struct CommandRun {
    int exitCode;
    std::string out;
    std::string err;
};

CommandRun run(const QStringList& arguments) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int exitCode = cli::runCommand(arguments);
    std::string out = testing::internal::GetCapturedStdout();
    return {exitCode, out, testing::internal::GetCapturedStderr()};
}

// The sample installation with its court chart loaded, as after the program's first start.
class ClassifyCommand : public testing::Test {
protected:
    void SetUp() override {
        installation_ = cli::createSampleInstallation({temp_.file(QStringLiteral("vorn")), 2009});
        ASSERT_EQ(run({"chart-load", "--ini", installation_.iniFile, "--yes"}).exitCode, cli::kSuccess);
    }

    CommandRun classify(const QStringList& options) {
        return run(QStringList{"classify", "--ini", installation_.iniFile} + options);
    }

    QStringList stored(const QString& sql) {
        db::Connection connection(test::testClientLibrary());
        connection.open(test::testConnectionSettings(installation_.currentDatabase));
        QStringList rows;
        for (const db::Row& row : connection.query(sql).rows) {
            QStringList values;
            for (const QVariant& value : row)
                values.append(value.isValid() ? value.toString() : QStringLiteral("<null>"));
            rows.append(values.join(QLatin1Char('|')));
        }
        return rows;
    }

    test::TempDir temp_;
    cli::SampleInstallation installation_;
};

const QString kLateRevenues = QStringLiteral(
    "SELECT FICHA, BALCO_TCE, GRUPO_TCE, COD_TCE FROM RECDIS WHERE FICHA BETWEEN 30 AND 38 ORDER BY FICHA");

TEST_F(ClassifyCommand, ClassifiesOneEntityThenAllAndReportsPerEntity) {
    const CommandRun entity2 = classify({"--auto", "receitas", "--entity", "2"});
    EXPECT_EQ(entity2.exitCode, cli::kSuccess) << entity2.err;
    EXPECT_EQ(entity2.out,
              "Entidade 0002: 1 classificadas, 0 não classificadas\n"
              "Total: 1 classificadas, 0 não classificadas, 1 alteradas no banco\n");
    EXPECT_EQ(stored(kLateRevenues).last(), "38|1.1.12.02.00|<null>|<null>");
    EXPECT_EQ(stored(kLateRevenues).first(), "30|<null>|<null>|<null>");

    const CommandRun all = classify({"--auto", "receitas"});
    EXPECT_EQ(all.exitCode, cli::kSuccess) << all.err;
    EXPECT_EQ(all.out,
              "Entidade 0001: 17 classificadas, 1 não classificadas\n"
              "Entidade 0002: 1 classificadas, 0 não classificadas\n"
              "Entidade 0003: 3 classificadas, 0 não classificadas\n"
              "Total: 21 classificadas, 1 não classificadas, 6 alteradas no banco\n");
    EXPECT_EQ(stored(kLateRevenues), (QStringList{
                                         "30|1.1.13.05.00|<null>|<null>",
                                         "31|1.7.21.33.00|106|1.10",
                                         "32|1.7.22.01.01|<null>|<null>",
                                         "33|1.7.24.02.00|105|7.00",
                                         "34|2.1.14.00.00|009|1.20",
                                         "35|5.1.00.00.00|<null>|<null>",
                                         "36|9.9.99.01.00|<null>|<null>",  // extra-budgetary: untouched
                                         "37|2.1.11.00.00|106|1.10",       // "RD": no credit rule
                                         "38|1.1.12.02.00|<null>|<null>",
                                     }));
    EXPECT_NE(all.err.find("Classificação efetuada com Sucesso!!!"), std::string::npos);
}

TEST_F(ClassifyCommand, RefusedAllocationExitsWithOneAndChangesNothing) {
    {
        db::Connection connection(test::testClientLibrary());
        connection.open(test::testConnectionSettings(installation_.currentDatabase));
        connection.executeScript(
            "ALTER TABLE DESDIS ADD CONSTRAINT CK_TEST_REFUSE CHECK (FICHA <> 151 OR BALCO_TCE IS NULL);");
    }
    const QStringList before =
        stored("SELECT FICHA, BALCO_TCE, GRUPO_TCE, COD_TCE FROM DESDIS ORDER BY FICHA");

    const CommandRun refused = classify({"--auto", "despesas"});

    EXPECT_EQ(refused.exitCode, cli::kFailure);
    EXPECT_NE(refused.err.find("Erro ao Efetuar a Classificação!!!"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("ERRO: "), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("CK_TEST_REFUSE"), std::string::npos) << refused.err;
    EXPECT_EQ(stored("SELECT FICHA, BALCO_TCE, GRUPO_TCE, COD_TCE FROM DESDIS ORDER BY FICHA"), before);
}

TEST_F(ClassifyCommand, UnknownClassificationIsAUsageError) {
    const CommandRun wrong = classify({"--auto", "restos"});
    EXPECT_EQ(wrong.exitCode, cli::kRefused);
    EXPECT_NE(wrong.err.find("--auto deve ser receitas ou despesas."), std::string::npos);
}

}  // namespace
}  // namespace lrf
