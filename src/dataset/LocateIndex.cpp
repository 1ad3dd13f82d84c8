/*
 * Keeps, per key hash, the ascending record numbers whose key values hash to it, so a store
 * narrows a locate to a few candidates. rowHash and keyHash fold the per-value hashes through the
 * same mixing step in the same order, so a record and a sought key agree when the sought values
 * come in fields() order.
 */
#include "dataset/LocateIndex.h"

#include <algorithm>

#include "dataset/Field.h"

namespace lrf::dataset {

namespace {
// Mixes each hash into the running seed, so the order of the values changes the result.
size_t combine(size_t seed, size_t hash) {
    return seed ^ (hash + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}
}  // namespace

size_t LocateIndex::rowHash(const QList<QVariant>& values) const {
    size_t seed = 0;
    for (int field : fields_)
        seed = combine(seed, valueHash(values[field]));
    return seed;
}

size_t LocateIndex::keyHash(const QList<QVariant>& keyValues) {
    size_t seed = 0;
    for (const QVariant& v : keyValues)
        seed = combine(seed, valueHash(v));
    return seed;
}

void LocateIndex::add(int row, size_t hash) {
    std::vector<int>& rows = buckets_[hash];
    if (rows.empty() || rows.back() < row)
        rows.push_back(row);
    else
        rows.insert(std::lower_bound(rows.begin(), rows.end(), row), row);
}

void LocateIndex::remove(int row, size_t hash) {
    const auto it = buckets_.find(hash);
    if (it == buckets_.end())
        return;
    std::vector<int>& rows = it->second;
    const auto pos = std::lower_bound(rows.begin(), rows.end(), row);
    if (pos != rows.end() && *pos == row)
        rows.erase(pos);
    if (rows.empty())
        buckets_.erase(it);
}

const std::vector<int>* LocateIndex::candidates(size_t hash) const {
    const auto it = buckets_.find(hash);
    return it == buckets_.end() ? nullptr : &it->second;
}

}  // namespace lrf::dataset
