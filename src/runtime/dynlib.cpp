/*
 * Loads shared libraries with dlopen and binds entry points with dlsym. Failures are kept as text
 * in the process state's dl_error, and loader failures also go to last_error. A successful load or
 * bind clears dl_error. DLLLOAD_OPENED keeps one descriptor per loaded file (device and inode) in
 * proc().opened_libraries, so the same file always goes by the same name.
 */
#include "runtime/dynlib.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "runtime/error.h"
#include "runtime/files.h"
#include "runtime/process_state.h"

namespace rt {

namespace {

// Takes the loader's own text when dlerror has one, otherwise the fallback. Callers clear dlerror
// before the call they check, so a stale message is never reported.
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
    // An empty result means the path could not be resolved. dl_error then names the path, and the
    // loader is never called.
    if (resolved.empty()) {
        proc().dl_error = "PUTANJA NIJE DOSTUPNA: " + path;
        return nullptr;
    }
    ::dlerror();
    // RTLD_NOW resolves every symbol at load time, so a missing one fails here rather than at its
    // first call. RTLD_NODELETE keeps the library mapped after dlclose.
    LibHandle lib = ::dlopen(resolved.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!lib) {
        record_dl_error("cannot load " + resolved.string());
        return nullptr;
    }
    proc().dl_error.clear();
    return lib;
}

LibHandle DLLLOAD_OPENED(int fd, const std::string& name)
{
    struct stat st{};
    if (::fstat(fd, &st) != 0) {
        proc().dl_error = name + ": " + std::strerror(errno);
        set_last_error(proc().dl_error);
        return nullptr;
    }
    // A file loaded before is loaded again under the name it was loaded by: a new name for
    // it would stay with the library, and once its number was used again by another file
    // the loader would hand back this library for that file.
    std::vector<OpenedLibrary>& kept = proc().opened_libraries;
    const auto same = std::find_if(kept.begin(), kept.end(), [&st](const OpenedLibrary& k) {
        return k.device == st.st_dev && k.inode == st.st_ino;
    });
    // A file seen before reuses its kept descriptor. A new file gets a duplicate numbered 3 or
    // above with close-on-exec, so the caller may close fd afterwards.
    const int own = same != kept.end() ? same->fd : ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    if (own < 0) {
        proc().dl_error = name + ": " + std::strerror(errno);
        set_last_error(proc().dl_error);
        return nullptr;
    }
    // Naming the descriptor makes the loader open exactly the file behind it, e.g. descriptor 7
    // gives "/proc/self/fd/7".
    const std::string opened = "/proc/self/fd/" + std::to_string(own);
    ::dlerror();
    LibHandle lib = ::dlopen(opened.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!lib) {
        // Saved because close and the string work below may change errno; it is restored before
        // returning.
        const int load_errno = errno;
        // Only a descriptor made by this call is closed; a kept one stays with its library.
        if (same == kept.end())
            ::close(own);
        // The loader's words name the descriptor: the file's own name instead.
        const char* text = ::dlerror();
        const std::string why = text ? text : "cannot load";
        // A loader text such as "/proc/self/fd/7: invalid ELF header" becomes name + ": invalid
        // ELF header". A text not starting with that path gets name and ": " put before it.
        proc().dl_error = why.rfind(opened, 0) == 0 ? name + why.substr(opened.size()) : name + ": " + why;
        set_last_error(proc().dl_error);
        errno = load_errno;
        return nullptr;
    }
    // The descriptor is kept open from here on, so its number cannot name another file while the
    // library stays loaded.
    if (same == kept.end())
        kept.push_back(OpenedLibrary{static_cast<unsigned long long>(st.st_dev),
                                     static_cast<unsigned long long>(st.st_ino), own});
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
    // A null result counts as a missing entry.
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
    // On success dl_error is left as it was.
    if (::dlclose(lib) != 0) {
        record_dl_error("cannot release the library");
        return false;
    }
    return true;
}

std::string DLLERROR() { return proc().dl_error; }

} // namespace rt
