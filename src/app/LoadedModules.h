#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace lrf::app {

// One module mapped into the running process: the program file or a shared library.
struct LoadedModule {
    QString path;                   // the file it was loaded from
    QString fileName;               // the file's name without its directory
    QString soname;                 // the name the library gives itself; empty for the program
    QStringList requiredLibraries;  // the libraries it needs, as its dynamic section lists them
};

// Every module of the process, the program first, in load order, as the dynamic loader reports
// them. The kernel's virtual helper object, which has no file, is left out.
QList<LoadedModule> loadedModules();

}  // namespace lrf::app
