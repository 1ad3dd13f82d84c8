#pragma once

#include <QString>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "dataset/DataPacket.h"
#include "model/AccountModel.h"

namespace lrf::generator {

// The files a generation reads beside the databases: the account model, the manual-entry files
// and the files other modules keep in the exercise folder. The figure blocks ask the same file for
// many contas; each file is read once and kept, for one run or for every document of a batch,
// which are all taken at one moment, files as the databases. A file that cannot be read is not
// kept: every request tries it again and fails alike. Both cores of a run share it.
class RunFiles {
public:
    // The account model in the file (throws as model::readAccountModel).
    model::AccountModel accountModel(const QString& path);
    // The records of the data file; none when it does not exist (throws as dataset::loadDataPacket).
    std::optional<dataset::Dataset> dataFile(const QString& path);

private:
    std::mutex mutex_;
    std::unordered_map<QString, model::AccountModel> accountModels_;
    std::unordered_map<QString, std::optional<dataset::ParsedDataPacket>> dataFiles_;
};

}  // namespace lrf::generator
