#include "runtime/printer.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "runtime/codepage.h"
#include "runtime/error.h"
#include "runtime/filelock.h"
#include "runtime/files.h"
#include "runtime/process_state.h"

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

} // namespace

bool PRINTER_OPEN(const std::string& file, int margin)
{
    PrinterOutput& out = proc().printer;
    if (out.fd >= 0)
        PRINTER_CLOSE();
    const std::filesystem::path p = resolve_path(file);
    if (p.empty())
        return false;
    // A new file is made at once; an existing one is written over unless it is a table or
    // index someone has open.
    out.fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (out.fd < 0 && errno == EEXIST) {
        if (file_is_held(p)) {
            set_last_error("DATOTEKA JE OTVORENA: " + p.string());
            return false;
        }
        out.fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    }
    if (out.fd < 0) {
        set_last_error("NE MOGU DA OTVORIM DATOTEKU ZA ŠTAMPU: " + p.string());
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
