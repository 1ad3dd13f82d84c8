#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "common/Error.h"

namespace lrf::cli {

// A mistake in how a command was called: its message is followed by the command's synopsis.
class UsageError : public Error {
public:
    using Error::Error;
};

// A run the command refuses before doing anything (an entity the installation does not have):
// the same exit status as a usage mistake, without the synopsis.
class Refusal : public Error {
public:
    using Error::Error;
};

// Help lines fit a terminal of 80 columns.
inline constexpr int kHelpWidth = 79;

// One option of a command: `--name VALUE` (also `--name=VALUE`) when it has a value name, a
// flag `--name` otherwise. Each is given at most once.
struct OptionSpec {
    QString name;
    QString valueName;
    QString meaning;
    bool required = false;
};

// An argument that is not an option, such as the folder of `lrf sample PASTA`.
struct PositionalSpec {
    QString name;
    QString meaning;
    bool required = true;
};

// Everything the help says about a command, and what its parser accepts.
struct CommandSpec {
    QString name;
    QString summary;      // one line in the program's list of commands
    QString description;  // the paragraph of the command's own help
    QList<PositionalSpec> positionals = {};
    QList<OptionSpec> options = {};
    QStringList examples = {};
};

// The options shared by several commands, declared once.
OptionSpec iniOption();
OptionSpec quietOption();

// A command's arguments once parsed: every option known, none repeated, no stray argument.
class CommandArguments {
public:
    CommandArguments(QList<std::pair<QString, QString>> values, QStringList positionals)
        : values_(std::move(values)), positionals_(std::move(positionals)) {}

    bool isSet(const QString& option) const;
    std::optional<QString> value(const QString& option) const;
    // The value of an option the command cannot do without (a UsageError when absent).
    QString required(const QString& option) const;
    // The option's whole-number value within [low, high]; std::nullopt when not given.
    std::optional<int> integer(const QString& option, int low, int high) const;
    int requiredInteger(const QString& option, int low, int high) const;
    QString positional(int index) const { return positionals_.value(index); }

private:
    QList<std::pair<QString, QString>> values_;  // option name (without dashes) -> value
    QStringList positionals_;
};

// One verb of `lrf`: its declaration (for the parser and the help) and what it does. Adding a
// command is a subclass and one line in the list of commands.
class Command {
public:
    virtual ~Command() = default;
    virtual CommandSpec spec() const = 0;
    // The exit status (see ExitCode).
    virtual int run(const CommandArguments& arguments) = 0;
};

// lead, then the text's words broken into lines of at most width characters (a longer word stays
// whole), the lines after the first indented as far as lead reaches. Line breaks count as blanks.
QString wrapped(const QString& lead, const QString& text, int width = kHelpWidth);

// "lrf NAME ARGS [--option VALUE] ...", from the declarations.
QString synopsis(const CommandSpec& spec);
// The command's help: synopsis, description, arguments and options with their meanings, examples.
QString commandHelp(const CommandSpec& spec);
// Parses the arguments after the command's name. Throws UsageError naming the unknown option,
// the repeated one, the stray argument or the missing one.
CommandArguments parseArguments(const CommandSpec& spec, const QStringList& arguments);
// Whether the arguments ask for the command's help (--help or -h).
bool asksForHelp(const QStringList& arguments);

}  // namespace lrf::cli
