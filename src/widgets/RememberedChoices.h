#pragma once

#include <QString>

namespace lrf::widgets {

// What the program remembers for each user between openings of its windows and between runs of
// the program (QSettings, user scope): the generator's folder and bimester, and the last
// document generated or opened, where the viewer starts. Nothing of it is a secret.
class RememberedChoices {
public:
    // The generator's output folder; empty when none was chosen yet.
    static QString generatorFolder();
    static void setGeneratorFolder(const QString& folder);
    // The generator's bimester, 1 to 6; 1 when none was chosen yet.
    static int generatorBimester();
    static void setGeneratorBimester(int bimester);
    // The folder of the last document generated or opened in the viewer; empty when none.
    static QString lastDocumentFolder();
    static void setLastDocumentFolder(const QString& folder);
};

}  // namespace lrf::widgets
