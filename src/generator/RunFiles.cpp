/*
 * Caches, per path, the account models and data files that the figure blocks read, behind one
 * mutex shared by both methods. A file is parsed while the lock is held, so each path is read at
 * most once.
 */
#include "generator/RunFiles.h"

#include <QFileInfo>

namespace lrf::generator {

model::AccountModel RunFiles::accountModel(const QString& path) {
    const std::lock_guard lock(mutex_);
    auto found = accountModels_.find(path);
    if (found == accountModels_.end())
        found = accountModels_.emplace(path, model::readAccountModel(path)).first;
    return found->second;
}

std::optional<dataset::Dataset> RunFiles::dataFile(const QString& path) {
    std::optional<dataset::ParsedDataPacket> packet;
    {
        const std::lock_guard lock(mutex_);
        auto found = dataFiles_.find(path);
        if (found == dataFiles_.end()) {
            std::optional<dataset::ParsedDataPacket> read;
            // A missing file is stored as an empty optional, so later calls return none without
            // checking the disk.
            if (QFileInfo::exists(path))
                read = dataset::ParsedDataPacket::fromFile(path);
            found = dataFiles_.emplace(path, std::move(read)).first;
        }
        // Copying the packet under the lock lets dataset() build the records after the mutex is
        // released.
        packet = found->second;
    }
    if (!packet)
        return std::nullopt;
    return packet->dataset();  // records of its own, made outside the lock
}

}  // namespace lrf::generator
