/*
 * Keeps a table of named fuzz targets, each a lambda that feeds raw bytes to one reader of the
 * program: data packets, filters, ini text, account models and viewer documents. fuzzTarget looks
 * a target up by name. Every target except the ini one runs its reader inside refusalsAllowed,
 * which catches lrf::Error only, so any other exception still escapes to the fuzzer.
 */
#include "FuzzTargets.h"

#include <QDate>
#include <stdexcept>

#include "common/Error.h"
#include "config/IniFile.h"
#include "dataset/DataPacket.h"
#include "dataset/Filter.h"
#include "model/AccountModel.h"
#include "viewer/ViewerDocument.h"

namespace lrf::fuzz {
namespace {

template <typename Read>
void refusalsAllowed(Read read) {
    try {
        read();
    } catch (const Error&) {
        // A refusal with a message is the sound answer to a bad input.
    }
}

// The fields a filter of the windows names: text, integer, money and date.
QList<dataset::FieldDef> filterFields() {
    // These fields are in the same order as the values passed to accepts in the filter target.
    return {dataset::FieldDef::text(QStringLiteral("TIPO"), 1),
            dataset::FieldDef::text(QStringLiteral("CODTIPO"), 5),
            dataset::FieldDef::of(QStringLiteral("ENTIDADE"), dataset::FieldType::Integer),
            dataset::FieldDef::of(QStringLiteral("VALOR"), dataset::FieldType::Double),
            dataset::FieldDef::of(QStringLiteral("DATA"), dataset::FieldType::Date)};
}

}  // namespace

const std::vector<FuzzTarget>& fuzzTargets() {
    // Built once, on the first call, and shared by every later lookup.
    static const std::vector<FuzzTarget> targets = {
        {QStringLiteral("data_packet"),
         [](const QByteArray& bytes) {
             refusalsAllowed([&] {
                 dataset::Dataset dataset = dataset::readDataPacket(bytes, QStringLiteral("fuzz.xml"));
                 // Writing back what was read also puts every accepted input through the writer.
                 dataset::writeDataPacket(dataset);
             });
         }},
        {QStringLiteral("filter"),
         [](const QByteArray& bytes) {
             refusalsAllowed([&] {
                 dataset::Filter filter = dataset::Filter::parse(QString::fromUtf8(bytes));
                 filter.bind(filterFields());
                 filter.accepts({QStringLiteral("R"), QStringLiteral("105"), 3, 1.5, QDate(2009, 3, 1)});
             });
         }},
        {QStringLiteral("ini"),
         [](const QByteArray& bytes) {
             // Not wrapped in refusalsAllowed, so any exception, lrf::Error included, reaches the
             // fuzzer.
             const config::IniFile ini = config::IniFile::parse(bytes);
             ini.value(QStringLiteral("VORN"), QStringLiteral("Ano"));
         }},
        {QStringLiteral("account_model"),
         [](const QByteArray& bytes) {
             refusalsAllowed([&] { model::parseAccountModel(bytes, QStringLiteral("ID_KARVO2009.XML")); });
         }},
        {QStringLiteral("output_document"),
         [](const QByteArray& bytes) {
             refusalsAllowed(
                 [&] { viewer::parseViewerDocument(bytes, QStringLiteral("lrfcapturacontas.xml")); });
         }},
    };
    return targets;
}

// Linear search in table order; the first target with a matching name wins.
const FuzzTarget& fuzzTarget(const QString& name) {
    for (const FuzzTarget& target : fuzzTargets())
        if (target.name == name)
            return target;
    // An unknown name throws std::invalid_argument carrying that name.
    throw std::invalid_argument("no fuzz target " + name.toStdString());
}

}  // namespace lrf::fuzz
