/*
 * Unit tests for the generator's primitives: figure formatting, month dates, the entity filter and
 * SQL quoting. Each is driven by a table of inputs and expected strings or by direct expectations.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/Error.h"
#include "generator/Primitives.h"

using namespace lrf;
using namespace lrf::generator;

// formatFigure rounds in two steps, first to ten-thousandths and then to hundredths, each with
// ties to even. A result that rounds to zero is written without a sign. Because of the first step,
// a value just under a hundredths tie can still end as a tie.
TEST(FigureFormat, RoundsToTenThousandthsThenToHundredthsWithTiesToEven) {
    const struct {
        double figure;
        const char* written;
    } cases[] = {
        {1234.5, "1234.50"},
        {0.125, "0.12"},    // exact tie: down to the even 12
        {0.135, "0.14"},    // 0.13500000000000000888 is 1350 ten-thousandths, a tie up to the even 14
        {-0.015, "-0.02"},  // 0.01499999999999999944 is 150 ten-thousandths: the first step decides
        {0.014949, "0.01"},
        {0.01499999, "0.02"},  // 149.9999 ten-thousandths round to 150, then to the even 2
        {-0.005, "0.00"},      // rounds to zero: no sign
        {-0.5, "-0.50"},
        {0.0, "0.00"},
        {-0.0, "0.00"},
        {1000000.0, "1000000.00"},
        {0.995, "1.00"},  // 0.99499999999999999556 is 9950 ten-thousandths, a tie up to the even 100
        {-999.999, "-1000.00"},
        {0.03125, "0.03"},  // 312.5 ten-thousandths: tie to the even 312
        {0.00005, "0.00"},
        {1e-300, "0.00"},
        {123456789012.345, "123456789012.34"},
        {-123456789012.355, "-123456789012.36"},
        {4503599627370495.5, "4503599627370495.50"},  // ten-thousandths beyond 64 bits
        {562949953421312.125, "562949953421312.12"},  // binary eighths: exact ties to even
        {562949953421312.375, "562949953421312.38"},
        {9007199254740993.0, "9007199254740992.00"},  // above 2^53 the double itself is even
        {1e20, "100000000000000000000.00"},
        {-1.5e25, "-15000000000000000285212672.00"},  // the exact value of the double
    };
    // The expected text doubles as the failure message, so a failing row names itself.
    for (const auto& c : cases)
        EXPECT_EQ(formatFigure(c.figure), QString::fromLatin1(c.written)) << c.written;
}

// NaN and negative infinity throw Error instead of producing text.
TEST(FigureFormat, NotANumberIsAnError) {
    EXPECT_THROW(formatFigure(std::numeric_limits<double>::quiet_NaN()), Error);
    EXPECT_THROW(formatFigure(-std::numeric_limits<double>::infinity()), Error);
}

// lastDayOfMonth returns the day as text, and monthEndDate joins day, month and year with dots, as
// given. February follows the leap rule: 2012 and 2000 are leap years, 2100 is not.
TEST(MonthDates, LastDayFollowsTheGregorianCalendar) {
    const struct {
        const char* month;
        const char* year;
        const char* lastDay;
        const char* endDate;
    } cases[] = {
        {"02", "2009", "28", "28.02.2009"}, {"02", "2012", "29", "29.02.2012"},
        {"02", "2100", "28", "28.02.2100"}, {"02", "2000", "29", "29.02.2000"},
        {"01", "2009", "31", "31.01.2009"}, {"07", "2009", "31", "31.07.2009"},
        {"08", "2009", "31", "31.08.2009"}, {"12", "2009", "31", "31.12.2009"},
        {"04", "2009", "30", "30.04.2009"}, {"06", "2009", "30", "30.06.2009"},
        {"09", "2009", "30", "30.09.2009"}, {"11", "2009", "30", "30.11.2009"},
        {"13", "2009", "", ".13.2009"},     {"2", "2012", "", ".2.2012"},
        {"", "2009", "", "..2009"},
    };
    for (const auto& c : cases) {
        // Labels each failure with the month and year of its row.
        SCOPED_TRACE(std::string(c.month) + "/" + c.year);
        const QString month = QString::fromLatin1(c.month);
        const QString year = QString::fromLatin1(c.year);
        // A month outside 01–12, or one without its leading zero, gives an empty day, so the end
        // date starts with a dot.
        EXPECT_EQ(lastDayOfMonth(month, year), QString::fromLatin1(c.lastDay));
        EXPECT_EQ(monthEndDate(month, year), QString::fromLatin1(c.endDate));
    }
    // firstDayDate writes day 01 in the same day.month.year form.
    EXPECT_EQ(firstDayDate(QStringLiteral("03"), QStringLiteral("2009")), QStringLiteral("01.03.2009"));
}

// The year matters only for February. There a non-numeric year throws, while March returns 31
// without using the year.
TEST(MonthDates, FebruaryOfAYearThatIsNotANumberIsAnError) {
    EXPECT_THROW(lastDayOfMonth(QStringLiteral("02"), QStringLiteral("20x9")), Error);
    EXPECT_EQ(lastDayOfMonth(QStringLiteral("03"), QStringLiteral("20x9")), QStringLiteral("31"));
}

// entityFilter appends the entity number and a closing quote to the prefix. Entity 0 yields an
// empty string, so no condition is added.
TEST(EntityFilter, EntityZeroMeansAllEntities) {
    const QString prefix = QStringLiteral(" and b.empresa = '");
    EXPECT_EQ(entityFilter(prefix, 0), QString());
    EXPECT_EQ(entityFilter(prefix, 3), QStringLiteral(" and b.empresa = '3'"));
    EXPECT_EQ(entityFilter(prefix, 10001), QStringLiteral(" and b.empresa = '10001'"));
}

// sqlQuote doubles each single quote and changes nothing else; an empty input gives an empty
// result.
TEST(SqlQuote, DoublesEverySingleQuote) {
    const struct {
        QString text;
        QString quoted;
    } cases[] = {
        {QStringLiteral("Receitas"), QStringLiteral("Receitas")},
        {QStringLiteral("D'Ávila"), QStringLiteral("D''Ávila")},
        {QStringLiteral("' or 1=1 --"), QStringLiteral("'' or 1=1 --")},
        {QStringLiteral("''"), QStringLiteral("''''")},
        {QString(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sqlQuote(c.text), c.quoted) << c.text.toStdString();
}
