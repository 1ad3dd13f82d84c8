/*
 * Provides the argument parsing and help text shared by the commands. parseArguments gives a
 * CommandSpec's options to QCommandLineParser, turns the parser's English errors into Portuguese
 * usage errors, and checks repeats, required options, blank values and positional counts. It then
 * packs the given options into CommandArguments, whose accessors read them by name and throw
 * UsageError on a missing or out-of-range value. The help side builds a synopsis, wraps the
 * description, and lists options and positionals with their meanings aligned in one column.
 */
#include "cli/Command.h"

#include <QCommandLineParser>
#include <QRegularExpression>
#include <algorithm>

namespace lrf::cli {
namespace {

QString dashed(const QString& name) {
    return QStringLiteral("--") + name;
}

QString optionUsage(const OptionSpec& option) {
    // An option without a value name is a flag such as --quiet; one with a value name shows it, as
    // in --ini ARQUIVO.
    return option.valueName.isEmpty() ? dashed(option.name)
                                      : dashed(option.name) + QLatin1Char(' ') + option.valueName;
}

// Lines "  NAME    meaning", the meanings in one column, wrapped under it.
QString definitionList(const QList<std::pair<QString, QString>>& entries) {
    qsizetype width = 0;
    // width is the longest term, so every meaning starts in the same column. Terms of 5 and 12
    // characters are both padded to 15, after the two leading spaces.
    for (const auto& [term, meaning] : entries)
        width = std::max(width, term.size());
    QString text;
    for (const auto& [term, meaning] : entries)
        text += wrapped(QStringLiteral("  ") + term.leftJustified(width + 3), meaning) + QLatin1Char('\n');
    return text;
}

// QCommandLineParser's own errors are in English: the name it quotes is what we keep.
QString parserError(const QCommandLineParser& parser, const CommandSpec& spec) {
    if (!parser.unknownOptionNames().isEmpty()) {
        const QString unknown = parser.unknownOptionNames().first();
        QString text = QStringLiteral("Opção desconhecida: %1").arg(dashed(unknown));
        // A shortened or lengthened name ("--stat") is most likely the option that begins alike.
        for (const OptionSpec& option : spec.options)
            if (unknown.size() >= 3 && (option.name.startsWith(unknown) || unknown.startsWith(option.name)))
                return text + QStringLiteral(" (quis dizer %1?)").arg(dashed(option.name));
        return text;
    }
    // The option name is taken from the first pair of single quotes in the parser's message, and
    // it is empty when the message has none.
    static const QRegularExpression quoted(QStringLiteral("'([^']*)'"));
    const QString text = parser.errorText();
    const QString option = quoted.match(text).captured(1);
    // Only these two messages are translated; any other parser error passes through unchanged.
    if (text.startsWith(QStringLiteral("Missing value")))
        return QStringLiteral("Falta o valor de %1.").arg(option);
    if (text.startsWith(QStringLiteral("Unexpected value")))
        return QStringLiteral("A opção %1 não leva valor.").arg(option);
    return text;
}

}  // namespace

OptionSpec iniOption() {
    return {
        QStringLiteral("ini"), QStringLiteral("ARQUIVO"),
        QStringLiteral("Arquivo de configuração da instalação (sem ele: Vorn.ini da pasta atual, senão o da "
                       "pasta do programa).")};
}

OptionSpec quietOption() {
    return {QStringLiteral("quiet"), {}, QStringLiteral("Não mostra o andamento (as mensagens continuam).")};
}

bool CommandArguments::isSet(const QString& option) const {
    // A flag counts as set even though it carries no value, because parseArguments stores it with
    // an empty QString, not nullopt.
    return value(option).has_value();
}

std::optional<QString> CommandArguments::value(const QString& option) const {
    // The search is linear in parse order. parseArguments stores each option at most once, so the
    // first match is the only one.
    for (const auto& [name, value] : values_)
        if (name == option)
            return value;
    return std::nullopt;
}

QString CommandArguments::required(const QString& option) const {
    const auto given = value(option);
    if (!given)
        throw UsageError(QStringLiteral("Falta a opção %1.").arg(dashed(option)));
    return *given;
}

std::optional<int> CommandArguments::integer(const QString& option, int low, int high) const {
    const auto given = value(option);
    if (!given)
        return std::nullopt;
    bool ok = false;
    // toInt fails on text such as "2a" or on a number beyond int, and the range check rejects the
    // rest. For example, --entity=-1 with a low of 0 throws and quotes "-1".
    const int number = given->toInt(&ok);
    if (!ok || number < low || number > high)
        throw UsageError(QStringLiteral("%1 deve ser um número de %2 a %3, não \"%4\".")
                             .arg(dashed(option))
                             .arg(low)
                             .arg(high)
                             .arg(*given));
    return number;
}

int CommandArguments::requiredInteger(const QString& option, int low, int high) const {
    // required throws first when the option is absent, so the optional that integer returns always
    // holds a value here.
    required(option);
    return *integer(option, low, high);
}

// Words fill a line until the next one would pass width; then a new line starts, indented by
// lead's length in spaces. With lead "  " and width 10, "aa bbb cccc" breaks after "bbb", because
// adding " cccc" would reach 13. Runs of blanks, newlines included, count as one space.
QString wrapped(const QString& lead, const QString& text, int width) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QString result;
    QString line = lead;
    bool empty = true;
    for (const QString& word : text.split(blanks, Qt::SkipEmptyParts)) {
        // The !empty test puts at least one word on every line, so a word longer than width stands
        // alone instead of looping.
        if (!empty && line.size() + 1 + word.size() > width) {
            result += line + QLatin1Char('\n');
            line = QString(lead.size(), QLatin1Char(' '));
            empty = true;
        }
        line += (empty ? QString() : QStringLiteral(" ")) + word;
        empty = false;
    }
    // The last line is returned without a trailing newline; callers add it.
    return result + line;
}

QString synopsis(const CommandSpec& spec) {
    QStringList parts{QStringLiteral("lrf"), spec.name};
    for (const PositionalSpec& positional : spec.positionals)
        parts.append(positional.required ? positional.name
                                         : QLatin1Char('[') + positional.name + QLatin1Char(']'));
    for (const OptionSpec& option : spec.options)
        parts.append(option.required ? optionUsage(option)
                                     : QLatin1Char('[') + optionUsage(option) + QLatin1Char(']'));
    return parts.join(QLatin1Char(' '));
}

QString commandHelp(const CommandSpec& spec) {
    const QString lead = QStringLiteral("Uso: lrf %1 ").arg(spec.name);
    // The mid call drops "lrf NAME " from the synopsis, since the lead already holds it after
    // "Uso: ". For chart-load the lead has 20 characters, so 15 are cut.
    QString text = wrapped(lead, synopsis(spec).mid(lead.size() - 5)) + QStringLiteral("\n\n") +
                   wrapped({}, spec.description) + QStringLiteral("\n");
    if (!spec.positionals.isEmpty()) {
        QList<std::pair<QString, QString>> entries;
        for (const PositionalSpec& positional : spec.positionals)
            entries.append({positional.name, positional.meaning});
        text += QStringLiteral("\nArgumentos:\n") + definitionList(entries);
    }
    QList<std::pair<QString, QString>> entries;
    for (const OptionSpec& option : spec.options)
        entries.append({optionUsage(option), option.meaning});
    // Help is listed by hand because it is not among spec.options. asksForHelp finds it in the raw
    // arguments instead.
    entries.append({QStringLiteral("-h, --help"), QStringLiteral("Mostra esta ajuda.")});
    text += QStringLiteral("\nOpções:\n") + definitionList(entries);
    if (!spec.examples.isEmpty()) {
        text += QStringLiteral("\nExemplos:\n");
        for (const QString& example : spec.examples)
            text += wrapped(QStringLiteral("  "), example) + QLatin1Char('\n');
    }
    return text;
}

bool asksForHelp(const QStringList& arguments) {
    // This matches --help or -h anywhere in the list, including in a value position.
    return arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h"));
}

CommandArguments parseArguments(const CommandSpec& spec, const QStringList& arguments) {
    QCommandLineParser parser;
    // A single-dash word is read as a long option, so -ini works like --ini.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const OptionSpec& option : spec.options)
        parser.addOption(QCommandLineOption(option.name, option.meaning, option.valueName));
    // A program name is put in front because QCommandLineParser skips the first argument.
    if (!parser.parse(QStringList{QStringLiteral("lrf")} + arguments))
        throw UsageError(parserError(parser, spec));

    QList<std::pair<QString, QString>> values;
    for (const OptionSpec& option : spec.options) {
        // optionNames holds one entry per occurrence, so --entity=1 --entity=2 is refused here as
        // a repeat.
        const qsizetype given = parser.optionNames().count(option.name);
        if (given > 1)
            throw UsageError(QStringLiteral("A opção %1 foi dada mais de uma vez.").arg(dashed(option.name)));
        if (given == 0) {
            if (option.required)
                throw UsageError(QStringLiteral("Falta a opção %1.").arg(optionUsage(option)));
            continue;
        }
        const QString value = option.valueName.isEmpty() ? QString() : parser.value(option.name);
        // A value of only blanks counts as missing, so --ini=" " fails just like an empty value.
        if (!option.valueName.isEmpty() && value.trimmed().isEmpty())
            throw UsageError(QStringLiteral("Falta o valor de %1.").arg(dashed(option.name)));
        values.append({option.name, value});
    }
    const QStringList positionals = parser.positionalArguments();
    // Only the first extra positional is named in the error.
    if (positionals.size() > spec.positionals.size())
        throw UsageError(
            QStringLiteral("Argumento inesperado: %1").arg(positionals.at(spec.positionals.size())));
    // Positionals fill in order, and the first unfilled required one is reported by name.
    for (qsizetype i = positionals.size(); i < spec.positionals.size(); ++i)
        if (spec.positionals.at(i).required)
            throw UsageError(QStringLiteral("Falta o argumento %1.").arg(spec.positionals.at(i).name));
    return CommandArguments(std::move(values), positionals);
}

}  // namespace lrf::cli
