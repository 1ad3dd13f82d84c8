/*
 * Lists the modules mapped into the process by walking them with dl_iterate_phdr and reading each
 * module's dynamic section straight from memory. collect is called once per module, sharing one
 * Collector, whose first flag marks the first call as the program. describe pulls the string
 * table, DT_NEEDED and DT_SONAME entries from the dynamic section. It leaves the names empty when
 * a module has no dynamic section or no string table.
 */
#include "app/LoadedModules.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <elf.h>
#include <link.h>

namespace lrf::app {

namespace {

struct Collector {
    QList<LoadedModule> modules;
    // True until the first callback has run; the loader reports the main program first.
    bool first = true;
};

LoadedModule describe(const dl_phdr_info& info, const QString& path) {
    LoadedModule module;
    module.path = path;
    module.fileName = QFileInfo(path).fileName();

    const ElfW(Dyn)* dynamic = nullptr;
    // The dynamic section's run-time address is the module's load base plus the PT_DYNAMIC
    // segment's virtual address; if several such headers appear, the last one is used.
    for (ElfW(Half) i = 0; i < info.dlpi_phnum; ++i) {
        if (info.dlpi_phdr[i].p_type == PT_DYNAMIC)
            dynamic = reinterpret_cast<const ElfW(Dyn)*>(info.dlpi_addr + info.dlpi_phdr[i].p_vaddr);
    }
    if (!dynamic)
        return module;

    ElfW(Addr) strtab = 0;
    ElfW(Xword) strsz = 0;
    QList<ElfW(Xword)> needed;
    ElfW(Xword) soname = 0;
    bool hasSoname = false;
    for (const ElfW(Dyn)* d = dynamic; d->d_tag != DT_NULL; ++d) {
        switch (d->d_tag) {
            case DT_STRTAB:
                strtab = d->d_un.d_ptr;
                break;
            case DT_STRSZ:
                strsz = d->d_un.d_val;
                break;
            case DT_NEEDED:
                needed.append(d->d_un.d_val);
                break;
            case DT_SONAME:
                soname = d->d_un.d_val;
                hasSoname = true;
                break;
            default:
                break;
        }
    }
    // Without both the table's address and its size, no name can be read, so only the path and
    // file name are filled in.
    if (strtab == 0 || strsz == 0)
        return module;
    // The loader relocates the string table address in place on most systems, not on all.
    if (strtab < info.dlpi_addr)
        strtab += info.dlpi_addr;
    const char* strings = reinterpret_cast<const char*>(strtab);
    // An offset at or beyond strsz yields an empty string instead of being read.
    auto text = [&](ElfW(Xword) offset) {
        return offset < strsz ? QString::fromLocal8Bit(strings + offset) : QString();
    };
    for (ElfW(Xword) offset : needed)
        module.requiredLibraries.append(text(offset));
    if (hasSoname)
        module.soname = text(soname);
    return module;
}

int collect(dl_phdr_info* info, size_t, void* data) {
    auto* collector = static_cast<Collector*>(data);
    // The main program's entry may carry an empty dlpi_name, so its path is taken from
    // /proc/self/exe, and failing that from Qt.
    const bool isProgram = collector->first;
    collector->first = false;
    QString path = QString::fromLocal8Bit(info->dlpi_name);
    if (isProgram && path.isEmpty())
        path = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    if (path.isEmpty())
        path = QCoreApplication::applicationFilePath();
    // linux-vdso.so.1 and the like are named without a directory: no file stands behind them.
    if (!isProgram && !path.contains(QLatin1Char('/')))
        return 0;
    collector->modules.append(describe(*info, path));
    // Returning 0 lets dl_iterate_phdr go on to the next module; a nonzero value would end the
    // walk.
    return 0;
}

}  // namespace

QList<LoadedModule> loadedModules() {
    Collector collector;
    dl_iterate_phdr(&collect, &collector);
    return collector.modules;
}

}  // namespace lrf::app
