/*
 * Serializes the element tree into text lines. lines() puts the XML declaration first, then
 * appendElement walks the root depth-first and writes each element's attributes in stored order
 * through escapeAttributeValue. An element with children takes an opening line, its children one
 * level deeper, and a closing line at its own indent.
 */
#include "model/OutputDocument.h"

namespace lrf::model {

namespace {

// Characters XML 1.0 allows besides the tab, line feed and carriage return handled by the caller.
bool isXmlCharacter(char32_t c) {
    // The ranges leave out the surrogate block and U+FFFE and U+FFFF, so those code points fail
    // the test.
    return (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

void appendElement(const OutputElement& element, int depth, QStringList& lines) {
    // Two blanks per level: a conta at depth 4 (sistema 0, cadastro 1, opcao 2, tipo 3) starts
    // with eight blanks.
    QString line(2 * depth, QLatin1Char(' '));
    line += QLatin1Char('<') + element.tag();
    for (const auto& [name, value] : element.attributes())
        line +=
            QLatin1Char(' ') + name + QStringLiteral("=\"") + escapeAttributeValue(value) + QLatin1Char('"');
    if (element.childCount() == 0) {
        lines << line + QStringLiteral("/>");
        return;
    }
    lines << line + QLatin1Char('>');
    for (int i = 0; i < element.childCount(); ++i)
        appendElement(element.child(i), depth + 1, lines);
    lines << QString(2 * depth, QLatin1Char(' ')) + QStringLiteral("</") + element.tag() + QLatin1Char('>');
}

}  // namespace

OutputDocument::OutputDocument() = default;
OutputDocument::~OutputDocument() = default;

QStringList OutputDocument::lines() const {
    QStringList result;
    result << QStringLiteral("<?xml version=\"%1\" encoding=\"%2\"?>").arg(version(), encoding());
    // Without a bound root, the text is only the declaration line.
    if (root_)
        appendElement(*root_, 0, result);
    return result;
}

QString escapeAttributeValue(const QString& value) {
    QString result;
    result.reserve(value.size());
    // The loop works on UCS-4 code points, so a surrogate pair is one character and is checked
    // against the XML ranges as a whole.
    for (const char32_t c : value.toUcs4()) {
        switch (c) {
            case U'&':
                result += QStringLiteral("&amp;");
                break;
            case U'<':
                result += QStringLiteral("&lt;");
                break;
            case U'>':
                result += QStringLiteral("&gt;");
                break;
            case U'"':
                result += QStringLiteral("&quot;");
                break;
            case U'\r':
                result += QStringLiteral("&#13;");
                break;
            case U'\n':
                result += QStringLiteral("&#10;");
                break;
            case U'\t':
                result += QLatin1Char('\t');
                break;
            default:
                // Any other character that fails the test, for example U+0001, is dropped without
                // a trace.
                if (isXmlCharacter(c))
                    result += QString::fromUcs4(&c, 1);
                break;
        }
    }
    return result;
}

}  // namespace lrf::model
