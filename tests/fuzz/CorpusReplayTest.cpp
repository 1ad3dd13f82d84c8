/*
 * Replays the saved fuzz corpus of each reader through that reader, as one parameterised case per
 * reader name. The name picks both the target and the subdirectory of LRF_FUZZ_CORPUS holding its
 * inputs. Every file in that subdirectory must be read without an exception escaping.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "FuzzTargets.h"
#include "QStringPrinter.h"

namespace lrf::fuzz {
namespace {

class CorpusReplay : public ::testing::TestWithParam<QString> {};

// Each kept input goes through its reader again: a refusal is fine, a crash or a sanitizer
// report is not.
TEST_P(CorpusReplay, EveryKeptInputIsReadOrRefused) {
    const FuzzTarget& target = fuzzTarget(GetParam());
    const QDir corpus(QStringLiteral(LRF_FUZZ_CORPUS "/") + target.name);
    const QStringList inputs = corpus.entryList(QDir::Files);
    // An empty or missing directory fails the case instead of letting it pass with nothing
    // replayed.
    ASSERT_FALSE(inputs.isEmpty()) << "no corpus for " << target.name.toStdString();
    for (const QString& input : inputs) {
        SCOPED_TRACE(input.toStdString());
        QFile file(corpus.filePath(input));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_NO_THROW(target.read(file.readAll()));
    }
}

INSTANTIATE_TEST_SUITE_P(Readers, CorpusReplay,
                         ::testing::Values(QStringLiteral("data_packet"), QStringLiteral("filter"),
                                           QStringLiteral("ini"), QStringLiteral("account_model"),
                                           QStringLiteral("output_document")),
                         [](const ::testing::TestParamInfo<QString>& reader) {
                             // The reader name becomes the case's suffix, so a case shows up as
                             // Readers/CorpusReplay.EveryKeptInputIsReadOrRefused/ini.
                             return reader.param.toStdString();
                         });

}  // namespace
}  // namespace lrf::fuzz
