/*
 * Holds the element methods that need more than one attribute call: the periodicidade's integer
 * read and the root's schema location with its xsi declaration.
 */
#include "model/DocumentElements.h"

#include "common/Error.h"

namespace lrf::model {

int PeriodicidadeElement::properties() const {
    const QString text = attribute(QStringLiteral("properties"));
    bool ok = false;
    // Blanks around the number are ignored, so " 12 " reads as 12; empty text fails.
    const int number = text.trimmed().toInt(&ok);
    if (!ok)
        throw Error(QStringLiteral("'%1' não é um valor inteiro válido").arg(text));
    return number;
}

void SistemaElement::setSchemaLocation(const QString& xsiNamespace, const QString& courtNamespace) {
    setAttributeNS(xsiNamespace, QStringLiteral("xsi:schemaLocation"),
                   courtNamespace + QStringLiteral(" \tfile:/xmlimports/lrfcapturaSchema.xsd"));
}

}  // namespace lrf::model
