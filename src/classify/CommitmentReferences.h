#pragma once

#include <QHash>
#include <QPair>
#include <QSet>
#include <QString>
#include <optional>

namespace lrf::db {
class Connection;
}

namespace lrf::classify {

// Messages of a functional-programmatic code that the code tables do not know.
inline const QString kInvalidFunction = QStringLiteral("Função Inválida");
inline const QString kInvalidSubfunction = QStringLiteral("SubFunção Inválida");
inline const QString kInvalidProgramme = QStringLiteral("Programa Inválido");
inline const QString kInvalidAction = QStringLiteral("Projativ/Ação Inválido");

// The host system's code tables a commitment's functional-programmatic code and economic
// category are checked against (`CdsLFuncao`, `CdsLSubFuncao`, `CdsLPrograma`, `CdsLAcao`,
// `CdsLCatec`), read once and searched in memory. Matches are exact.
class ProgrammeCodes {
public:
    static ProgrammeCodes load(db::Connection& connection);

    // The code is read by position, FF.SSS.PPPP.AAAA.BBBB: function, subfunction, programme,
    // project/activity and action. The message of the first piece the tables lack; none when
    // every piece is known.
    std::optional<QString> refusal(const QString& functionalCode) const;
    bool containsCategory(const QString& category) const { return categories_.contains(category); }

private:
    QSet<QString> functions_;
    QSet<QString> subfunctions_;
    QSet<QString> programmes_;
    QSet<QPair<QString, QString>> actions_;
    QSet<QString> categories_;
};

// An entity's type (`TABEMPRESA.TIPO`, "2" the legislative) and administration kind (`ADM`,
// "D" direct). An entity missing from the table reads blank.
struct EntityKind {
    QString type;
    QString administration;
};

class EntityKinds {
public:
    static EntityKinds load(db::Connection& connection);
    EntityKind of(int entity) const { return kinds_.value(entity); }

private:
    QHash<int, EntityKind> kinds_;
};

// The court group and code of an unpaid commitment: by the nature group digit d (character 3
// of the economic category, "1" to "6") and the modality (characters 5-6, "91" intra-budget),
// group "01" or "10", and the code by the entity's type and administration kind. None for a
// blank category or a digit outside "1" to "6".
std::optional<QPair<QString, QString>> commitmentCourtCode(const QString& category, const EntityKind& entity);

}  // namespace lrf::classify
