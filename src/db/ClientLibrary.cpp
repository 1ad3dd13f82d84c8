#include "db/ClientLibrary.h"

#include <dlfcn.h>

#include <QFile>
#include <map>
#include <memory>
#include <mutex>

#include "db/Database.h"
#include "db/EmbeddedEngine.h"

namespace lrf::db {

namespace {

using MasterEntry = Firebird::IMaster* (*)();

[[noreturn]] void throwMissing(const QString& name, const QString& reason) {
    throw ClientLibraryMissing(
        QStringLiteral("Não foi possível carregar a biblioteca cliente do Firebird \"%1\": %2")
            .arg(name, reason));
}

// The loader's own account of its last failure, in the system's words.
QString loaderError() {
    const char* reason = dlerror();
    return reason ? QString::fromLocal8Bit(reason) : QStringLiteral("motivo desconhecido");
}

}  // namespace

ClientLibrary::ClientLibrary(QString name, Firebird::IMaster* master, SqlStateEntry sqlStateEntry)
    : name_(std::move(name)),
      master_(master),
      util_(master->getUtilInterface()),
      sqlStateEntry_(sqlStateEntry) {}

QString ClientLibrary::sqlState(const intptr_t* errors) const {
    if (!sqlStateEntry_)
        return {};
    char state[6] = {};  // five characters and the end
    sqlStateEntry_(state, errors);
    return QString::fromLatin1(state);
}

ClientLibrary& ClientLibrary::load(const QString& name) {
    static std::mutex mutex;
    // Never destroyed nor unloaded: connections may still be closing while the process ends.
    static auto* loaded = new std::map<QString, std::unique_ptr<ClientLibrary>>;

    const std::lock_guard lock(mutex);
    if (const auto found = loaded->find(name); found != loaded->end())
        return *found->second;

    // An empty name would make dlopen hand back the program itself.
    if (name.trimmed().isEmpty())
        throwMissing(name, QStringLiteral("nenhum nome de biblioteca foi informado"));
    // The engine reads its surroundings when the library first starts.
    detail::prepareEmbeddedEngine();
    dlerror();
    void* handle = dlopen(QFile::encodeName(name).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        throwMissing(name, loaderError());
    void* symbol = dlsym(handle, "fb_get_master_interface");
    if (!symbol) {
        const QString reason = loaderError();
        dlclose(handle);
        throwMissing(name, reason);
    }
    const auto entry = reinterpret_cast<MasterEntry>(symbol);
    Firebird::IMaster* master = entry();
    if (!master) {
        dlclose(handle);
        throwMissing(name, QStringLiteral("fb_get_master_interface não devolveu a interface do cliente"));
    }
    const auto sqlStateEntry = reinterpret_cast<SqlStateEntry>(dlsym(handle, "fb_sqlstate"));
    auto library = std::unique_ptr<ClientLibrary>(new ClientLibrary(name, master, sqlStateEntry));
    ClientLibrary& result = *library;
    loaded->emplace(name, std::move(library));
    return result;
}

}  // namespace lrf::db
