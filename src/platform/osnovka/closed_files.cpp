/*
 * Builds the lines of a message telling why the effective user may not read, or where asked write,
 * a regular file, and who can open it. The file's owner, group and rights are stated, followed by
 * the command or person that grants access. closed_file_lines returns nothing when the file is
 * missing, is not a regular file, or is allowed.
 */
#include "platform/osnovka/closed_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <system_error>

#include "platform/osnovka/office_tool.h"
#include "runtime/file_rights.h"
#include "runtime/owners.h"

namespace osnovka {

namespace {

std::string owner_name(uid_t uid)
{
    const std::optional<rt::UserEntry> owner = rt::user_entry(uid);
    return owner ? owner->name : std::to_string(uid);
}

// The rights as ls shows them: -rw-r-----.
std::string rights_text(mode_t mode)
{
    // The nine rights bits run from 8 down to 0, and (8 - bit) % 3 picks r, w or x. For example,
    // mode 0640 gives "-rw-r-----".
    std::string text = S_ISDIR(mode) ? "d" : "-";
    const char* letters = "rwx";
    for (int bit = 8; bit >= 0; --bit)
        text += (mode & (1u << bit)) ? letters[(8 - bit) % 3] : '-';
    return text;
}

} // namespace

std::vector<std::string> closed_file_lines(const std::filesystem::path& named, bool write)
{
    std::error_code ec;
    const std::filesystem::path whole = std::filesystem::absolute(named, ec);
    // The absolute path is used when it can be formed, else the name as given; either way it is
    // normalised.
    const std::filesystem::path file = (ec ? named : whole).lexically_normal();
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    // AT_EACCESS checks with the effective user and group, the ones the program acts as.
    const bool reads = ::faccessat(AT_FDCWD, file.c_str(), R_OK, AT_EACCESS) == 0;
    const bool writes = !write || ::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) == 0;
    // errno still holds the failed write check's reason; EROFS means the disk is mounted
    // read-only.
    const bool read_only_disk = !writes && errno == EROFS;
    // Allowed by the rights, or refused for the disk: the refusal is not the file's rights.
    if (reads && (writes || read_only_disk))
        return {};
    const std::string owner = owner_name(st.st_uid);
    const std::string rights = " (vlasnik " + owner + ", grupa " + rt::group_name(st.st_gid) + ", prava "
                               + rights_text(st.st_mode) + ")";
    std::vector<std::string> lines;
    lines.push_back(reads ? "Fajl je za ovog korisnika samo za čitanje" + rights + ":"
                          : "Vlasnik je fajl zatvorio za ovog korisnika" + rights + ":");
    lines.push_back(file.string());
    const std::string add = write ? "rw" : "r";
    // When the effective user owns the file, that user can change its rights alone.
    if (st.st_uid == ::geteuid()) {
        lines.push_back("Otvorite ga sebi:");
        lines.push_back("chmod u+" + add + " -- " + shell_path(file));
    } else if (const std::optional<gid_t> office = rt::office_above(file)) {
        // The line only where the tool opens it (office_opening: the rule the tool applies).
        const std::string group = rt::group_name(*office);
        // office_opening decides which line is added. Only Never returns early, without the tool's
        // command line.
        const OfficeOpening opening = office_opening(file);
        switch (opening.how) {
        case Opening::Opens:
            lines.push_back("Neka ga root otvori grupi operatera " + group + ":");
            break;
        case Opening::IfItIs:
            lines.push_back("Neka ga root otvori grupi operatera " + group + " (alat ga otvara samo ako je to zaista "
                            + opening.what + "):");
            break;
        case Opening::ShowsFirst:
            if (opening.what.empty())
                lines.push_back("Neka root prvo pogleda šta sadrži, pa ga otvori grupi operatera " + group
                                + " za čitanje (alat pokazuje sadržaj i daje komandu koja ga otvara):");
            else
                lines.push_back("Neka root prvo pogleda šta sadrži, pa ga otvori grupi operatera " + group
                                + " (alat pokazuje sadržaj i daje komandu koja ga otvara, samo ako je to zaista "
                                + opening.what + "):");
            break;
        case Opening::Never:
            lines.push_back("Alat kancelarije ga ne otvara grupi operatera " + group + ": " + opening.what + ".");
            return lines;
        }
        lines.push_back(office_tool_line(OfficeAct::Open, file));
    } else if (!write) {
        lines.push_back("Neka root dozvoli korisnicima da ga čitaju:");
        lines.push_back("sudo chmod a+r -- " + shell_path(file));
    } else {
        // When root owns the file, only the owner is named; otherwise the owner or root.
        lines.push_back("Pravo upisa ovom korisniku daje " + (st.st_uid == 0 ? owner : "vlasnik " + owner + " ili root") + ".");
    }
    return lines;
}

} // namespace osnovka
