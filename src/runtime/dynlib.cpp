#include "runtime/dynlib.h"

#include <dlfcn.h>

#include "runtime/error.h"
#include "runtime/files.h"
#include "runtime/process_state.h"

namespace rt {

namespace {

void record_dl_error(const std::string& fallback)
{
    const char* text = ::dlerror();
    proc().dl_error = text ? text : fallback;
    set_last_error(proc().dl_error);
}

} // namespace

LibHandle DLLLOAD(const std::string& path)
{
    const std::filesystem::path resolved = resolve_path(path);
    if (resolved.empty()) {
        proc().dl_error = "PUTANJA NIJE DOSTUPNA: " + path;
        return nullptr;
    }
    ::dlerror();
    LibHandle lib = ::dlopen(resolved.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!lib) {
        record_dl_error("cannot load " + resolved.string());
        return nullptr;
    }
    proc().dl_error.clear();
    return lib;
}

void* DLLBIND(LibHandle lib, const std::string& entry)
{
    if (!lib) {
        proc().dl_error = "no library";
        return nullptr;
    }
    ::dlerror();
    void* symbol = ::dlsym(lib, entry.c_str());
    if (!symbol) {
        record_dl_error("undefined symbol: " + entry);
        return nullptr;
    }
    proc().dl_error.clear();
    return symbol;
}

bool DLLUNLOAD(LibHandle lib)
{
    if (!lib)
        return false;
    ::dlerror();
    if (::dlclose(lib) != 0) {
        record_dl_error("cannot release the library");
        return false;
    }
    return true;
}

std::string DLLERROR() { return proc().dl_error; }

} // namespace rt
