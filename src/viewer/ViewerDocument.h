#pragma once

#include <QList>
#include <QString>

namespace lrf::viewer {

// A generated fiscal-responsibility document as the viewer holds it: one level per element
// kind, each field the element attribute of the same name, children in document order.

struct Dados {
    QString properties;  // the figure's name ("valor_orcado")
    QString value;       // the figure as written ("1234.50")
};

struct Periodicidade {
    QString properties;  // the period number as written
    QList<Dados> dados;
};

struct Conta {
    QString name;
    QString value;
    QString id;
    QList<Periodicidade> periodicidades;
};

struct Tipo {
    QString name;
    QString value;
    QString id;
    QList<Conta> contas;
};

struct Opcao {
    QString name;
    QString id;
    QList<Tipo> tipos;
};

struct Cadastro {
    QString name;
    QList<Opcao> opcoes;
};

struct Sistema {
    QString name;
    QString properties;
    QString value;  // the bimester
    QString version;
    QString xsi;  // the XML Schema instance namespace the root declares
    QList<Cadastro> cadastros;
};

// Reads a document in the form the generator writes it (ISO-8859-1 as declared, character
// references for anything outside it). Elements of another kind than a level expects are
// skipped. Throws lrf::Error naming the file when it cannot be read, is not well formed or its
// root is not `sistema`.
Sistema readViewerDocument(const QString& path);
// The same from the file's bytes; fileName names the document in errors.
Sistema parseViewerDocument(const QByteArray& bytes, const QString& fileName);

}  // namespace lrf::viewer
