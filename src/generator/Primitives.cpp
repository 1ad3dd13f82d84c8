/*
 * Turns doubles into the document's two-decimal text and builds the date texts and entity filters
 * that the figure queries embed. formatFigure splits the magnitude exactly into an integer
 * mantissa and a power of two, then rounds with the two private helpers in 64-bit integer
 * arithmetic, first to ten-thousandths and then to hundredths, so no floating-point step does any
 * rounding. monthEndDate builds on lastDayOfMonth. entityFilter returns empty for entity 0, so
 * callers can append it without a check.
 */
#include "generator/Primitives.h"

#include <QStringList>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "common/Error.h"

namespace lrf::generator {

namespace {

// numerator / 2^shift rounded to the nearest integer, ties to even (shift < 64).
std::uint64_t shiftRoundHalfEven(std::uint64_t numerator, int shift) {
    // A zero shift divides by one; returning here also keeps shift - 1 below from going negative.
    if (shift == 0)
        return numerator;
    const std::uint64_t quotient = numerator >> shift;
    // The low shift bits are the remainder and 2^(shift-1) is the half. For 6 with shift 2 (1.5),
    // quotient 1 is odd, so the result is 2; for 10 with shift 2 (2.5), quotient 2 is even, so the
    // result stays 2.
    const std::uint64_t remainder = numerator & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    return quotient + ((remainder > half || (remainder == half && (quotient & 1U) != 0)) ? 1U : 0U);
}

// numerator / 100 rounded to the nearest integer, ties to even.
std::uint64_t hundredthRoundHalfEven(std::uint64_t numerator) {
    // For 1350 the quotient is 13 and the remainder 50, a tie with an odd quotient, so the result
    // is 14; this is how 0.135 becomes "0.14".
    const std::uint64_t quotient = numerator / 100;
    const std::uint64_t remainder = numerator % 100;
    return quotient + ((remainder > 50 || (remainder == 50 && (quotient & 1U) != 0)) ? 1U : 0U);
}

}  // namespace

QString formatFigure(double figure) {
    // NaN and infinities are rejected before frexp, whose result would be meaningless for them.
    if (!std::isfinite(figure))
        throw Error(QStringLiteral("Valor inválido: %1").arg(figure));
    // signbit also catches -0.0; the sign is applied only when something nonzero remains after
    // rounding.
    const bool negative = std::signbit(figure);
    const double magnitude = std::fabs(figure);

    // magnitude == mantissa * 2^exponent exactly, with an integer mantissa below 2^53.
    int binaryExponent = 0;
    // frexp gives a fraction in [0.5, 1), so scaling by 2^53 yields a whole mantissa; zero gives
    // mantissa 0.
    const double fraction = std::frexp(magnitude, &binaryExponent);
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    const int exponent = binaryExponent - 53;

    // With a non-negative exponent the value has no binary fraction, so to_chars prints its exact
    // digits; 400 characters hold the longest finite double in fixed notation.
    if (exponent >= 0) {
        // A whole number of at least 2^53: no rounding, only its exact digits.
        std::array<char, 400> digits{};
        const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), magnitude,
                                          std::chars_format::fixed, 0);
        return (negative ? QStringLiteral("-") : QString()) +
               QString::fromLatin1(digits.data(), result.ptr - digits.data()) + QStringLiteral(".00");
    }

    // Ten-thousandths: mantissa * 10000 / 2^-exponent = mantissa * 625 / 2^(-exponent - 4);
    // mantissa * 625 stays below 2^63, so the arithmetic is exact in 64 bits.
    const int shift = -exponent - 4;
    std::uint64_t hundredths = 0;
    if (shift > 0) {
        // With shift 64 or more, mantissa * 625 / 2^shift is below one half and rounds to 0; the
        // check also avoids an undefined 64-bit shift. For 1234.5 the shift is 38, so the result
        // is 12345000 ten-thousandths and then 123450 hundredths.
        const std::uint64_t tenThousandths = shift < 64 ? shiftRoundHalfEven(mantissa * 625, shift) : 0;
        hundredths = hundredthRoundHalfEven(tenThousandths);
    } else {
        // Fewer than four binary places: the ten-thousandths are exact, and
        // mantissa * 10000 * 2^-shift / 100 == mantissa * 25 * 2^-shift / 4 fits in 64 bits.
        hundredths = shiftRoundHalfEven((mantissa * 25) << -shift, 2);
    }

    // 123450 hundredths give "1234" and "50", the second part padded to two digits, so 5
    // hundredths print as "0.05".
    QString text = QString::number(hundredths / 100) + QLatin1Char('.') +
                   QStringLiteral("%1").arg(hundredths % 100, 2, 10, QLatin1Char('0'));
    // A negative value that rounds to zero, such as -0.004, prints "0.00" without a sign.
    if (negative && hundredths != 0)
        text.prepend(QLatin1Char('-'));
    return text;
}

QString lastDayOfMonth(const QString& month, const QString& year) {
    static const QStringList longMonths{QStringLiteral("01"), QStringLiteral("03"), QStringLiteral("05"),
                                        QStringLiteral("07"), QStringLiteral("08"), QStringLiteral("10"),
                                        QStringLiteral("12")};
    static const QStringList shortMonths{QStringLiteral("04"), QStringLiteral("06"), QStringLiteral("09"),
                                         QStringLiteral("11")};
    // Only exact two-digit texts match, so "1" or "13" falls through.
    if (longMonths.contains(month))
        return QStringLiteral("31");
    if (shortMonths.contains(month))
        return QStringLiteral("30");
    // A month outside both lists that is not February returns empty without looking at the year.
    if (month != QLatin1String("02"))
        return QString();

    bool ok = false;
    // The year is trimmed, so a padded field such as " 2008" still parses.
    const int number = year.trimmed().toInt(&ok);
    if (!ok)
        throw Error(QStringLiteral("'%1' não é um valor inteiro válido").arg(year));
    // The Gregorian rule: 2000 and 2008 are leap years, 1900 is not.
    const bool leap = (number % 4 == 0 && number % 100 != 0) || number % 400 == 0;
    return leap ? QStringLiteral("29") : QStringLiteral("28");
}

QString monthEndDate(const QString& month, const QString& year) {
    return lastDayOfMonth(month, year) + QLatin1Char('.') + month + QLatin1Char('.') + year;
}

QString firstDayDate(const QString& month, const QString& year) {
    return QStringLiteral("01.") + month + QLatin1Char('.') + year;
}

QString entityFilter(const QString& prefix, int entityCode) {
    if (entityCode == 0)
        return QString();
    // The closing quote is added here, so the prefix must end with the opening quote.
    return prefix + QString::number(entityCode) + QLatin1Char('\'');
}

}  // namespace lrf::generator
