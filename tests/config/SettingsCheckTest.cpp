/*
 * Writes a settings file into a temporary folder and checks what runSettingsProblem reports for
 * it. A missing base folder is reported only for a local installation, never when a server is
 * named.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "TempDir.h"
#include "config/Settings.h"
#include "config/SettingsCheck.h"

namespace lrf::config {
namespace {

// Returns the problem text, empty when there is none. The file is truncated on each call, so one
// folder serves several checks.
QString problemOf(const test::TempDir& folder, const QByteArray& text) {
    const QString ini = folder.file(QStringLiteral("Vorn.ini"));
    QFile file(ini);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    file.close();
    return runSettingsProblem(Settings(ini));
}

// The base folder of a server installation is the server's: it is not looked for here.
TEST(SettingsCheck, OnlyALocalInstallationsBaseFolderMustExistHere) {
    const test::TempDir folder;
    EXPECT_EQ(
        problemOf(folder, "[VORN]\r\nAno=2009\r\nServidor=db.prefeitura\r\nCaminho_Base_Dados=/srv/vorn\r\n"),
        QString());
    EXPECT_EQ(problemOf(folder, "[VORN]\r\nAno=2009\r\nServidor=\r\nCaminho_Base_Dados=" +
                                    folder.path().toUtf8() + "\r\n"),
              QString());
    EXPECT_TRUE(
        problemOf(folder, "[VORN]\r\nAno=2009\r\nCaminho_Base_Dados=/srv/vorn\r\n")
            .endsWith(QStringLiteral("a pasta \"/srv/vorn\" da chave \"Caminho_Base_Dados\" não existe.")));
}

}  // namespace
}  // namespace lrf::config
