#include "runtime/printer.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "runtime/codepage.h"
#include "runtime/error.h"
#include "runtime/file_rights.h"
#include "runtime/filelock.h"
#include "runtime/files.h"
#include "runtime/process_state.h"
#include "runtime/write_open.h"

namespace rt {

namespace {

// The lines are gathered and written in blocks of about this size; a report of ordinary
// length goes to the file in one write at the close.
constexpr std::size_t kBlock = 64 * 1024;

bool write_pending(PrinterOutput& out)
{
    const char* data = out.pending.data();
    std::size_t left = out.pending.size();
    while (left > 0) {
        const ssize_t n = ::write(out.fd, data, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            out.failed = true;
            break;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    out.pending.clear();
    return !out.failed;
}

// Opens the existing file p to be written over: a regular file of one name, emptied first,
// or a character device (a printer, /dev/null), which nobody but root makes; a link at the
// name is not followed. -1 where refused (errno ELOOP or EINVAL, the reason in last_error())
// or not opened.
int open_existing_output(int folder_fd, const std::filesystem::path& p)
{
    const int fd = ::openat(folder_fd, p.filename().c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ELOOP)
            set_last_error(link_refusal() + ": " + p.string());
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISCHR(st.st_mode)) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        return fd;
    }
    std::string unfit = unfit_to_write(fd);
    if (unfit.empty())
        unfit = foreign_file(fd, folder_fd, p);   // another user's file stays theirs: not written
    if (!unfit.empty() || ::ftruncate(fd, 0) != 0) {
        ::close(fd);
        if (!unfit.empty()) {
            set_last_error(unfit + ": " + p.string());
            errno = EINVAL;
        }
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

} // namespace

bool PRINTER_OPEN(const std::string& file, int margin)
{
    PrinterOutput& out = proc().printer;
    if (out.fd >= 0)
        PRINTER_CLOSE();
    const std::filesystem::path p = resolve_path(file);
    if (p.empty())
        return false;
    // A new file is made at once, with a new file's rights of its folder; an existing one is
    // written over unless it is a table or index someone has open. Never through a link or
    // into a file of more names (see open_to_write).
    // The folder is reached without another user's link on the way (write_open.h).
    const int folder_fd = open_folder_to_write(p.parent_path());
    if (folder_fd < 0)
        return false;
    const std::string name = p.filename().string();
    out.fd = ::openat(folder_fd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out.fd >= 0)
        give_new_file_rights(out.fd, new_file_rights_at(folder_fd));
    if (out.fd < 0 && errno == EEXIST) {
        if (file_is_held(p)) {
            ::close(folder_fd);
            set_last_error("DATOTEKA JE OTVORENA: " + p.string());
            return false;
        }
        out.fd = open_existing_output(folder_fd, p);
    }
    const int error = errno;
    ::close(folder_fd);
    if (out.fd < 0) {
        if (error != ELOOP && error != EINVAL)
            set_last_error("NE MOGU DA OTVORIM DATOTEKU ZA ŠTAMPU: " + p.string() + " (" + std::strerror(error) + ")");
        return false;
    }
    out.path = p.string();
    out.margin = margin > 0 ? margin : 0;
    out.failed = false;
    out.pending.clear();
    return true;
}

bool PRINTER_LINE(std::string_view text)
{
    PrinterOutput& out = proc().printer;
    if (out.fd < 0)
        return false;
    if (!out.failed) {
        std::string& buf = out.pending;
        buf += "\r\n";
        buf.append(static_cast<std::size_t>(out.margin), ' ');
        // Code page 1250 takes one byte per character: never more bytes than the UTF-8 text.
        const std::size_t at = buf.size();
        buf.resize(at + text.size());
        buf.resize(at + to_cp1250_into(text, buf.data() + at, text.size()));
        if (buf.size() >= kBlock)
            write_pending(out);
    }
    if (out.failed) {
        set_last_error("GREŠKA PRI UPISU: " + out.path);
        return false;
    }
    return true;
}

bool PRINTER_CLOSE()
{
    PrinterOutput& out = proc().printer;
    if (out.fd < 0)
        return false;
    if (!out.failed)
        write_pending(out);
    const bool ok = ::close(out.fd) == 0 && !out.failed;
    out.fd = -1;
    out.pending.clear();
    if (!ok)
        set_last_error("GREŠKA PRI UPISU: " + out.path);
    return ok;
}

bool PRINTER_IS_OPEN() { return proc().printer.fd >= 0; }

} // namespace rt
