/*
 * Checks parseNumberList against a table of inputs, each read with 0 as the lowest number and the
 * case's high as the highest, under the option name --bimester. A case with a null error must read
 * to the given all flag and numbers; any other must throw NumberListError whose message starts
 * with the option name and holds the expected piece. A separate test checks the size limit from
 * the side that still reads.
 */
#include <gtest/gtest.h>

#include "cli/NumberList.h"

namespace lrf::cli {
namespace {

// One row of the table. On success numbers is compared exactly, so the expected list is sorted and
// has no repeats: "5,1-2,2" gives {1, 2, 5}.
struct ListCase {
    const char* text;
    int high;
    bool all;
    QList<int> numbers;
    const char* error;  // a piece of the message; null when the list reads
};

class NumberListTable : public ::testing::TestWithParam<ListCase> {};

TEST_P(NumberListTable, ReadsOrSaysWhy) {
    const ListCase& c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    if (!c.error) {
        const NumberList list = parseNumberList(text, QStringLiteral("--bimester"), 0, c.high);
        EXPECT_EQ(list.all, c.all) << c.text;
        EXPECT_EQ(list.numbers, c.numbers) << c.text;
        return;
    }
    try {
        parseNumberList(text, QStringLiteral("--bimester"), 0, c.high);
        ADD_FAILURE() << "read " << c.text;
    } catch (const NumberListError& error) {
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("--bimester: ")))
            << error.message().toStdString();
        EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.error))) << error.message().toStdString();
    }
}

// Both bounds are inclusive: "0" and "6" read with high 6, while "7" and the 7 inside "2-7" fail.
INSTANTIATE_TEST_SUITE_P(
    Lists, NumberListTable,
    ::testing::Values(
        ListCase{"all", 6, true, {}, nullptr}, ListCase{" all ", 6, true, {}, nullptr},
        ListCase{"3", 6, false, {3}, nullptr}, ListCase{"0", 6, false, {0}, nullptr},
        ListCase{"6", 6, false, {6}, nullptr}, ListCase{"1-3", 6, false, {1, 2, 3}, nullptr},
        ListCase{"0,2-3", 6, false, {0, 2, 3}, nullptr}, ListCase{"5,1-2,2", 6, false, {1, 2, 5}, nullptr},
        ListCase{"4-4", 6, false, {4}, nullptr}, ListCase{"0-6", 6, false, {0, 1, 2, 3, 4, 5, 6}, nullptr},
        ListCase{"7", 6, false, {}, "7 está fora de 0 a 6"},
        ListCase{"2-7", 6, false, {}, "7 está fora de 0 a 6"},
        ListCase{"3-1", 6, false, {}, "o intervalo 3-1 vai do maior para o menor"},
        ListCase{"", 6, false, {}, "a lista está vazia"}, ListCase{"1,,2", 6, false, {}, "há um item vazio"},
        ListCase{"1,all", 6, false, {}, "all vale sozinho"},
        ListCase{"x", 6, false, {}, "\"x\" não é um número nem um intervalo"},
        ListCase{"-1", 6, false, {}, "\"-1\" não é um número"},
        ListCase{"1-", 6, false, {}, "\"1-\" não é um número"},
        ListCase{"+2", 6, false, {}, "\"+2\" não é um número"},
        ListCase{"0-10000", 100000, false, {}, "tem mais de 10000 números"}));

// "0-9999" holds 10000 numbers and reads, while the table's "0-10000" holds 10001 and fails, so
// 10000 numbers is the most a list may hold.
TEST(NumberList, ARangeAtTheLimitHoldsEveryNumber) {
    EXPECT_EQ(parseNumberList(QStringLiteral("0-9999"), QStringLiteral("--entity"), 0, 100000).numbers.size(),
              10000);
}

}  // namespace
}  // namespace lrf::cli
