/*
 * Describes a test document as nested plain structs (cadastro, opcao, tipo, conta, periodicidade
 * and dados) and writes it with the program's own model classes. writeTestDocument binds a
 * SistemaElement root with fixed name, properties, value, version and schema attributes. It then
 * walks the specs depth first, adding one child element per spec and copying its fields, before
 * writeOutputDocument saves the document in the folder. Each add() returns a reference to the new
 * child, which is filled before its next sibling is added.
 */
#pragma once

#include <QList>
#include <QString>

#include "model/DocumentElements.h"
#include "model/DocumentFile.h"
#include "model/OutputDocument.h"

namespace lrf::test {

using namespace lrf::model;

// Documents for the viewer's tests, written by the program's own document writer so that the
// reader is tested on what the generator produces.
struct FigureSpec {
    // Written as the dados element's properties attribute and its value, as given.
    QString properties;
    QString value;
};
struct PeriodSpec {
    // The period number, written as the periodicidade's properties.
    int properties;
    QList<FigureSpec> dados;
};
struct ContaSpec {
    QString name;
    QString value;
    QString id;
    QList<PeriodSpec> periodicidades;
};
struct TipoSpec {
    QString name;
    QString value;
    QString id;
    QList<ContaSpec> contas;
};
struct OpcaoSpec {
    QString name;
    QString id;
    QList<TipoSpec> tipos;
};
struct CadastroSpec {
    QString name;
    QList<OpcaoSpec> opcoes;
};

// Writes "lrfcapturacontas.xml" into folder and returns its path.
inline QString writeTestDocument(const QString& folder, const QList<CadastroSpec>& cadastros) {
    OutputDocument document;
    // The root's attributes are the same for every test document; only the cadastros differ.
    auto& root = document.bindRoot<SistemaElement>();
    root.setName(QStringLiteral("LRF"));
    root.setProperties(QStringLiteral("lrfcapturacontas"));
    root.setValue(QStringLiteral("2"));
    root.setVersion(QStringLiteral("4.3"));
    root.setXmlns(QStringLiteral("http://www.tce.rv.gov.br/lrfcapturaSchema"));
    root.setSchemaLocation(QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"),
                           QStringLiteral("http://www.tce.rv.gov.br/lrfcapturaSchema"));
    for (const CadastroSpec& c : cadastros) {
        auto& cadastro = root.add();
        cadastro.setName(c.name);
        for (const OpcaoSpec& o : c.opcoes) {
            auto& opcao = cadastro.add();
            opcao.setName(o.name);
            opcao.setId(o.id);
            for (const TipoSpec& t : o.tipos) {
                auto& tipo = opcao.add();
                tipo.setName(t.name);
                tipo.setValue(t.value);
                tipo.setId(t.id);
                for (const ContaSpec& k : t.contas) {
                    auto& conta = tipo.add();
                    conta.setName(k.name);
                    conta.setValue(k.value);
                    conta.setId(k.id);
                    for (const PeriodSpec& p : k.periodicidades) {
                        auto& periodicidade = conta.add();
                        periodicidade.setProperties(p.properties);
                        for (const FigureSpec& f : p.dados) {
                            auto& dados = periodicidade.add();
                            dados.setProperties(f.properties);
                            dados.setValue(f.value);
                        }
                    }
                }
            }
        }
    }
    // The path returned is the one writeOutputDocument gives back for the file it wrote.
    return writeOutputDocument(document, folder);
}

}  // namespace lrf::test
