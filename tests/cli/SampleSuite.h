#pragma once

#include <gtest/gtest.h>

#include "TempDir.h"
#include "cli/SampleInstallation.h"

namespace lrf::test {

// One sample installation for a whole suite: creating one costs a second, and the suite's tests
// only read it (each writes in folders of its own under temp). Base is the kind of fixture
// (::testing::Test, or a TestWithParam).
template <typename Base = ::testing::Test>
class SampleSuite : public Base {
protected:
    static void SetUpTestSuite() {
        temp = new TempDir;
        installation = new cli::SampleInstallation(
            cli::createSampleInstallation({temp->file(QStringLiteral("vorn")), 2009}));
    }
    static void TearDownTestSuite() {
        delete installation;
        installation = nullptr;
        delete temp;
        temp = nullptr;
    }

    static inline TempDir* temp = nullptr;
    static inline cli::SampleInstallation* installation = nullptr;
};

}  // namespace lrf::test
