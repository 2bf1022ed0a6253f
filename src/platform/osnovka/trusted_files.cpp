#include "platform/osnovka/trusted_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/osnovka/messages.h"

namespace osnovka {

namespace {

bool own_or_root(const struct stat& st) { return st.st_uid == ::geteuid() || st.st_uid == 0; }

} // namespace

std::string untrusted_file(const std::filesystem::path& file)
{
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0)
        return errno == ENOENT ? "" : file.string() + ": " + std::strerror(errno);
    if (!own_or_root(st))
        return file.string() + ": fajl pripada drugom korisniku";
    if (S_ISLNK(st.st_mode) && ::stat(file.c_str(), &st) != 0)
        return errno == ENOENT ? "" : file.string() + ": " + std::strerror(errno);
    if (!own_or_root(st))
        return file.string() + ": fajl pripada drugom korisniku";
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        return file.string() + ": fajl mogu da menjaju i drugi korisnici";
    return "";
}

void untrusted_file_box(const std::string& what, const std::string& reason)
{
    C__GRESKA(what + ";" + reason + ";Ovaj fajl sme da menja samo korisnik ovog računara ili root.", "STOP");
}

} // namespace osnovka
