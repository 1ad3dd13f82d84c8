/*
 * Parses list options such as "all" or "0,2-3" into a NumberList sorted in ascending order without
 * duplicates. parseNumberList splits the text on commas and hands each number or range end to
 * ListReader. ListReader checks the digits and the low-to-high range, and turns every failure into
 * a NumberListError naming the option.
 */
#include "cli/NumberList.h"

#include <QStringList>
#include <algorithm>

namespace lrf::cli {

namespace {

// Wider than any installation's list of entities; a typing slip must not ask for millions.
constexpr int kLongestRange = 10000;

class ListReader {
public:
    ListReader(QString option, int low, int high) : option_(std::move(option)), low_(low), high_(high) {}

    int number(const QString& text, const QString& item) const {
        const QString digits = text.trimmed();
        // Digits are required on top of toInt, which would accept a sign: "+3" is refused here.
        const bool onlyDigits = !digits.isEmpty() && std::all_of(digits.begin(), digits.end(),
                                                                 [](QChar c) { return c.isDigit(); });
        bool ok = false;
        const int value = digits.toInt(&ok);
        // ok is false when the digits overflow int, so "99999999999" gets the not-a-number message
        // too.
        if (!ok || !onlyDigits)
            fail(QStringLiteral("\"%1\" não é um número nem um intervalo como 1-3").arg(item));
        if (value < low_ || value > high_)
            fail(QStringLiteral("%1 está fora de %2 a %3").arg(value).arg(low_).arg(high_));
        return value;
    }

    [[noreturn]] void fail(const QString& reason) const {
        throw NumberListError(
            QStringLiteral("%1: %2. Use all, números ou intervalos separados por vírgula (0,2-3).")
                .arg(option_, reason));
    }

private:
    QString option_;
    int low_;
    int high_;
};

}  // namespace

NumberList parseNumberList(const QString& text, const QString& option, int low, int high) {
    const ListReader reader(option, low, high);
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        reader.fail(QStringLiteral("a lista está vazia"));
    if (trimmed == QStringLiteral("all"))
        return {true, {}};
    NumberList list;
    for (const QString& item : trimmed.split(QLatin1Char(','))) {
        if (item.trimmed().isEmpty())
            reader.fail(QStringLiteral("há um item vazio entre vírgulas"));
        if (item.trimmed() == QStringLiteral("all"))
            reader.fail(QStringLiteral("all vale sozinho, sem outros itens"));
        // The search starts at index 1, so a leading "-" is not taken as a range separator: "-3"
        // is read as one number and refused for its sign.
        const qsizetype dash = item.indexOf(QLatin1Char('-'), 1);
        if (dash < 0) {
            list.numbers.append(reader.number(item, item.trimmed()));
            continue;
        }
        const int first = reader.number(item.left(dash), item.trimmed());
        const int last = reader.number(item.mid(dash + 1), item.trimmed());
        if (first > last)
            reader.fail(QStringLiteral("o intervalo %1 vai do maior para o menor").arg(item.trimmed()));
        // 0-9999 (10000 numbers) is accepted; 0-10000 is refused.
        if (last - first >= kLongestRange)
            reader.fail(QStringLiteral("o intervalo %1 tem mais de %2 números")
                            .arg(item.trimmed())
                            .arg(kLongestRange));
        for (int value = first; value <= last; ++value)
            list.numbers.append(value);
    }
    std::sort(list.numbers.begin(), list.numbers.end());
    // "3,1-3" gives 3, 1, 2, 3, which sorting and dropping duplicates turn into 1, 2, 3.
    list.numbers.erase(std::unique(list.numbers.begin(), list.numbers.end()), list.numbers.end());
    return list;
}

}  // namespace lrf::cli
