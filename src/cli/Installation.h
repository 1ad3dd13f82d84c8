#pragma once

#include <QList>
#include <QString>

#include "config/Settings.h"
#include "exercise/ExerciseStartup.h"

namespace lrf::exercise {
class DataModule;
}  // namespace lrf::exercise

namespace lrf::cli {

class CommandArguments;
class Console;

// The installation a command works on: the file of --ini; without it, Vorn.ini of the current
// folder, else the one beside the program (where the desktop program reads it). The keys a run
// needs are checked before any database is opened. Throws lrf::Error saying where it looked or
// which key is wrong.
config::Settings installationSettings(const CommandArguments& arguments);

// The exercise's start-up rules, as the desktop applies them at its first showing; the engine's
// own words for a failed attach go to the console.
exercise::ExerciseStartupResult openExercise(exercise::DataModule& dataModule, MessageSink& messages,
                                             Console& console);

// An entity of TABEMPRESA: its code, name, type (`TIPO`) and administration kind (`ADM`).
struct EntityRecord {
    int code = 0;
    QString name;
    QString type;
    QString administration;
};
QList<EntityRecord> readEntities(exercise::DataModule& dataModule);

// "entidade 2 - Câmara Municipal", or the consolidation for 0.
QString entityDescription(exercise::DataModule& dataModule, int code);

// Refuses (Refusal) an entity that TABEMPRESA does not list; 0, every entity, always counts.
void requireEntity(exercise::DataModule& dataModule, int code);

}  // namespace lrf::cli
