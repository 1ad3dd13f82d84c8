#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

namespace lrf::fuzz {

// One reader fed with arbitrary bytes. A reader may refuse its input (lrf::Error); anything else
// (a crash, a sanitizer report, another exception) is a fault.
struct FuzzTarget {
    QString name;  // also the folder of its crash corpus under fuzz/corpus/
    std::function<void(const QByteArray&)> read;
};

const std::vector<FuzzTarget>& fuzzTargets();
const FuzzTarget& fuzzTarget(const QString& name);

}  // namespace lrf::fuzz
