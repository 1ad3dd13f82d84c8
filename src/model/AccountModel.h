#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace lrf::model {

// The court's account model ("ID_KARVO2009.XML"): the skeleton the document must hold, read
// once per run into plain records in file order.
struct ModelConta {
    QString name;
    QString value;
    QString id;  // empty when the model holds a null
    // `properties` of the first periodicidade record, as written; none when the conta has no
    // periodicidade records (its periodicidades then carry 0).
    std::optional<QString> periodicidade;
};

struct ModelTipo {
    QString name;
    QString value;
    QString id;
    QList<ModelConta> contas;
};

struct ModelOpcao {
    QString name;
    QString id;
    QList<ModelTipo> tipos;
};

struct ModelCadastro {
    QString name;
    QList<ModelOpcao> opcoes;
};

struct AccountModel {
    QString name;
    QString properties;
    QString value;
    QString version;
    QString xsi;
    QList<ModelCadastro> cadastros;
};

// The layout version this program writes.
inline const QString kLayoutVersion = QStringLiteral("4.3");

// Reads the model file. Field names match without regard to case. Throws lrf::Error naming the
// file when it is missing, is not a data packet or lacks a field of its levels.
AccountModel readAccountModel(const QString& path);
// The same from the packet's bytes; sourceName names it in errors.
AccountModel parseAccountModel(const QByteArray& bytes, const QString& sourceName);

}  // namespace lrf::model
