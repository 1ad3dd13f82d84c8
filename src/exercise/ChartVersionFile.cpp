/*
 * Reads and writes the version file as a one-field data packet. Reading takes versao from the
 * first record. Writing builds a fresh dataset with a single stored row, so nothing the file held
 * before is kept.
 */
#include "exercise/ChartVersionFile.h"

#include "dataset/DataPacket.h"

namespace lrf::exercise {

using dataset::Dataset;
using dataset::FieldDef;
using dataset::FieldType;
using dataset::loadDataPacket;
using dataset::saveDataPacket;

qint64 readChartEdition(const QString& path) {
    Dataset file = loadDataPacket(path);
    file.requireField(QStringLiteral("versao"));
    file.first();
    return file.asInteger(QStringLiteral("versao"));
}

void writeChartEdition(const QString& path, int edition) {
    Dataset file({FieldDef::of(QStringLiteral("versao"), FieldType::Integer)});
    file.createDataset();
    file.addStoredRow({edition});
    saveDataPacket(file, path);
}

}  // namespace lrf::exercise
