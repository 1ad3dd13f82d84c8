#pragma once

#include <QString>

namespace lrf::exercise {

// The version file ("Vrs_plano_karvo.xml") records which edition of the court's chart of
// accounts the exercise database holds: one record with the integer field `versao`.

// The edition recorded in the file (0 when it holds no record). Throws PacketError when the
// file cannot be read as a data packet and FieldNotFound when it has no `versao`. Read whole: an
// edition beyond 32 bits is another edition, never the expected one by wrapping.
qint64 readChartEdition(const QString& path);

// Writes a version file holding one record with this edition (replacing the file atomically).
void writeChartEdition(const QString& path, int edition);

}  // namespace lrf::exercise
