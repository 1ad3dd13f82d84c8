/*
 * Parses filter text into a flat vector of nodes and tests records against it. The Tokenizer
 * splits the text into tokens that always end with an End token. The Parser builds Or, And, Not,
 * Comparison and IsNull nodes by recursive descent into a vector owned by Filter::Impl, where
 * nodes refer to their children by index. Calls must come in the order parse, bind, accepts: bind
 * resolves each operand to a field index and converts each literal once, so evaluating a record
 * does no name lookup or text conversion. Copies of a Filter share one Impl that is never modified
 * after it is built, so bind works on a fresh copy and swaps it in.
 */
#include "dataset/Filter.h"

#include <QDate>
#include <cmath>
#include <vector>

#include "dataset/DataError.h"

namespace lrf::dataset {

namespace {

enum class Op { Eq, Ne, Lt, Gt, Le, Ge };

enum class TokenKind { End, Name, String, Number, Op, LeftParen, RightParen, Minus, Plus };

// One lexical unit; op is meaningful only for TokenKind::Op, and text is empty for parentheses,
// signs and End.
struct Token {
    TokenKind kind = TokenKind::End;
    QString text;  // name, literal text (quotes removed) or operator
    Op op = Op::Eq;
    int position = 0;  // 1-based character position, for messages
};

// Deeper nesting than this is not a filter anybody writes; refusing it keeps evaluation off
// the edge of the stack.
constexpr int kMaxDepth = 200;

// Holds a reference to the text, so the string must outlive run(); Parser passes it the Impl's own
// copy.
class Tokenizer {
public:
    Tokenizer(const QString& text) : text_(text) {}

    // Each loop produces one token. The End token carries the position just past the text, so an
    // error at the end can still point somewhere, and the Parser can peek at it repeatedly without
    // running out of tokens.
    std::vector<Token> run() {
        std::vector<Token> tokens;
        for (;;) {
            skipBlanks();
            Token t;
            t.position = static_cast<int>(pos_) + 1;
            if (pos_ >= text_.size()) {
                tokens.push_back(t);
                return tokens;
            }
            const QChar c = text_[pos_];
            if (c == u'\'') {
                t.kind = TokenKind::String;
                t.text = readString();
            } else if (c == u'[') {
                t.kind = TokenKind::Name;
                t.text = readBracketed();
            } else if (c.isDigit() || (c == u'.' && pos_ + 1 < text_.size() && text_[pos_ + 1].isDigit())) {
                t.kind = TokenKind::Number;
                t.text = readNumber();
            } else if (c.isLetter() || c == u'_') {
                t.kind = TokenKind::Name;
                const qsizetype start = pos_;
                while (pos_ < text_.size() &&
                       (text_[pos_].isLetterOrNumber() || text_[pos_] == u'_' || text_[pos_] == u'$'))
                    ++pos_;
                t.text = text_.mid(start, pos_ - start);
            } else if (c == u'(') {
                t.kind = TokenKind::LeftParen;
                ++pos_;
            } else if (c == u')') {
                t.kind = TokenKind::RightParen;
                ++pos_;
            } else if (c == u'-') {
                t.kind = TokenKind::Minus;
                ++pos_;
            } else if (c == u'+') {
                t.kind = TokenKind::Plus;
                ++pos_;
            } else if (!readOperator(t)) {
                throw FilterError(text_, QStringLiteral("caractere inesperado \"%1\" na posição %2")
                                             .arg(QString(c))
                                             .arg(t.position));
            }
            tokens.push_back(t);
        }
    }

private:
    void skipBlanks() {
        while (pos_ < text_.size() && text_[pos_].isSpace())
            ++pos_;
    }

    // A doubled quote inside a literal stands for one quote, so 'it''s' yields the text it's; the
    // reported start is the opening quote's position.
    QString readString() {
        const int start = static_cast<int>(pos_) + 1;
        ++pos_;
        QString value;
        for (;;) {
            if (pos_ >= text_.size())
                throw FilterError(text_,
                                  QStringLiteral("texto sem aspas de fechamento na posição %1").arg(start));
            const QChar c = text_[pos_++];
            if (c != u'\'') {
                value.append(c);
            } else if (pos_ < text_.size() && text_[pos_] == u'\'') {
                value.append(c);
                ++pos_;
            } else {
                return value;
            }
        }
    }

    // Everything up to the first "]" is the name, trimmed of surrounding blanks, so "[ Cod Tipo ]"
    // yields "Cod Tipo". Brackets cannot nest.
    QString readBracketed() {
        const int start = static_cast<int>(pos_) + 1;
        const qsizetype close = text_.indexOf(u']', pos_ + 1);
        if (close < 0)
            throw FilterError(text_, QStringLiteral("\"[\" sem \"]\" na posição %1").arg(start));
        const QString name = text_.mid(pos_ + 1, close - pos_ - 1).trimmed();
        if (name.isEmpty())
            throw FilterError(text_, QStringLiteral("nome de campo vazio na posição %1").arg(start));
        pos_ = close + 1;
        return name;
    }

    // Reads digits with an optional fractional part; the sign is a separate token handled by
    // parseOperand. A letter or underscore right after the digits, as in "12AB", is an error
    // rather than a number followed by a name.
    QString readNumber() {
        const qsizetype start = pos_;
        while (pos_ < text_.size() && text_[pos_].isDigit())
            ++pos_;
        if (pos_ < text_.size() && text_[pos_] == u'.') {
            ++pos_;
            while (pos_ < text_.size() && text_[pos_].isDigit())
                ++pos_;
        }
        if (pos_ < text_.size() && (text_[pos_].isLetter() || text_[pos_] == u'_'))
            throw FilterError(text_, QStringLiteral("número malformado na posição %1").arg(start + 1));
        return text_.mid(start, pos_ - start);
    }

    // The two-character operators come first in the table, so "<=" is not read as "<" followed by
    // "=".
    bool readOperator(Token& t) {
        const QStringView rest = QStringView(text_).mid(pos_);
        static const struct {
            const char16_t* text;
            Op op;
        } operators[] = {{u"<>", Op::Ne}, {u"!=", Op::Ne}, {u"<=", Op::Le}, {u">=", Op::Ge},
                         {u"=", Op::Eq},  {u"<", Op::Lt},  {u">", Op::Gt}};
        for (const auto& o : operators) {
            const QStringView candidate(o.text);
            if (rest.startsWith(candidate)) {
                t.kind = TokenKind::Op;
                t.op = o.op;
                t.text = candidate.toString();
                pos_ += candidate.size();
                return true;
            }
        }
        return false;
    }

    const QString& text_;
    qsizetype pos_ = 0;
};

// One side of a comparison: either a field name or a literal, kept as written until bind converts
// it against the field's type.
struct Operand {
    bool isField = false;
    QString name;           // field name as written
    QString literal;        // literal text as written (quotes removed)
    bool isNumber = false;  // literal written as a number
    int position = 0;
};

// How a bound comparison reads the record's value.
enum class Compare { Integer, Real, Text, Other, TwoFields };

// A node of the parsed tree. Or and And have two or more children, Not has exactly one, and
// Comparison and IsNull have none.
struct Node {
    enum class Kind { Or, And, Not, Comparison, IsNull } kind = Kind::Comparison;
    std::vector<int> children;
    Operand left, right;
    Op op = Op::Eq;
    bool negated = false;  // IS NOT NULL

    // Filled in by bind().
    int field = -1;
    // The right-hand field's index, used only by TwoFields comparisons.
    int otherField = -1;
    // Chooses which of integer, real, text or value holds the converted literal for this
    // comparison.
    Compare compare = Compare::Other;
    qint64 integer = 0;
    double real = 0;
    QString text;
    QVariant value;
};

bool isKeyword(const Token& t, const char* word) {
    return t.kind == TokenKind::Name && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// Each precedence level is a method: parseOr calls parseAnd, which calls parseNot, so NOT binds
// tightest and OR loosest.
class Parser {
public:
    Parser(const QString& text, std::vector<Node>& nodes) : text_(text), nodes_(nodes) {
        tokens_ = Tokenizer(text).run();
    }

    // Returns -1 for text that has no tokens, which is what Filter::isBlank tests. Any token left
    // over after a full expression, such as the second name in "A = 1 B", is an error.
    int parseAll() {
        if (peek().kind == TokenKind::End)
            return -1;
        const int root = parseOr(0);
        if (peek().kind != TokenKind::End)
            fail(QStringLiteral("texto inesperado"), peek());
        return root;
    }

private:
    [[noreturn]] void fail(const QString& what, const Token& at) {
        const QString near = at.kind == TokenKind::End ? QStringLiteral("no fim do texto")
                                                       : QStringLiteral("na posição %1").arg(at.position);
        throw FilterError(text_, what + QLatin1Char(' ') + near);
    }

    const Token& peek() const { return tokens_[index_]; }
    // Never moves past the final End token, so peek() always stays within the vector.
    const Token& take() { return tokens_[index_ < tokens_.size() - 1 ? index_++ : index_]; }

    int add(Node node) {
        nodes_.push_back(std::move(node));
        return static_cast<int>(nodes_.size()) - 1;
    }

    int parseOr(int depth) {
        Node node;
        node.kind = Node::Kind::Or;
        node.children.push_back(parseAnd(depth));
        while (isKeyword(peek(), "OR")) {
            take();
            node.children.push_back(parseAnd(depth));
        }
        // A level with a single operand returns its child directly, so "A = 1" becomes a single
        // Comparison node with no Or or And node around it.
        return node.children.size() == 1 ? node.children.front() : add(std::move(node));
    }

    int parseAnd(int depth) {
        Node node;
        node.kind = Node::Kind::And;
        node.children.push_back(parseNot(depth));
        while (isKeyword(peek(), "AND")) {
            take();
            node.children.push_back(parseNot(depth));
        }
        return node.children.size() == 1 ? node.children.front() : add(std::move(node));
    }

    // Only NOT and parentheses increase the depth, because only they recurse. A long chain of ANDs
    // or ORs stays flat within one node.
    int parseNot(int depth) {
        if (depth > kMaxDepth)
            fail(QStringLiteral("expressão aninhada demais"), peek());
        if (isKeyword(peek(), "NOT")) {
            take();
            Node node;
            node.kind = Node::Kind::Not;
            node.children.push_back(parseNot(depth + 1));
            return add(std::move(node));
        }
        if (peek().kind == TokenKind::LeftParen) {
            take();
            const int inner = parseOr(depth + 1);
            if (peek().kind != TokenKind::RightParen)
                fail(QStringLiteral("esperado \")\""), peek());
            take();
            return inner;
        }
        return parseComparison();
    }

    // The keywords are rejected as operands so that "A = AND" reports a missing value rather than
    // treating AND as a field name. A sign must be followed by a number token and is folded into
    // its text: "- 5" becomes "-5" and "+5" becomes "5".
    Operand parseOperand() {
        const Token& t = peek();
        Operand operand;
        operand.position = t.position;
        if (t.kind == TokenKind::Name) {
            if (isKeyword(t, "AND") || isKeyword(t, "OR") || isKeyword(t, "NOT") || isKeyword(t, "IS") ||
                isKeyword(t, "NULL"))
                fail(QStringLiteral("esperado um campo ou um valor"), t);
            operand.isField = true;
            operand.name = take().text;
        } else if (t.kind == TokenKind::String) {
            operand.literal = take().text;
        } else if (t.kind == TokenKind::Number) {
            operand.isNumber = true;
            operand.literal = take().text;
        } else if (t.kind == TokenKind::Minus || t.kind == TokenKind::Plus) {
            const bool minus = t.kind == TokenKind::Minus;
            take();
            if (peek().kind != TokenKind::Number)
                fail(QStringLiteral("esperado um número"), peek());
            operand.isNumber = true;
            operand.literal = (minus ? QStringLiteral("-") : QString()) + take().text;
        } else {
            fail(QStringLiteral("esperado um campo ou um valor"), t);
        }
        return operand;
    }

    int parseComparison() {
        Node node;
        node.kind = Node::Kind::Comparison;
        node.left = parseOperand();
        if (isKeyword(peek(), "IS")) {
            take();
            if (!node.left.isField)
                fail(QStringLiteral("IS NULL se aplica a um campo"), peek());
            if (isKeyword(peek(), "NOT")) {
                take();
                node.negated = true;
            }
            if (!isKeyword(peek(), "NULL"))
                fail(QStringLiteral("esperado NULL"), peek());
            take();
            node.kind = Node::Kind::IsNull;
            return add(std::move(node));
        }
        if (peek().kind != TokenKind::Op)
            fail(QStringLiteral("esperado um operador de comparação"), peek());
        node.op = take().op;
        node.right = parseOperand();
        // A comparison between two literals, such as "1 = 1", is refused; the error points at the
        // last token taken.
        if (!node.left.isField && !node.right.isField)
            fail(QStringLiteral("comparação sem nenhum campo"), tokens_[index_ > 0 ? index_ - 1 : 0]);
        // For example, "3 < X" becomes "X > 3". Eq and Ne need no change when the sides are
        // swapped.
        if (!node.left.isField) {
            // Written as "literal op field": keep the field on the left.
            std::swap(node.left, node.right);
            switch (node.op) {
                case Op::Lt:
                    node.op = Op::Gt;
                    break;
                case Op::Gt:
                    node.op = Op::Lt;
                    break;
                case Op::Le:
                    node.op = Op::Ge;
                    break;
                case Op::Ge:
                    node.op = Op::Le;
                    break;
                default:
                    break;
            }
        }
        return add(std::move(node));
    }

    const QString& text_;
    std::vector<Node>& nodes_;
    std::vector<Token> tokens_;
    size_t index_ = 0;
};

// Turns a three-way result into the operator's truth value. For example, Le holds for an order of
// -1 or 0.
bool holds(Op op, int order) {
    switch (op) {
        case Op::Eq:
            return order == 0;
        case Op::Ne:
            return order != 0;
        case Op::Lt:
            return order < 0;
        case Op::Gt:
            return order > 0;
        case Op::Le:
            return order <= 0;
        case Op::Ge:
            return order >= 0;
    }
    return false;
}

template <typename T>
int order(T a, T b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

struct Filter::Impl {
    QString text;
    std::vector<Node> nodes;
    int root = -1;
    bool bound = false;

    // Or and And stop at the first child that decides the result. Recursion depth follows the
    // parse depth, which kMaxDepth bounds.
    bool evaluate(int index, const QVariant* values) const {
        const Node& n = nodes[static_cast<size_t>(index)];
        switch (n.kind) {
            case Node::Kind::Or:
                for (int child : n.children)
                    if (evaluate(child, values))
                        return true;
                return false;
            case Node::Kind::And:
                for (int child : n.children)
                    if (!evaluate(child, values))
                        return false;
                return true;
            case Node::Kind::Not:
                return !evaluate(n.children.front(), values);
            case Node::Kind::IsNull:
                // With negated false (IS NULL), a null value gives false == false, which is true.
                // With IS NOT NULL, a valid value gives true == true, which is true.
                return values[n.field].isValid() == n.negated;
            case Node::Kind::Comparison:
                return compare(n, values);
        }
        return false;
    }

    // A null on either side makes every operator false, including <>; only IsNull nodes test for
    // null.
    static bool compare(const Node& n, const QVariant* values) {
        const QVariant& v = values[n.field];
        if (!v.isValid())
            return false;
        switch (n.compare) {
            // Int fields are read directly from the variant's storage, and other integer storage
            // such as qlonglong goes through toLongLong.
            case Compare::Integer: {
                const qint64 x =
                    v.typeId() == QMetaType::Int ? *static_cast<const int*>(v.constData()) : v.toLongLong();
                return holds(n.op, order(x, n.integer));
            }
            // Also used for integer fields compared with a fractional literal, such as an Integer
            // field against 1.5: the int value is converted to double here.
            case Compare::Real: {
                const double x = v.typeId() == QMetaType::Double ? *static_cast<const double*>(v.constData())
                                                                 : v.toDouble();
                return holds(n.op, order(x, n.real));
            }
            case Compare::Text: {
                // Reads the stored value as a QString, relying on text fields holding their
                // storage type. The ordering operators use QString::compare, which is
                // case-sensitive by default.
                const QString& x = *static_cast<const QString*>(v.constData());
                if (n.op == Op::Eq)
                    return x == n.text;
                if (n.op == Op::Ne)
                    return x != n.text;
                return holds(n.op, order(x.compare(n.text), 0));
            }
            // Dates, times, booleans and similar types are compared with a literal already
            // converted to the field's storage type.
            case Compare::Other:
                return holds(n.op, compareValues(v, n.value));
            case Compare::TwoFields: {
                const QVariant& w = values[n.otherField];
                if (!w.isValid())
                    return false;
                return holds(n.op, compareValues(v, w));
            }
        }
        return false;
    }
};

Filter::Filter() = default;
Filter::~Filter() = default;
Filter::Filter(const Filter&) = default;
Filter& Filter::operator=(const Filter&) = default;
Filter::Filter(Filter&&) noexcept = default;
Filter& Filter::operator=(Filter&&) noexcept = default;

// The text is stored in the Impl before the Parser is built, because the Tokenizer and the error
// messages refer to that same string.
Filter Filter::parse(const QString& text) {
    auto impl = std::make_shared<Impl>();
    impl->text = text;
    Parser parser(impl->text, impl->nodes);
    impl->root = parser.parseAll();
    Filter filter;
    filter.impl_ = std::move(impl);
    return filter;
}

// Works on a copy of the Impl. If any lookup or conversion throws, this Filter and every copy that
// shares the old Impl are left unchanged. Binding again to other fields starts from the parsed
// operands, which are never modified.
void Filter::bind(const QList<FieldDef>& fields) {
    if (!impl_)
        return;
    auto bound = std::make_shared<Impl>(*impl_);
    const auto fieldOf = [&](const Operand& operand) {
        const int index = findField(fields, operand.name);
        if (index < 0)
            throw FilterError(bound->text, QStringLiteral("campo \"%1\" não encontrado").arg(operand.name));
        const FieldType type = fields[index].type;
        // Nested and Blob fields have no order, so they are refused even for IS NULL.
        if (type == FieldType::Nested || type == FieldType::Blob)
            throw FilterError(bound->text,
                              QStringLiteral("o campo \"%1\" não pode ser comparado").arg(operand.name));
        return index;
    };
    for (Node& n : bound->nodes) {
        if (n.kind != Node::Kind::Comparison && n.kind != Node::Kind::IsNull)
            continue;
        n.field = fieldOf(n.left);
        if (n.kind == Node::Kind::IsNull)
            continue;
        if (n.right.isField) {
            n.otherField = fieldOf(n.right);
            n.compare = Compare::TwoFields;
            continue;
        }
        const FieldDef& field = fields[n.field];
        const QString literal = n.right.literal;
        try {
            // Every numeric literal is first read as a double. For an integer field, a whole value
            // below 9e15 is stored as qint64; doubles hold every whole number in that range
            // exactly. For example, "CODTIPO = 108" gives Integer 108, while "CODTIPO = 1.5" gives
            // Real 1.5.
            if (isNumericType(field.type)) {
                const double real =
                    toFieldValue(FieldDef::of(field.name, FieldType::Double), literal).toDouble();
                if (isIntegerType(field.type) && std::trunc(real) == real && std::fabs(real) < 9e15) {
                    n.compare = Compare::Integer;
                    n.integer = static_cast<qint64>(real);
                } else {
                    n.compare = Compare::Real;
                    n.real = real;
                }
            } else if (isTextType(field.type)) {
                n.compare = Compare::Text;
                n.text = literal;
            } else {
                n.compare = Compare::Other;
                n.value = toFieldValue(field, literal);
            }
        } catch (const ConversionError&) {
            throw FilterError(bound->text, QStringLiteral("o valor '%1' não serve para o campo \"%2\" (%3)")
                                               .arg(literal, field.name, fieldTypeName(field.type)));
        }
    }
    bound->bound = true;
    impl_ = std::move(bound);
}

// The function-local static gives the blank filter a string whose reference remains valid after
// the call returns.
const QString& Filter::text() const {
    static const QString blank;
    return impl_ ? impl_->text : blank;
}

bool Filter::isBlank() const {
    return !impl_ || impl_->root < 0;
}

// A blank filter counts as bound because accepts never evaluates it.
bool Filter::isBound() const {
    return isBlank() || impl_->bound;
}

// The values must be in the bound field order, with an entry at every index the filter refers to;
// only debug builds assert that bind has run.
bool Filter::accepts(const QList<QVariant>& values) const {
    if (isBlank())
        return true;
    Q_ASSERT(impl_->bound);
    return impl_->evaluate(impl_->root, values.constData());
}

}  // namespace lrf::dataset
