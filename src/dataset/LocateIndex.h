#pragma once

#include <QList>
#include <QVariant>
#include <unordered_map>
#include <vector>

namespace lrf::dataset {

// A hashed index of a dataset's records on one set of key columns, so that repeated locates on
// the same columns (the court chart is searched several times per allocation) take constant
// time. It maps key hashes to record numbers in ascending order; callers compare the values of
// the candidates, so hash collisions cost time, never a wrong answer.
class LocateIndex {
public:
    explicit LocateIndex(std::vector<int> fields) : fields_(std::move(fields)) {}

    const std::vector<int>& fields() const { return fields_; }

    // Hash of a record's key, from its values in field order.
    size_t rowHash(const QList<QVariant>& values) const;
    // Hash of sought key values, given in the order of fields().
    static size_t keyHash(const QList<QVariant>& keyValues);

    void add(int row, size_t hash);
    void remove(int row, size_t hash);
    void clear() { buckets_.clear(); }

    // Records whose key hashes to this value, ascending; null when none.
    const std::vector<int>* candidates(size_t hash) const;

private:
    std::vector<int> fields_;
    std::unordered_map<size_t, std::vector<int>> buckets_;
};

}  // namespace lrf::dataset
