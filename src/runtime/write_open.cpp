#include "runtime/write_open.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace rt {

namespace {

const char* const kLink = "DATOTEKA JE SIMBOLIČKA VEZA (LINK), PROGRAM NE PIŠE KROZ NJU";
const char* const kNames = "DATOTEKA IMA VIŠE IMENA (HARD LINK), PROGRAM NE PIŠE U NJU";
const char* const kKind = "NA MESTU DATOTEKE JE FOLDER, CEV ILI UREĐAJ, PROGRAM NE PIŠE U NJU";

std::string refusal_of(const struct stat& st)
{
    if (S_ISLNK(st.st_mode))
        return kLink;
    if (!S_ISREG(st.st_mode))
        return kKind;
    // No name at all is no one's file: one renamed over or removed just after it was opened,
    // which the opener finds and opens again (see names_file).
    if (st.st_nlink > 1)
        return kNames;
    return "";
}

} // namespace

std::string link_refusal() { return kLink; }

std::string unfit_to_write(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return "NE MOGU DA PROVERIM DATOTEKU (" + std::string(std::strerror(errno)) + ")";
    return refusal_of(st);
}

std::string unfit_name(const std::filesystem::path& p)
{
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0)
        return "";
    return refusal_of(st);
}

} // namespace rt
