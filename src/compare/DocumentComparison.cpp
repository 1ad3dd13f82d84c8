/*
 * Compares two parsed document trees and collects each figure that differs and each element
 * present in only one of them. compareDocuments resolves folders to their document file, parses
 * both files, checks that each root is sistema and reads its header, then passes the roots to
 * TreeWalk. TreeWalk pairs the children of already matched parents by identity, taking the n-th
 * occurrence of a key in A with the n-th in B. Matched pairs recurse and compare dados values
 * numerically; unmatched children become one-sided differences.
 */
#include "compare/DocumentComparison.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <optional>

#include "common/Error.h"
#include "model/DocumentFile.h"

namespace lrf::compare {

namespace {

const QString kFigureElement = QStringLiteral("dados");
const QString kFigureAttribute = QStringLiteral("value");

// Surrounding spaces are ignored; empty or non-numeric text gives no value.
std::optional<double> number(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

int decimals(const QString& text) {
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    return point < 0 ? 0 : int(text.trimmed().size() - point - 1);
}

// What names an element among its siblings: its kind and every attribute but a figure's value,
// in attribute-name order (the order attributes are written in does not count).
QString identity(const Element& element) {
    // Sorting a copy makes the written order irrelevant. Skipping a dados value lets two dados
    // with the same name but different figures still match, so their values get compared instead
    // of both being reported as missing.
    QList<std::pair<QString, QString>> attributes = element.attributes;
    std::sort(attributes.begin(), attributes.end());
    QString key = element.name;
    for (const auto& [name, value] : attributes) {
        if (element.name == kFigureElement && name == kFigureAttribute)
            continue;
        key += QChar(0x1f) + name + QLatin1Char('=') + value;
    }
    return key;
}

PathStep stepOf(const Element& element, int indexA, int indexB, int repeat) {
    return {element.name,
            element.attribute(QStringLiteral("name")),
            element.name == kFigureElement ? QString() : element.attribute(QStringLiteral("value")),
            element.attribute(QStringLiteral("id")),
            element.attribute(QStringLiteral("properties")),
            indexA,
            indexB,
            repeat};
}

// Each child's place among its siblings of the same element name.
QList<int> placesByName(const QList<Element>& children) {
    // For example, children tipo, conta, tipo get places 0, 0, 1.
    QHash<QString, int> counts;
    QList<int> places;
    places.reserve(children.size());
    for (const Element& child : children)
        places.append(counts[child.name]++);
    return places;
}

class TreeWalk {
public:
    QList<Difference> differences;

    void children(const Element& a, const Element& b, const QList<PathStep>& path) {
        const QList<int> placesA = placesByName(a.children);
        const QList<int> placesB = placesByName(b.children);
        // Maps each identity to B's child indices in document order; repeatsB holds each B child's
        // turn within its identity, used only if it ends up unmatched.
        QHash<QString, QList<int>> inB;
        QList<int> repeatsB;
        for (int i = 0; i < b.children.size(); ++i) {
            QList<int>& same = inB[identity(b.children[i])];
            repeatsB.append(int(same.size()));
            same.append(i);
        }
        QHash<QString, int> seen;
        QList<bool> matched(b.children.size(), false);
        for (int i = 0; i < a.children.size(); ++i) {
            const Element& child = a.children[i];
            const QString key = identity(child);
            // This child's turn among A's children of the same identity: the third such child in A
            // pairs with the third in B, and when B has fewer it is reported as only in A.
            const int occurrence = seen[key]++;
            const QList<int>& candidates = inB[key];
            if (occurrence >= candidates.size()) {
                onlyIn(Presence::OnlyInA, child, path, stepOf(child, placesA[i], -1, occurrence));
                continue;
            }
            const int j = candidates[occurrence];
            matched[j] = true;
            QList<PathStep> here = path;
            here.append(stepOf(child, placesA[i], placesB[j], occurrence));
            element(child, b.children[j], here);
        }
        // B children that no A child claimed are reported after all of A's, which keeps A's
        // document order first.
        for (int j = 0; j < b.children.size(); ++j)
            if (!matched[j])
                onlyIn(Presence::OnlyInB, b.children[j], path,
                       stepOf(b.children[j], -1, placesB[j], repeatsB[j]));
    }

private:
    void element(const Element& a, const Element& b, const QList<PathStep>& path) {
        // Only dados carry a compared figure, but every matched element, dados included, still has
        // its children compared.
        if (a.name == kFigureElement) {
            const QString valueA = a.attribute(kFigureAttribute);
            const QString valueB = b.attribute(kFigureAttribute);
            if (!sameFigure(valueA, valueB))
                differences.append({Presence::Both, path, valueA, valueB});
        }
        children(a, b, path);
    }

    // The path is taken by value, so appending the step leaves the caller's path unchanged. The
    // subtree is not descended, so a missing conta is one difference, not one for each figure
    // below it.
    void onlyIn(Presence presence, const Element& element, QList<PathStep> path, const PathStep& step) {
        path.append(step);
        const QString figure =
            element.name == kFigureElement ? element.attribute(kFigureAttribute) : QString();
        differences.append({presence, std::move(path), presence == Presence::OnlyInA ? figure : QString(),
                            presence == Presence::OnlyInB ? figure : QString()});
    }
};

// Captures the digits of entidade-N only when the file lies directly inside
// entidade-N/bimestre-B/; on any other path captured(1) is empty.
const QRegularExpression kBatchFolder(QStringLiteral("(?:^|/)entidade-(\\d+)/bimestre-\\d+/[^/]*$"));

DocumentHeader headerOf(const Element& root, const QString& path) {
    if (root.name != QStringLiteral("sistema"))
        throw Error(QStringLiteral("Arquivo XML \"%1\" inválido: a raiz do documento não é \"sistema\"")
                        .arg(QDir::toNativeSeparators(path)));
    DocumentHeader header;
    header.file = path;
    header.entity = kBatchFolder.match(QDir::fromNativeSeparators(path)).captured(1);
    header.bimester = root.attribute(QStringLiteral("value"));
    header.layout = root.attribute(QStringLiteral("version"));
    return header;
}

}  // namespace

QString Difference::difference() const {
    const std::optional<double> a = number(valueA);
    const std::optional<double> b = number(valueB);
    if (presence != Presence::Both || !a || !b)
        return {};
    // For example, A "10.5" and B "12.25" give 1.75, with max(1, 2) = 2 decimals, so "1.75".
    return QString::number(*b - *a, 'f', std::max(decimals(valueA), decimals(valueB)));
}

const PathStep* Difference::step(const QString& element) const {
    for (const PathStep& candidate : path)
        if (candidate.element == element)
            return &candidate;
    return nullptr;
}

QString documentOf(const QString& fileOrFolder) {
    const QString absolute = QFileInfo(fileOrFolder).absoluteFilePath();
    return QFileInfo(absolute).isDir() ? model::documentFilePath(absolute) : absolute;
}

bool sameFigure(const QString& a, const QString& b) {
    const std::optional<double> numberA = number(a);
    const std::optional<double> numberB = number(b);
    if (numberA && numberB)
        return *numberA == *numberB;
    return a == b;
}

QList<Difference> compareTrees(const Element& a, const Element& b) {
    TreeWalk walk;
    walk.children(a, b, {});
    return walk.differences;
}

Comparison compareDocuments(const QString& a, const QString& b) {
    const QString pathA = documentOf(a);
    const QString pathB = documentOf(b);
    // Both files are parsed before either root is checked, so a read error in B is thrown even
    // when A's root is not sistema.
    const Element rootA = readDocumentTree(pathA);
    const Element rootB = readDocumentTree(pathB);
    Comparison comparison;
    comparison.a = headerOf(rootA, pathA);
    comparison.b = headerOf(rootB, pathB);
    comparison.differences = compareTrees(rootA, rootB);
    return comparison;
}

}  // namespace lrf::compare
