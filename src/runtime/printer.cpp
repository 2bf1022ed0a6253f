#include "runtime/printer.h"

#include <cstdio>

#include "runtime/codepage.h"
#include "runtime/error.h"
#include "runtime/filelock.h"
#include "runtime/files.h"
#include "runtime/process_state.h"

namespace rt {

bool PRINTER_OPEN(const std::string& file, int margin)
{
    PrinterOutput& out = proc().printer;
    if (out.file)
        PRINTER_CLOSE();
    const std::filesystem::path p = resolve_path(file);
    if (p.empty())
        return false;
    if (file_is_held(p)) {   // a table or index someone has open is never overwritten
        set_last_error("DATOTEKA JE OTVORENA: " + p.string());
        return false;
    }
    out.file = std::fopen(p.c_str(), "wbe");
    if (!out.file) {
        set_last_error("NE MOGU DA OTVORIM DATOTEKU ZA ŠTAMPU: " + p.string());
        return false;
    }
    out.path = p.string();
    out.margin = margin > 0 ? margin : 0;
    out.failed = false;
    return true;
}

bool PRINTER_LINE(const std::string& text)
{
    PrinterOutput& out = proc().printer;
    if (!out.file)
        return false;
    const std::string bytes = "\r\n" + std::string(static_cast<std::size_t>(out.margin), ' ') + to_cp1250(text);
    if (std::fwrite(bytes.data(), 1, bytes.size(), out.file) != bytes.size()) {
        out.failed = true;
        set_last_error("GREŠKA PRI UPISU: " + out.path);
        return false;
    }
    return true;
}

bool PRINTER_CLOSE()
{
    PrinterOutput& out = proc().printer;
    if (!out.file)
        return false;
    const bool ok = std::fclose(out.file) == 0 && !out.failed;
    out.file = nullptr;
    if (!ok)
        set_last_error("GREŠKA PRI UPISU: " + out.path);
    return ok;
}

bool PRINTER_IS_OPEN() { return proc().printer.file != nullptr; }

} // namespace rt
