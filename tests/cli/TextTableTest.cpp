#include <gtest/gtest.h>

#include "cli/TextTable.h"

namespace lrf::cli {
namespace {

TEST(TextTable, AlignedForPeopleTabSeparatedForScripts) {
    TextTable table({QStringLiteral("Name"), QStringLiteral("Value"), QStringLiteral("valor_realizado_1")});
    table.addRow({QStringLiteral("IPTU"), QStringLiteral("1.1"), QStringLiteral("10.25")});
    table.addRow({QStringLiteral("Contribuição"), QString(), QStringLiteral("-1234.50")});
    EXPECT_EQ(table.text(false), QStringLiteral("Name\tValue\tvalor_realizado_1\n"
                                                "IPTU\t1.1\t10.25\n"
                                                "Contribuição\t\t-1234.50\n"));
    // Columns two blanks apart; numbers to the right, text to the left; no blanks at line ends.
    EXPECT_EQ(table.text(true), QStringLiteral("Name          Value  valor_realizado_1\n"
                                               "IPTU            1.1              10.25\n"
                                               "Contribuição                  -1234.50\n"));
}

}  // namespace
}  // namespace lrf::cli
