#pragma once

#include <QString>

#include "model/OutputElement.h"

namespace lrf::model {

// The typed elements of the fiscal-responsibility capture document. Each collection class
// creates its children as the next class down: sistema > cadastro > opcao > tipo > conta >
// periodicidade > dados. Getters return an attribute's text (empty when never set); setters
// create the attribute or replace its value.

class DadosElement : public OutputElement {
public:
    static constexpr const char* kTag = "dados";
    explicit DadosElement(OutputDocument* document) : OutputElement(document, QString::fromLatin1(kTag)) {}

    QString properties() const { return attribute(QStringLiteral("properties")); }
    QString value() const { return attribute(QStringLiteral("value")); }
    void setProperties(const QString& text) { setAttribute(QStringLiteral("properties"), text); }
    void setValue(const QString& text) { setAttribute(QStringLiteral("value"), text); }
};

class PeriodicidadeElement : public OutputCollection<DadosElement> {
public:
    static constexpr const char* kTag = "periodicidade";
    explicit PeriodicidadeElement(OutputDocument* document)
        : OutputCollection(document, QString::fromLatin1(kTag)) {}

    // Throws lrf::Error when the attribute does not hold an integer.
    int properties() const;
    void setProperties(int number) { setAttribute(QStringLiteral("properties"), QString::number(number)); }
};

class ContaElement : public OutputCollection<PeriodicidadeElement> {
public:
    static constexpr const char* kTag = "conta";
    explicit ContaElement(OutputDocument* document) : OutputCollection(document, QString::fromLatin1(kTag)) {}

    QString name() const { return attribute(QStringLiteral("name")); }
    QString value() const { return attribute(QStringLiteral("value")); }
    QString id() const { return attribute(QStringLiteral("id")); }
    void setName(const QString& text) { setAttribute(QStringLiteral("name"), text); }
    void setValue(const QString& text) { setAttribute(QStringLiteral("value"), text); }
    void setId(const QString& text) { setAttribute(QStringLiteral("id"), text); }
};

class TipoElement : public OutputCollection<ContaElement> {
public:
    static constexpr const char* kTag = "tipo";
    explicit TipoElement(OutputDocument* document) : OutputCollection(document, QString::fromLatin1(kTag)) {}

    QString name() const { return attribute(QStringLiteral("name")); }
    QString value() const { return attribute(QStringLiteral("value")); }
    QString id() const { return attribute(QStringLiteral("id")); }
    void setName(const QString& text) { setAttribute(QStringLiteral("name"), text); }
    void setValue(const QString& text) { setAttribute(QStringLiteral("value"), text); }
    void setId(const QString& text) { setAttribute(QStringLiteral("id"), text); }
};

class OpcaoElement : public OutputCollection<TipoElement> {
public:
    static constexpr const char* kTag = "opcao";
    explicit OpcaoElement(OutputDocument* document) : OutputCollection(document, QString::fromLatin1(kTag)) {}

    QString name() const { return attribute(QStringLiteral("name")); }
    QString id() const { return attribute(QStringLiteral("id")); }
    void setName(const QString& text) { setAttribute(QStringLiteral("name"), text); }
    void setId(const QString& text) { setAttribute(QStringLiteral("id"), text); }
};

class CadastroElement : public OutputCollection<OpcaoElement> {
public:
    static constexpr const char* kTag = "cadastro";
    explicit CadastroElement(OutputDocument* document)
        : OutputCollection(document, QString::fromLatin1(kTag)) {}

    QString name() const { return attribute(QStringLiteral("name")); }
    void setName(const QString& text) { setAttribute(QStringLiteral("name"), text); }
};

// The root, bound with OutputDocument::bindRoot<SistemaElement>(). The generator sets name,
// properties, value, version and xmlns in this order and then the schema location, whose
// prefix declaration comes with it; `xmlns:xsi` is also open as a plain attribute.
class SistemaElement : public OutputCollection<CadastroElement> {
public:
    static constexpr const char* kTag = "sistema";
    explicit SistemaElement(OutputDocument* document)
        : OutputCollection(document, QString::fromLatin1(kTag)) {}

    QString name() const { return attribute(QStringLiteral("name")); }
    QString properties() const { return attribute(QStringLiteral("properties")); }
    QString value() const { return attribute(QStringLiteral("value")); }
    QString version() const { return attribute(QStringLiteral("version")); }
    QString xmlns() const { return attribute(QStringLiteral("xmlns")); }
    QString xmlnsXsi() const { return attribute(QStringLiteral("xmlns:xsi")); }
    void setName(const QString& text) { setAttribute(QStringLiteral("name"), text); }
    void setProperties(const QString& text) { setAttribute(QStringLiteral("properties"), text); }
    void setValue(const QString& text) { setAttribute(QStringLiteral("value"), text); }
    void setVersion(const QString& text) { setAttribute(QStringLiteral("version"), text); }
    void setXmlns(const QString& text) { setAttribute(QStringLiteral("xmlns"), text); }
    void setXmlnsXsi(const QString& text) { setAttribute(QStringLiteral("xmlns:xsi"), text); }

    QString schemaLocation() const { return attribute(QStringLiteral("xsi:schemaLocation")); }
    // Sets xsi:schemaLocation, in the schema-instance namespace xsiNamespace, to the court's
    // namespace, a blank, a tab and the schema file the court's import reads.
    void setSchemaLocation(const QString& xsiNamespace, const QString& courtNamespace);
};

}  // namespace lrf::model
