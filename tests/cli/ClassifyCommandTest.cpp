/*
 * Tests the classify command end to end against a sample installation. Each fixture builds a fresh
 * installation in a temporary folder and loads its court chart. It then runs the command through
 * the captured-run helper and reads the affected rows back over a separate database connection.
 * The stored helper flattens each row into pipe-joined text, so expectations compare whole rows as
 * strings. ClassifyCommitmentsCommand also blanks the court pair of two carried commitments, which
 * makes generate refuse until restos-anteriores classification has run. The refusal tests add a
 * CHECK constraint that rejects one row's update, then verify that no row changed.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "CapturedRun.h"
#include "TempDir.h"
#include "TestDatabase.h"
#include "cli/Commands.h"
#include "cli/SampleInstallation.h"
#include "db/Database.h"

namespace lrf {
namespace {

using test::CommandRun;

// Gives fixtures and tests one short name for a captured run; a test that names a local variable
// run must spell out test::runCaptured inside that variable's initializer.
CommandRun run(const QStringList& arguments) {
    return test::runCaptured(arguments);
}

// The sample installation with its court chart loaded, as after the program's first start.
class ClassifyCommand : public testing::Test {
protected:
    // Every test starts from its own installation, so rows changed by one test never reach
    // another.
    void SetUp() override {
        installation_ = cli::createSampleInstallation({temp_.file(QStringLiteral("vorn")), 2009});
        // A fatal assertion here keeps the test body from running, since every expectation below
        // depends on the court chart being loaded; --yes answers the load's confirmation.
        ASSERT_EQ(run({"chart-load", "--ini", installation_.iniFile, "--yes"}).exitCode, cli::kSuccess);
    }

    // Prepends the verb and this installation's ini file, so tests pass only the classification
    // options.
    CommandRun classify(const QStringList& options) {
        return run(QStringList{"classify", "--ini", installation_.iniFile} + options);
    }

    // Opens a connection of its own for each query, apart from the command's, so it reads what the
    // command left in the database and holds nothing open between calls.
    QStringList stored(const QString& sql) {
        db::Connection connection(test::testClientLibrary());
        connection.open(test::testConnectionSettings(installation_.currentDatabase));
        QStringList rows;
        for (const db::Row& row : connection.query(sql).rows) {
            QStringList values;
            // An invalid QVariant (a SQL null) becomes "<null>", so FICHA 30 with no court columns
            // reads "30|<null>|<null>|<null>" and stays distinct from an empty string.
            for (const QVariant& value : row)
                values.append(value.isValid() ? value.toString() : QStringLiteral("<null>"));
            rows.append(values.join(QLatin1Char('|')));
        }
        return rows;
    }

    test::TempDir temp_;
    cli::SampleInstallation installation_;
};

// Nine revenue rows, FICHA 30 to 38, in FICHA order, so first() is FICHA 30 and last() is FICHA
// 38.
const QString kLateRevenues = QStringLiteral(
    "SELECT FICHA, BALCO_TCE, GRUPO_TCE, COD_TCE FROM RECDIS WHERE FICHA BETWEEN 30 AND 38 ORDER BY FICHA");

TEST_F(ClassifyCommand, ClassifiesOneEntityThenAllAndReportsPerEntity) {
    // Limited to entity 2, classify changes only FICHA 38; FICHA 30, which is entity 1's, keeps
    // its nulls.
    const CommandRun entity2 = classify({"--auto", "receitas", "--entity", "2"});
    EXPECT_EQ(entity2.exitCode, cli::kSuccess) << entity2.err;
    EXPECT_EQ(entity2.out,
              "Entidade 0002: 1 classificadas, 0 não classificadas\n"
              "Total: 1 classificadas, 0 não classificadas, 1 alteradas no banco\n");
    EXPECT_EQ(stored(kLateRevenues).last(), "38|1.1.12.02.00|<null>|<null>");
    EXPECT_EQ(stored(kLateRevenues).first(), "30|<null>|<null>|<null>");

    // Entity 2's row already has its value, so it counts as classified without being altered. The
    // dry-run test finds 6 changes for entity 1 alone from the same starting state. That leaves
    // entity 3's three classifications altering nothing, which is why the total of 21 classified
    // yields only 6 altered.
    const CommandRun all = classify({"--auto", "receitas"});
    EXPECT_EQ(all.exitCode, cli::kSuccess) << all.err;
    EXPECT_EQ(all.out,
              "Entidade 0001: 17 classificadas, 1 não classificadas\n"
              "Entidade 0002: 1 classificadas, 0 não classificadas\n"
              "Entidade 0003: 3 classificadas, 0 não classificadas\n"
              "Total: 21 classificadas, 1 não classificadas, 6 alteradas no banco\n");
    // Rows outside the rules keep their previous values: FICHA 36 and 37 are counted but not
    // rewritten.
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
    // The success message goes to the error stream, which keeps the standard output a pure
    // per-entity report.
    EXPECT_NE(all.err.find("Classificação efetuada com Sucesso!!!"), std::string::npos);
}

// Checks that one rejected update makes the whole run fail with exit code kFailure and leaves
// DESDIS exactly as it was, including rows classified before the rejection.
TEST_F(ClassifyCommand, RefusedAllocationExitsWithOneAndChangesNothing) {
    {
        db::Connection connection(test::testClientLibrary());
        connection.open(test::testConnectionSettings(installation_.currentDatabase));
        // Any row other than FICHA 151 passes this check, and FICHA 151 passes only while
        // BALCO_TCE stays null, so only the attempt to classify that one allocation is rejected.
        connection.executeScript(
            "ALTER TABLE DESDIS ADD CONSTRAINT CK_TEST_REFUSE CHECK (FICHA <> 151 OR BALCO_TCE IS NULL);");
    }
    const QStringList before =
        stored("SELECT FICHA, BALCO_TCE, GRUPO_TCE, COD_TCE FROM DESDIS ORDER BY FICHA");

    const CommandRun refused = classify({"--auto", "despesas"});

    EXPECT_EQ(refused.exitCode, cli::kFailure);
    // The message must carry the database's own error text and the constraint's name, so the user
    // can see which rule refused the update.
    EXPECT_NE(refused.err.find("Erro ao Efetuar a Classificação!!!"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("ERRO: "), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("CK_TEST_REFUSE"), std::string::npos) << refused.err;
    EXPECT_EQ(stored("SELECT FICHA, BALCO_TCE, GRUPO_TCE, COD_TCE FROM DESDIS ORDER BY FICHA"), before);
}

// A dry run lists what the run would change, in the same transaction, and leaves the database as
// it was; the real run then changes exactly that.
TEST_F(ClassifyCommand, DryRunListsTheChangesAndLeavesTheDatabaseUnchanged) {
    const QStringList before = stored(kLateRevenues);
    // A dry run limited to entity 1, whose report is checked line by line below.
    const CommandRun dry = classify({"--auto", "receitas", "--dry-run", "--entity", "1"});
    EXPECT_EQ(dry.exitCode, cli::kSuccess) << dry.err;
    EXPECT_EQ(stored(kLateRevenues), before);
    // Without a write, the success message must not appear.
    EXPECT_EQ(dry.err.find("Classificação efetuada com Sucesso!!!"), std::string::npos) << dry.err;
    // The report lines are a header, one line per change, then an entity line, a total line and
    // the simulation notice; the minimum of 4 is the header plus those three closing lines.
    const QStringList lines = dry.output().split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 4) << dry.out;
    EXPECT_EQ(lines.first(), "Registro\tColuna\tAntes\tDepois");
    // The "before" column is empty between the tabs because BALCO_TCE was null.
    EXPECT_TRUE(lines.contains("FICHA=30\tBALCO_TCE\t\t1.1.13.05.00")) << dry.out;
    EXPECT_TRUE(lines.contains("FICHA=33\tBALCO_TCE\t\t1.7.24.02.00")) << dry.out;
    // The last three lines are fixed, whatever number of change lines comes before them.
    EXPECT_EQ(lines.at(lines.size() - 3), "Entidade 0001: 17 classificadas, 1 não classificadas");
    EXPECT_EQ(lines.at(lines.size() - 2),
              "Total: 17 classificadas, 1 não classificadas, 6 seriam alteradas no banco");
    EXPECT_EQ(lines.last(), "Simulação: nada foi gravado no banco.");

    // The real run must produce exactly the values the dry run listed.
    const CommandRun applied = classify({"--auto", "receitas", "--entity", "1"});
    EXPECT_EQ(applied.exitCode, cli::kSuccess) << applied.err;
    const QStringList after = stored(kLateRevenues);
    EXPECT_EQ(after.first(), "30|1.1.13.05.00|<null>|<null>");
    EXPECT_EQ(after.at(3), "33|1.7.24.02.00|105|7.00");
    // After the real run, a second dry run has nothing to change and says so on its first line.
    EXPECT_EQ(classify({"--auto", "receitas", "--dry-run", "--entity", "1"}).output().split('\n').first(),
              "Nenhum valor seria alterado.")
        << "nothing left to change";
}

// classify and generate must refuse an unknown entity with the same exit code and the same
// one-line message, and the revenue rows must stay unchanged.
TEST_F(ClassifyCommand, AnEntityTheInstallationDoesNotHaveIsRefusedAsGenerateRefusesIt) {
    const QStringList before = stored(kLateRevenues);
    for (const char* command : {"classify", "generate"}) {
        // Inside this initializer the name run already means the variable being declared, hence
        // the explicit test::runCaptured.
        const CommandRun run =
            std::string(command) == "classify"
                ? classify({"--auto", "receitas", "--entity", "99"})
                : test::runCaptured({"generate", "--ini", installation_.iniFile, "--entity", "99",
                                     "--bimester", "1", "--out", temp_.path()});
        EXPECT_EQ(run.exitCode, cli::kRefused) << command;
        EXPECT_EQ(run.errors(),
                  "Entidade 99 não cadastrada em TABEMPRESA (as entidades da instalação: lrf entities).\n")
            << command;
    }
    EXPECT_EQ(stored(kLateRevenues), before);
}

// When nothing qualifies, the per-entity report is replaced by a single summary line, and the exit
// is still a success.
TEST_F(ClassifyCommand, ARunThatClassifiesNothingSaysSo) {
    // Entity 2 has no commitment of the exercise left unpaid.
    const CommandRun run = classify({"--auto", "restos-atual", "--entity", "2"});
    EXPECT_EQ(run.exitCode, cli::kSuccess) << run.err;
    EXPECT_EQ(run.out, "Nenhuma ficha classificada (0 fichas sem classificação automática).\n");
}

TEST_F(ClassifyCommand, UnknownClassificationIsAUsageError) {
    // "restos" is only a prefix of the two accepted restos-* names; it is refused as a usage
    // error, not matched.
    const CommandRun wrong = classify({"--auto", "restos"});
    EXPECT_EQ(wrong.exitCode, cli::kRefused);
    EXPECT_NE(wrong.err.find("--auto deve ser receitas, despesas, restos-anteriores ou restos-atual."),
              std::string::npos);
}

// ---- unpaid commitments

const QString kCarriedCommitments =
    QStringLiteral("SELECT PKEMP, GRUPO_TCE, COD_TCE FROM DESPES WHERE FICHA IN (190, 390) ORDER BY PKEMP");
// The text generate prints while any carried commitment lacks its court group and source.
const QString kRestosRefusal =
    QStringLiteral("Existem Empenhos de Restos à Pagar sem o Grupo e a Fonte do TCE/RV!!!");

// Blanking the pair of commitment 1001 (entity 1) and 1005 (entity 3) gives each entity one
// commitment to reclassify and makes generate refuse.
class ClassifyCommitmentsCommand : public ClassifyCommand {
protected:
    void SetUp() override {
        ClassifyCommand::SetUp();
        // Two carried commitments lose their court pair: one of entity 1, one of entity 3.
        execute("UPDATE DESPES SET GRUPO_TCE = '', COD_TCE = '' WHERE PKEMP IN (1001, 1005);");
    }

    // Runs the script on a fresh connection that closes when the function returns, before any
    // command runs.
    void execute(const char* sql) {
        db::Connection connection(test::testClientLibrary());
        connection.open(test::testConnectionSettings(installation_.currentDatabase));
        connection.executeScript(QString::fromUtf8(sql));
    }

    // Generates for entity 1, bimester 1, creating the output folder first so that only the
    // classification state can make the run refuse.
    CommandRun generate() {
        const QString out = temp_.file(QStringLiteral("out"));
        QDir().mkpath(out);
        return run(
            {"generate", "--ini", installation_.iniFile, "--entity", "1", "--bimester", "1", "--out", out});
    }
};

TEST_F(ClassifyCommitmentsCommand, ClassifyingLetsTheGeneratorStart) {
    const CommandRun refused = generate();
    EXPECT_EQ(refused.exitCode, cli::kRefused);
    EXPECT_NE(refused.err.find(kRestosRefusal.toStdString()), std::string::npos) << refused.err;

    // Classifying entity 3 repairs only 1005: 1 classified and 1 altered.
    const CommandRun entity3 = classify({"--auto", "restos-anteriores", "--entity", "3"});
    EXPECT_EQ(entity3.exitCode, cli::kSuccess) << entity3.err;
    EXPECT_EQ(entity3.out,
              "Entidade 0003: 1 classificadas, 0 não classificadas\n"
              "Total: 1 classificadas, 0 não classificadas, 1 alteradas no banco\n");
    // Commitment 1001 of entity 1 is still blank, so generate still refuses.
    EXPECT_NE(generate().err.find(kRestosRefusal.toStdString()), std::string::npos);

    const CommandRun all = classify({"--auto", "restos-anteriores"});
    EXPECT_EQ(all.exitCode, cli::kSuccess) << all.err;
    // Commitments 1002 to 1009 kept their pairs from the fixture; only 1001 and 1005 were blanked
    // and are now filled.
    EXPECT_EQ(stored(kCarriedCommitments), (QStringList{
                                               "1001|01|1.100.300",  // entity 1: direct administration
                                               "1002|01|1.100.300",
                                               "1003|01|1.100.300",  // annulments are not classified
                                               "1004|01|1.100.300",
                                               "1005|01|1.200.100",  // entity 3: indirect
                                               "1006|01|1.100.400",  // the rules replace a pair given by hand
                                               "1007|01|1.100.100",
                                               "1008|01|1.100.300",
                                               "1009|01|1.100.300",
                                           }));
    const CommandRun started = generate();
    EXPECT_EQ(started.exitCode, cli::kSuccess) << started.err;
    EXPECT_EQ(started.err.find(kRestosRefusal.toStdString()), std::string::npos) << started.err;

    // The three commitments of 2009 left unpaid already have the pair the rules give them.
    const CommandRun current = classify({"--auto", "restos-atual"});
    // Three classified but 0 altered: a classification that matches the stored pair writes
    // nothing.
    EXPECT_EQ(current.exitCode, cli::kSuccess) << current.err;
    EXPECT_EQ(current.out,
              "Entidade 0001: 3 classificadas, 0 não classificadas\n"
              "Total: 3 classificadas, 0 não classificadas, 0 alteradas no banco\n");
}

// Checks that a rejected commitment update fails the whole restos-anteriores run, across every
// entity.
TEST_F(ClassifyCommitmentsCommand, RefusedCommitmentExitsWithOneAndChangesNothing) {
    // Commitment 1005 may only keep an empty COD_TCE, so classifying it is rejected; 1001, blanked
    // by the fixture, must also stay blank afterwards.
    execute("ALTER TABLE DESPES ADD CONSTRAINT CK_TEST_REFUSE CHECK (PKEMP <> 1005 OR COD_TCE = '');");
    const QStringList before = stored(kCarriedCommitments);

    const CommandRun refused = classify({"--auto", "restos-anteriores"});

    EXPECT_EQ(refused.exitCode, cli::kFailure);
    EXPECT_NE(refused.err.find("Erro ao efetuar a Classificação!!!"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("ERRO: "), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("CK_TEST_REFUSE"), std::string::npos) << refused.err;
    EXPECT_EQ(stored(kCarriedCommitments), before);
}

}  // namespace
}  // namespace lrf
