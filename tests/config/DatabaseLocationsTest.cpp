/*
 * Tests how database paths and the client library name are derived from installation settings.
 * databasePath builds the path of the current or previous exercise's database from the server,
 * server system, base folder and year, under a Windows or POSIX workstation flavour. clientLibrary
 * chooses a library name, and databaseTarget does both from a Settings that is read from an ini
 * file.
 */
#include <gtest/gtest.h>

#include "QStringPrinter.h"
#include "TempDir.h"
#include "common/Error.h"
#include "config/DatabaseLocations.h"
#include "config/Settings.h"

using namespace lrf;
using namespace lrf::config;

namespace {

// serverDirectory is always set, and none of the expected paths contains it, so these paths do not
// depend on it.
PathSettings installation(const char* server, const char* system, const char* base, const char* year) {
    PathSettings s;
    s.server = QString::fromUtf8(server);
    s.serverSystem = QString::fromUtf8(system);
    s.databaseBase = QString::fromUtf8(base);
    s.serverDirectory = QStringLiteral("/mnt/vorn_8/");
    s.year = QString::fromUtf8(year);
    return s;
}

}  // namespace

TEST(DatabaseLocations, CurrentAndPreviousExercise) {
    const struct {
        const char* what;
        PathSettings settings;
        PathFlavour flavour;
        const char* current;
        const char* previous;  // nullptr: conversion error
    } cases[] = {
        {"local, Windows", installation("", "WINDOWS", R"(C:\VORN_8\)", "2009"), PathFlavour::Windows,
         R"(C:\VORN_8\ARQ2009\VORN2009.FDB)", R"(C:\VORN_8\ARQ2008\VORN2008.FDB)"},
        {"local, Linux", installation("", "WINDOWS", "/srv/Vorn_8/", "2009"), PathFlavour::Posix,
         "/srv/Vorn_8/ARQ2009/VORN2009.FDB", "/srv/Vorn_8/ARQ2008/VORN2008.FDB"},
        {"Linux server", installation("srv", "LINUX", "/dados/vorn_8/", "2009"), PathFlavour::Posix,
         "srv:/dados/vorn_8/ARQ2009/VORN2009.FDB", "srv:/dados/vorn_8/ARQ2008/VORN2008.FDB"},
        {"Linux server, Windows workstation", installation("srv", "LINUX", "/dados/vorn_8/", "2009"),
         PathFlavour::Windows, "srv:/dados/vorn_8/ARQ2009/VORN2009.FDB",
         "srv:/dados/vorn_8/ARQ2008/VORN2008.FDB"},
        {"Windows server", installation("srv", "WINDOWS", R"(D:\VORN_8\)", "2009"), PathFlavour::Posix,
         R"(srv:D:\VORN_8\ARQ2009\VORN2009.FDB)", R"(srv:D:\VORN_8\ARQ2008\VORN2008.FDB)"},
        {"year with a leading zero", installation("", "", "/v/", "02009"), PathFlavour::Posix,
         "/v/ARQ02009/VORN02009.FDB", "/v/ARQ2008/VORN2008.FDB"},
        {"empty year", installation("", "", R"(C:\VORN_8\)", ""), PathFlavour::Windows,
         R"(C:\VORN_8\ARQ\VORN.FDB)", nullptr},
        {"year not a number", installation("", "", "/v/", "20x9"), PathFlavour::Posix,
         "/v/ARQ20x9/VORN20x9.FDB", nullptr},
    };
    // With a server, the path is "server:" followed by the base in the server system's form;
    // without one, the workstation flavour chooses the separators. The previous exercise uses the
    // year minus one, so "02009" gives 2008 without the zero. An empty year or one that is not a
    // number cannot be converted and throws.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(databasePath(c.settings, ExerciseDatabase::Current, c.flavour),
                  QString::fromUtf8(c.current));
        if (c.previous) {
            EXPECT_EQ(databasePath(c.settings, ExerciseDatabase::Previous, c.flavour),
                      QString::fromUtf8(c.previous));
            continue;
        }
        try {
            databasePath(c.settings, ExerciseDatabase::Previous, c.flavour);
            ADD_FAILURE() << "no conversion error";
        } catch (const Error& e) {
            // The message quotes the configured year, as written, between single quotes.
            EXPECT_EQ(e.message(),
                      u'\'' + c.settings.year + QStringLiteral("' não é um valor inteiro válido"));
        }
    }
}

TEST(DatabaseLocations, ClientLibrary) {
    using enum ExerciseDatabase;
    const struct {
        const char* configured;
        ExerciseDatabase which;
        PathFlavour flavour;
        const char* library;
    } cases[] = {
        {"", Current, PathFlavour::Windows, "gds32.DLL"},
        {"", Previous, PathFlavour::Windows, "fbclient.dll"},
        {"   ", Previous, PathFlavour::Windows, "fbclient.dll"},
        {"", Current, PathFlavour::Posix, "libfbclient.so.2"},
        {" \t", Previous, PathFlavour::Posix, "libfbclient.so.2"},
        {"fbembed.dll", Current, PathFlavour::Windows, "fbembed.dll"},
        {"fbembed.dll", Previous, PathFlavour::Windows, "fbembed.dll"},
        {"/opt/firebird/lib/libfbclient.so", Previous, PathFlavour::Posix,
         "/opt/firebird/lib/libfbclient.so"},
    };
    // A blank or whitespace-only setting falls back to a default that depends on the flavour and,
    // on Windows, on the exercise: gds32.DLL for the current one and fbclient.dll for the previous
    // one. A configured name is used unchanged for both.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("'") + c.configured + "'");
        EXPECT_EQ(clientLibrary(QString::fromUtf8(c.configured), c.which, c.flavour),
                  QString::fromUtf8(c.library));
    }
}

TEST(DatabaseLocations, TargetFromTheConfigurationFile) {
    test::TempDir tmp;
    // Settings keeps the file's path and reads it again: rewriting Vorn.ini after construction
    // changes what databaseTarget returns for the same object.
    const Settings settings(tmp.write(QStringLiteral("Vorn.ini"),
                                      "[VORN]\nAno=2009\nCaminho_Base_Dados=" + tmp.path().toUtf8() + "/\n"));
    const DatabaseTarget current = databaseTarget(settings, ExerciseDatabase::Current);
    EXPECT_EQ(current.database, tmp.path() + "/ARQ2009/VORN2009.FDB");
    // With no DLL key, the default here is the POSIX one, libfbclient.so.2.
    EXPECT_EQ(current.clientLibrary, QStringLiteral("libfbclient.so.2"));

    tmp.write(QStringLiteral("Vorn.ini"),
              "[VORN]\nAno=2010\nServidor=localhost\nSO_Servidor=LINUX\n"
              "Caminho_Base_Dados=/dados/\nDLL=libfbclient.so\n");
    const DatabaseTarget previous = databaseTarget(settings, ExerciseDatabase::Previous);
    // The year 2010 makes the previous exercise 2009, written after the server name with the Linux
    // base unchanged.
    EXPECT_EQ(previous.database, QStringLiteral("localhost:/dados/ARQ2009/VORN2009.FDB"));
    EXPECT_EQ(previous.clientLibrary, QStringLiteral("libfbclient.so"));
}
