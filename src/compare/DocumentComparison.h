#pragma once

#include <QList>
#include <QString>

#include "compare/DocumentTree.h"

namespace lrf::compare {

// What a document says of itself, and where it lies. The document carries its bimester and its
// layout; the entity is known from a batch's folder ("entidade-N/bimestre-B"), and the exercise
// year is not written in it at all.
struct DocumentHeader {
    QString file;
    QString entity;  // empty when the path does not say
    QString bimester;
    QString layout;
};

enum class Presence { Both, OnlyInA, OnlyInB };

// One element on the way from the root down to a difference, with the attributes that name it.
struct PathStep {
    QString element;     // "cadastro", "opcao", "tipo", "conta", "periodicidade", "dados" …
    QString name;        // cadastro, opcao, tipo, conta
    QString value;       // tipo and conta: the court group or code
    QString id;          // opcao, tipo, conta
    QString properties;  // periodicidade: the period; dados: the figure's name
    int indexA = -1;     // place among the parent's children of the same element name in A (-1: none)
    int indexB = -1;     // the same in B
    int repeat = 0;      // how many siblings before it have the same kind and naming attributes
};

// A figure whose value differs (Both), or an element that one document has and the other not.
struct Difference {
    Presence presence = Presence::Both;
    QList<PathStep> path;  // from the root's child down to the element that differs
    QString valueA;        // the figure as written in A and in B (dados only; empty where absent)
    QString valueB;

    // B minus A with the decimals of the more precise one; empty unless both are numbers.
    QString difference() const;
    // The step of an element kind on the path; null when the path does not reach that level.
    const PathStep* step(const QString& element) const;
};

struct Comparison {
    DocumentHeader a;
    DocumentHeader b;
    QList<Difference> differences;

    bool sameFigures() const { return differences.isEmpty(); }
};

// The document of a path: the file itself, or "lrfcapturacontas.xml" inside a folder.
QString documentOf(const QString& fileOrFolder);

// Whether two figures are the same: equal numbers when both are numbers ("10.5" and "10.50"),
// otherwise the same text.
bool sameFigure(const QString& a, const QString& b);

// Every difference between the two element trees below their roots. Elements are matched by
// kind and the attributes that name them (a dados by its figure's name), the n-th of a name with
// the n-th of the same name, so the order in which a document lists its elements does not count.
// In A's document order; what only B has comes after A's children of the same parent.
QList<Difference> compareTrees(const Element& a, const Element& b);

// Reads both documents (files or folders) and compares them. Throws lrf::Error when either
// cannot be read or is not a generated document (root "sistema").
Comparison compareDocuments(const QString& a, const QString& b);

}  // namespace lrf::compare
