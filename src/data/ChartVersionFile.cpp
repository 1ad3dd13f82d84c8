/*
 * Keeps a chart edition number as a one-record data packet with a single integer field "versao".
 * Reading loads the file and returns that field of the first record; writing builds a fresh
 * one-row dataset and saves it over the file.
 */
#include "data/ChartVersionFile.h"

#include "data/DataPacket.h"

namespace lrf::data {

int readChartEdition(const QString& path) {
    Dataset file = loadDataPacket(path);
    // A file without the field throws here, before any record is read.
    file.requireField(QStringLiteral("versao"));
    file.first();
    return static_cast<int>(file.asInteger(QStringLiteral("versao")));
}

void writeChartEdition(const QString& path, int edition) {
    Dataset file({FieldDef::of(QStringLiteral("versao"), FieldType::Integer)});
    file.createDataset();
    file.addStoredRow({edition});
    saveDataPacket(file, path);
}

}  // namespace lrf::data
