/*
 * Checks at compile time that each isc constant equals the engine header's code. DbError's queries
 * then scan its conditions in status-vector order, and the first matching condition answers each
 * one.
 */
#include "db/DbError.h"

#include "db/FirebirdApi.h"

namespace lrf::db {

static_assert(isc::badDatabaseFormat == isc_bad_db_format);
static_assert(isc::deadlock == isc_deadlock);
static_assert(isc::ioError == isc_io_error);
static_assert(isc::ioCreateError == isc_io_create_err);
static_assert(isc::ioOpenError == isc_io_open_err);
static_assert(isc::alreadyOpened == isc_already_opened);
static_assert(isc::lockConflict == isc_lock_conflict);
static_assert(isc::notValid == isc_not_valid);
static_assert(isc::noDuplicate == isc_no_dup);
static_assert(isc::random == isc_random);
static_assert(isc::updateConflict == isc_update_conflict);
static_assert(isc::foreignKey == isc_foreign_key);
static_assert(isc::lockTimeout == isc_lock_timeout);
static_assert(isc::userException == isc_except);
static_assert(isc::columnUnknown == isc_dsql_field_err);
static_assert(isc::uniqueKeyViolation == isc_unique_key_violation);
static_assert(isc::attachmentShutdown == isc_att_shutdown);

QList<qint64> DbError::codes() const {
    QList<qint64> result;
    result.reserve(conditions_.size());
    for (const EngineCondition& condition : conditions_)
        result.append(condition.code);
    return result;
}

bool DbError::hasCode(qint64 code) const {
    for (const EngineCondition& condition : conditions_)
        if (condition.code == code)
            return true;
    return false;
}

// Only the first condition with this code is used; any later ones are ignored.
QStringList DbError::argumentsOf(qint64 code) const {
    for (const EngineCondition& condition : conditions_)
        if (condition.code == code)
            return condition.arguments;
    return {};
}

namespace {

// The engine follows an exception's own condition (which holds its number) with one that names
// it and one that carries its message, then the place it was raised.
QString exceptionPart(const QList<EngineCondition>& conditions, qsizetype offset) {
    // Only the first userException condition counts. Its name and message sit at fixed offsets
    // after it. If the condition at that offset is missing or has no arguments, the result is
    // empty.
    for (qsizetype i = 0; i < conditions.size(); ++i) {
        if (conditions.at(i).code != isc::userException)
            continue;
        if (i + offset >= conditions.size() || conditions.at(i + offset).arguments.isEmpty())
            return {};
        return conditions.at(i + offset).arguments.first();
    }
    return {};
}

}  // namespace

// For conditions [userException, A, B], the name is A's first argument and the message is B's.
QString DbError::exceptionName() const {
    return exceptionPart(conditions_, 1);
}

QString DbError::exceptionMessage() const {
    return exceptionPart(conditions_, 2);
}

}  // namespace lrf::db
