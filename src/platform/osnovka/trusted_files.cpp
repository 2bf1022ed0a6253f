#include "platform/osnovka/trusted_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/osnovka/messages.h"

namespace osnovka {

namespace {

bool own_or_root(const struct stat& st) { return st.st_uid == ::geteuid() || st.st_uid == 0; }

std::string file_refused(const std::filesystem::path& file, const std::string& why)
{
    return file.string() + ": " + why + ";Ovaj fajl sme da menja samo korisnik ovog računara ili root.";
}

// Why files of the folder cannot be trusted whoever owns them; "" when they can.
std::string untrusted_folder(const std::filesystem::path& folder)
{
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0)
        return folder.string() + ": " + std::strerror(errno);
    if (!own_or_root(st))
        return folder.string() + ": folder pripada drugom korisniku;"
                                 "Folder programa treba da pripada korisniku ovog računara ili root-u.";
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) && !(st.st_mode & S_ISVTX))
        return folder.string() + ": u folderu i drugi korisnici mogu da podmeću i preimenuju fajlove;"
                                 "Zaštitite folder: chmod +t " + folder.string()
               + " (fajl tada sme da preimenuje ili obriše samo njegov vlasnik);ili zabranite upis drugima: chmod go-w "
               + folder.string() + ".";
    return "";
}

std::filesystem::path folder_of(const std::filesystem::path& file)
{
    const std::filesystem::path folder = file.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

} // namespace

std::string untrusted_file(const std::filesystem::path& file)
{
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0)
        return errno == ENOENT ? "" : file.string() + ": " + std::strerror(errno);
    const std::filesystem::path folder = folder_of(file);
    if (std::string refused = untrusted_folder(folder); !refused.empty())
        return refused;
    if (!own_or_root(st))
        return file_refused(file, "fajl pripada drugom korisniku");
    if (S_ISLNK(st.st_mode)) {
        if (::stat(file.c_str(), &st) != 0)
            return errno == ENOENT ? "" : file.string() + ": " + std::strerror(errno);
        std::error_code ec;
        const std::filesystem::path target = std::filesystem::canonical(file, ec);
        if (ec)
            return file.string() + ": " + ec.message();
        const std::filesystem::path target_folder = folder_of(target);
        const bool same_folder = std::filesystem::equivalent(target_folder, folder, ec) && !ec;
        if (std::string refused = same_folder ? "" : untrusted_folder(target_folder); !refused.empty())
            return refused;
    }
    if (!own_or_root(st))
        return file_refused(file, "fajl pripada drugom korisniku");
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        return file_refused(file, "fajl mogu da menjaju i drugi korisnici");
    return "";
}

void untrusted_file_box(const std::string& what, const std::string& reason)
{
    C__GRESKA(what + ";" + reason, "STOP");
}

} // namespace osnovka
