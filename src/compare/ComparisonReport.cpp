/*
 * Renders a Comparison either as text for a person or as tab-separated lines for scripts. The text
 * form groups consecutive differences under a heading built from their path down to the conta.
 * Below each heading it prints the detail, with figures formatted by the Brazilian locale. It ends
 * with a summary that counts the changed figures and, for each side and element kind, the elements
 * only one document has. Small helpers turn path steps into words: naming attributes, the turn of
 * repeated siblings, and decimals kept as written.
 */
#include "compare/ComparisonReport.h"

#include <QDir>
#include <QMap>

#include "common/BrazilianLocale.h"

namespace lrf::compare {

namespace {

struct ElementWords {
    const char* element;
    const char* singular;
    const char* plural;
};

// The element kinds as the accountant names them, in document order.
constexpr ElementWords kElementWords[] = {
    {"cadastro", "cadastro", "cadastros"},
    {"opcao", "opção", "opções"},
    {"tipo", "tipo", "tipos"},
    {"conta", "conta", "contas"},
    {"periodicidade", "periodicidade", "periodicidades"},
    {"dados", "dados", "dados"},
};

// Known kinds pick the singular only for exactly 1, e.g. 1 gives "1 opção" and 2 gives "2 opções";
// an unknown kind falls back to its raw name with no plural, e.g. countOf(2, "x") gives "2 x".
QString countOf(int count, const QString& element) {
    for (const ElementWords& words : kElementWords)
        if (element == QLatin1StringView(words.element))
            return QStringLiteral("%1 %2").arg(count).arg(
                QString::fromUtf8(count == 1 ? words.singular : words.plural));
    return QStringLiteral("%1 %2").arg(count).arg(element);
}

// Keeps as many decimals as the figure was written with: for "1234.50" the point is at 4 and the
// size is 7, so 7 - 4 - 1 = 2 decimals. Text that is not a number is returned unchanged.
QString brazilian(const QString& figure) {
    bool ok = false;
    const double value = figure.toDouble(&ok);
    if (!ok)
        return figure;
    const qsizetype point = figure.indexOf(QLatin1Char('.'));
    return brazilianLocale().toString(value, 'f', point < 0 ? 0 : int(figure.size() - point - 1));
}

// A name the element's siblings repeat gets its turn: "periodicidade 1 (2ª)".
QString withRepeat(const QString& text, const PathStep& step) {
    // repeat counts the earlier siblings, so the second of two (repeat 1) gets " (2ª)" and the
    // first gets nothing.
    return step.repeat == 0 ? text : text + QStringLiteral(" (%1ª)").arg(step.repeat + 1);
}

// "name [valor V, id I]" with the parts the element has.
QString stepText(const PathStep& step) {
    QStringList details;
    if (!step.value.isEmpty())
        details.append(QStringLiteral("valor ") + step.value.trimmed());
    if (!step.id.isEmpty())
        details.append(QStringLiteral("id ") + step.id);
    // An element without a name attribute is shown by its kind.
    QString text = step.name.isEmpty() ? step.element : step.name;
    if (!details.isEmpty())
        text += QStringLiteral(" [") + details.join(QStringLiteral(", ")) + QLatin1Char(']');
    return withRepeat(text, step);
}

// The steps down to the conta (or to the element that differs, when it lies above a conta).
qsizetype headingLength(const Difference& difference) {
    // For a path cadastro, opcao, tipo, conta, dados the conta sits at index 3, so the heading
    // covers 4 steps; a path with no conta is all heading.
    for (qsizetype i = 0; i < difference.path.size(); ++i)
        if (difference.path[i].element == QStringLiteral("conta"))
            return i + 1;
    return difference.path.size();
}

QString side(Presence presence) {
    return presence == Presence::OnlyInA ? QStringLiteral("só em A") : QStringLiteral("só em B");
}

// What differs below the heading: the periodicidade and dados, with the figures.
QString detailText(const Difference& difference, qsizetype heading) {
    QStringList parts;
    for (qsizetype i = heading; i < difference.path.size(); ++i) {
        const PathStep& step = difference.path[i];
        // periodicidade and dados are named by their properties attribute, so they bypass
        // stepText, which would show only the kind.
        if (step.element == QStringLiteral("periodicidade"))
            parts.append(withRepeat(QStringLiteral("periodicidade ") + step.properties, step));
        else if (step.element == QStringLiteral("dados"))
            parts.append(withRepeat(step.properties, step));
        else
            parts.append(stepText(step));
    }
    QString text = parts.join(QStringLiteral(", "));
    if (!text.isEmpty())
        text += QStringLiteral(": ");
    if (difference.presence == Presence::Both)
        return text + QStringLiteral("A %1  B %2  diferença %3")
                          .arg(brazilian(difference.valueA), brazilian(difference.valueB),
                               brazilian(difference.difference()));
    // A one-sided difference sets at most one of valueA and valueB, so concatenating them gives
    // the figure that exists, or empty when the element is not a dados.
    const QString figure = difference.valueA + difference.valueB;
    return text + side(difference.presence) +
           (figure.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(brazilian(figure)));
}

QString headerText(const QString& letter, const DocumentHeader& header) {
    return QStringLiteral(
               "%1: %2\n   entidade %3, bimestre %4, exercício não consta no documento, layout %5\n")
        .arg(letter, QDir::toNativeSeparators(header.file),
             header.entity.isEmpty() ? QStringLiteral("não consta no documento") : header.entity,
             header.bimester, header.layout);
}

// A tab or newline inside a value would split a column or a row, so each becomes a space.
QString tsvField(QString text) {
    return text.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

}  // namespace

void writeComparisonText(const Comparison& comparison, QTextStream& out) {
    out << headerText(QStringLiteral("A"), comparison.a) << headerText(QStringLiteral("B"), comparison.b);
    if (comparison.sameFigures()) {
        out << "Os documentos têm as mesmas figuras.\n";
        return;
    }
    // Lets consecutive differences under the same conta share one heading line; it is cleared
    // after a one-line entry so the next detail prints its heading again.
    QString previousHeading;
    int changed = 0;
    QMap<std::pair<int, QString>, int> onlyCounts;  // (side, element) → count
    for (const Difference& difference : comparison.differences) {
        const qsizetype length = headingLength(difference);
        QStringList steps;
        for (qsizetype i = 0; i < length; ++i)
            steps.append(stepText(difference.path[i]));
        const QString heading = steps.join(QStringLiteral(" / "));
        // The whole path fits in the heading and one side lacks the element (at or above the
        // conta), so the entry is a single line with no detail.
        if (length == difference.path.size() && difference.presence != Presence::Both) {
            out << heading << ": " << side(difference.presence) << '\n';
            previousHeading.clear();
        } else {
            if (heading != previousHeading)
                out << heading << '\n';
            previousHeading = heading;
            out << "   " << detailText(difference, length) << '\n';
        }
        if (difference.presence == Presence::Both)
            ++changed;
        else
            ++onlyCounts[{int(difference.presence), difference.path.last().element}];
    }
    QStringList summary;
    if (changed > 0)
        summary.append(QStringLiteral("%1 %2").arg(changed).arg(
            changed == 1 ? QStringLiteral("figura diferente") : QStringLiteral("figuras diferentes")));
    // A-only counts come before B-only counts, each in kElementWords order; kinds missing from
    // that table are counted but never printed.
    for (const Presence presence : {Presence::OnlyInA, Presence::OnlyInB})
        for (const ElementWords& words : kElementWords) {
            const int count = onlyCounts.value({int(presence), QString::fromLatin1(words.element)});
            if (count > 0)
                summary.append(countOf(count, QString::fromLatin1(words.element)) + QLatin1Char(' ') +
                               side(presence));
        }
    out << summary.join(QStringLiteral("; ")) << ".\n";
}

void writeComparisonTsv(const Comparison& comparison, QTextStream& out) {
    // These 18 names match the order of the fields list below, so a column must be added to both.
    out << "situacao\tcadastro\topcao\topcao_id\ttipo\ttipo_valor\ttipo_id\tconta\tconta_valor\tconta_id\t"
           "periodicidade\tdados\tvalor_a\tvalor_b\tdiferenca\ttipo_ocorrencia\tconta_ocorrencia\t"
           "periodicidade_ocorrencia\n";
    for (const Difference& difference : comparison.differences) {
        // Reads one member, through a pointer to member, from the first step of that kind on the
        // path; a level the path does not reach leaves the column empty.
        const auto field = [&difference](const char* element, QString PathStep::*member) {
            const PathStep* step = difference.step(QString::fromLatin1(element));
            return step ? tsvField(step->*member) : QString();
        };
        // Siblings of the same name and value (two periodicidades of one period in a conta) are
        // told apart by their turn: 1 for the first.
        const auto occurrence = [&difference](const char* element) {
            const PathStep* step = difference.step(QString::fromLatin1(element));
            return step ? QString::number(step->repeat + 1) : QString();
        };
        // Unlike the text report, the figures stay exactly as the documents write them.
        const QStringList fields = {
            difference.presence == Presence::Both      ? QStringLiteral("diferente")
            : difference.presence == Presence::OnlyInA ? QStringLiteral("so_em_a")
                                                       : QStringLiteral("so_em_b"),
            field("cadastro", &PathStep::name),
            field("opcao", &PathStep::name),
            field("opcao", &PathStep::id),
            field("tipo", &PathStep::name),
            field("tipo", &PathStep::value),
            field("tipo", &PathStep::id),
            field("conta", &PathStep::name),
            field("conta", &PathStep::value),
            field("conta", &PathStep::id),
            field("periodicidade", &PathStep::properties),
            field("dados", &PathStep::properties),
            difference.valueA,
            difference.valueB,
            difference.difference(),
            occurrence("tipo"),
            occurrence("conta"),
            occurrence("periodicidade"),
        };
        out << fields.join(QLatin1Char('\t')) << '\n';
    }
}

}  // namespace lrf::compare
