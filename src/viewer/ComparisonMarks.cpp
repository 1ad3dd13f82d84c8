#include "viewer/ComparisonMarks.h"

#include <QDir>

#include "common/BrazilianLocale.h"
#include "viewer/ColumnText.h"

namespace lrf::viewer {

namespace {

using compare::Difference;
using compare::PathStep;
using compare::Presence;

QString brazilian(const QString& figure) {
    bool ok = false;
    const double value = figure.toDouble(&ok);
    return ok ? brazilianLocale().toString(value, 'f', 2) : figure;
}

// Whether the difference lies in the tipo at the position (record numbers from 1), in A.
bool inTipo(const Difference& difference, const TipoPosition& position) {
    const PathStep* cadastro = difference.step(QStringLiteral("cadastro"));
    const PathStep* opcao = difference.step(QStringLiteral("opcao"));
    const PathStep* tipo = difference.step(QStringLiteral("tipo"));
    return cadastro && opcao && tipo && cadastro->indexA == position.cadastro - 1 &&
           opcao->indexA == position.opcao - 1 && tipo->indexA == position.tipo - 1;
}

// The column of the table that shows the last step of the difference: a figure in its column
// (a repeated one in "Outros", where the table lists it), a periodicidade in its number's
// column, a conta in its name.
QString columnOf(const Difference& difference, const DisplayTable& table) {
    const PathStep& last = difference.path.last();
    const PathStep* period = difference.step(QStringLiteral("periodicidade"));
    const int k = period ? period->indexA + 1 : 0;
    if (last.element == QStringLiteral("dados")) {
        const QString column = dadosColumn(last.properties, k);
        if (last.repeat == 0 && table.rows.fieldIndex(column) >= 0)
            return column;
        return kOtherValuesColumn;
    }
    if (last.element == QStringLiteral("periodicidade"))
        return periodicidadeColumn(k);
    return kNameColumn;
}

// What only B has inside a conta that A shows has no cell of its own in A's table: it is told on
// the conta's name.
QString onlyInOtherText(const Difference& difference) {
    const PathStep& last = difference.path.last();
    if (last.element == QStringLiteral("periodicidade"))
        return QStringLiteral("O outro documento tem também a periodicidade %1").arg(last.properties);
    const PathStep* period = difference.step(QStringLiteral("periodicidade"));
    return QStringLiteral("O outro documento tem também %1: %2 (periodicidade %3)")
        .arg(figureHeading(last.properties), brazilian(difference.valueB),
             period ? period->properties : QString());
}

QString markText(const Difference& difference) {
    if (difference.presence == Presence::Both)
        return QStringLiteral("No outro documento: %1 (diferença %2)")
            .arg(brazilian(difference.valueB), brazilian(difference.difference()));
    if (difference.presence == Presence::OnlyInB)
        return onlyInOtherText(difference);
    const QString& element = difference.path.last().element;
    return element == QStringLiteral("dados") ? QStringLiteral("Figura que o outro documento não tem")
           : element == QStringLiteral("periodicidade")
               ? QStringLiteral("Periodicidade que o outro documento não tem")
               : QStringLiteral("Conta que o outro documento não tem");
}

}  // namespace

CellMarks ComparisonMarks::marksFor(const TipoPosition& position, const DisplayTable& table) const {
    CellMarks marks;
    if (!active_)
        return marks;
    for (const Difference& difference : comparison_.differences) {
        const PathStep* conta = difference.step(QStringLiteral("conta"));
        if (!conta || conta->indexA < 0 || !inTipo(difference, position))
            continue;  // a conta only in B has no row here: the summary counts it
        const MarkedCell cell{conta->indexA, difference.presence == Presence::OnlyInB
                                                 ? kNameColumn
                                                 : columnOf(difference, table)};
        const QString text = markText(difference);
        marks[cell] = marks.contains(cell) ? marks[cell] + QLatin1Char('\n') + text : text;
    }
    return marks;
}

QString ComparisonMarks::summary(std::optional<qsizetype> markedInShownTipo) const {
    if (!active_)
        return {};
    int changed = 0;
    int onlyHere = 0;
    int onlyThere = 0;
    for (const Difference& difference : comparison_.differences)
        ++(difference.presence == Presence::Both      ? changed
           : difference.presence == Presence::OnlyInA ? onlyHere
                                                      : onlyThere);
    QString text = QStringLiteral("Comparado com %1: ").arg(QDir::toNativeSeparators(comparison_.b.file));
    if (comparison_.sameFigures())
        return text + QStringLiteral("as mesmas figuras.");
    text += changed == 1 ? QStringLiteral("1 figura diferente")
                         : QStringLiteral("%1 figuras diferentes").arg(changed);
    if (markedInShownTipo)
        text += QStringLiteral(" (%1 células marcadas neste tipo)").arg(*markedInShownTipo);
    if (onlyHere > 0)
        text += QStringLiteral("; %1 só neste documento").arg(onlyHere);
    if (onlyThere > 0)
        text += QStringLiteral("; %1 só no outro").arg(onlyThere);
    return text + QLatin1Char('.');
}

}  // namespace lrf::viewer
