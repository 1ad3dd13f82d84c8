#pragma once

#include <QString>

#include "model/OutputElement.h"

namespace lrf::model {

// The typed elements of the fiscal-responsibility capture document. Each collection class
// creates its children as the next class down: sistema > cadastro > opcao > tipo > conta >
// periodicidade > dados. Getters return an attribute's text (empty when never set); setters
// create the attribute or replace its value.

class TXMLDadosType : public OutputElement {
public:
    static constexpr const char* kTag = "dados";
    explicit TXMLDadosType(OutputDocument* document) : OutputElement(document, QString::fromLatin1(kTag)) {}

    QString properties() const { return attribute(QStringLiteral("properties")); }
    QString value() const { return attribute(QStringLiteral("value")); }
    void setProperties(const QString& text) { setAttribute(QStringLiteral("properties"), text); }
    void setValue(const QString& text) { setAttribute(QStringLiteral("value"), text); }
};

class TXMLPeriodicidadeType : public OutputCollection<TXMLDadosType> {
public:
    static constexpr const char* kTag = "periodicidade";
    explicit TXMLPeriodicidadeType(OutputDocument* document)
        : OutputCollection(document, QString::fromLatin1(kTag)) {}

    // Throws lrf::Error when the attribute does not hold an integer.
    int properties() const;
    void setProperties(int number) { setAttribute(QStringLiteral("properties"), QString::number(number)); }
};

class TXMLContaType : public OutputCollection<TXMLPeriodicidadeType> {
public:
    static constexpr const char* kTag = "conta";
    explicit TXMLContaType(OutputDocument* document)
        : OutputCollection(document, QString::fromLatin1(kTag)) {}

    QString name() const { return attribute(QStringLiteral("name")); }
    QString value() const { return attribute(QStringLiteral("value")); }
    QString id() const { return attribute(QStringLiteral("id")); }
    void setName(const QString& text) { setAttribute(QStringLiteral("name"), text); }
    void setValue(const QString& text) { setAttribute(QStringLiteral("value"), text); }
    void setId(const QString& text) { setAttribute(QStringLiteral("id"), text); }
};

class TXMLTipoType : public OutputCollection<TXMLContaType> {
public:
    static constexpr const char* kTag = "tipo";
    explicit TXMLTipoType(OutputDocument* document) : OutputCollection(document, QString::fromLatin1(kTag)) {}

    QString name() const { return attribute(QStringLiteral("name")); }
    QString value() const { return attribute(QStringLiteral("value")); }
    QString id() const { return attribute(QStringLiteral("id")); }
    void setName(const QString& text) { setAttribute(QStringLiteral("name"), text); }
    void setValue(const QString& text) { setAttribute(QStringLiteral("value"), text); }
    void setId(const QString& text) { setAttribute(QStringLiteral("id"), text); }
};

class TXMLOpcaoType : public OutputCollection<TXMLTipoType> {
public:
    static constexpr const char* kTag = "opcao";
    explicit TXMLOpcaoType(OutputDocument* document)
        : OutputCollection(document, QString::fromLatin1(kTag)) {}

    QString name() const { return attribute(QStringLiteral("name")); }
    QString id() const { return attribute(QStringLiteral("id")); }
    void setName(const QString& text) { setAttribute(QStringLiteral("name"), text); }
    void setId(const QString& text) { setAttribute(QStringLiteral("id"), text); }
};

class TXMLCadastroType : public OutputCollection<TXMLOpcaoType> {
public:
    static constexpr const char* kTag = "cadastro";
    explicit TXMLCadastroType(OutputDocument* document)
        : OutputCollection(document, QString::fromLatin1(kTag)) {}

    QString name() const { return attribute(QStringLiteral("name")); }
    void setName(const QString& text) { setAttribute(QStringLiteral("name"), text); }
};

// The root, bound with OutputDocument::bindRoot<TXMLSistemaType>(). The generator sets name,
// properties, value, version and xmlns in this order and then the schema location, whose
// prefix declaration comes with it; `xmlns:xsi` is also open as a plain attribute.
class TXMLSistemaType : public OutputCollection<TXMLCadastroType> {
public:
    static constexpr const char* kTag = "sistema";
    explicit TXMLSistemaType(OutputDocument* document)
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
