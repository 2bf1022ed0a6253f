/*
 * Shared list output for registers. One function checks that the report engine and a template
 * exist in the program folder, and another runs the report manager over named work areas.
 * SHOW_TABLE_LIST combines the two over a second, shared copy of a table. TEXT_LIST writes a
 * plain-text list of the current area through the printer output into a temporary file.
 */
#include "registers/orders/engine_list.h"

#include <filesystem>

#include "app/table_open.h"
#include "platform/osnovka/folders.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovkax/textwindow.h"
#include "reports/frreportmanager.h"
#include "runtime/files.h"
#include "runtime/printer.h"
#include "runtime/workarea.h"

namespace registers::nalozi {

namespace {

std::string in_program_folder(const std::string& name)
{
    // The path is joined with std::filesystem, so the separator is the platform's own.
    return (std::filesystem::path(osnovka::GDE_EXE()) / name).string();
}

} // namespace

bool ENGINE_FILES_PRESENT(const std::string& report, const std::string& template_text)
{
    const std::string engine = in_program_folder("KORENDIR9.DLL");
    const std::string template_path = in_program_folder("REPORT/" + report);
    if (!rt::FILE_EXISTS(engine)) {
        osnovka::C_GRESKA(engine, "Nema programa:");
        return false;
    }
    if (!rt::FILE_EXISTS(template_path)) {
        osnovka::C_GRESKA(template_text.empty() ? template_path : template_text, "Nema report fajla:");
        return false;
    }
    return true;
}

void SHOW_ENGINE_LIST(const std::string& report, const std::vector<std::string>& aliases)
{
    reports::frReportManager& FrPrn = reports::new_report_manager(std::string("KORENDIR9.DLL"));
    FrPrn.SetTitle(std::string(kListTitle));
    FrPrn.SetVisualActions(2.0);
    for (const std::string& alias : aliases)
        FrPrn.SetWorkArea(alias, static_cast<double>(rt::AREA(alias)));
    FrPrn.LoadFromFile(in_program_folder("REPORT/" + report));
    FrPrn.ShowReport();
    FrPrn.ClearDataSets();
    FrPrn.DestroyFR();
}

bool SHOW_TABLE_LIST(const std::string& report, const std::string& table, const std::string& notice)
{
    rt::AreaKeeper keep;
    // report is also passed as template_text, so a missing template is named by its bare name.
    if (!ENGINE_FILES_PRESENT(report, report))
        return false;
    if (!app::USE_OR_NOTICE(table, "REG", true, notice))
        return false;
    rt::DBGOTOP();
    SHOW_ENGINE_LIST(report, {"REG"});
    // REG is selected again before closing, so the close hits the second copy and not whatever
    // area is current.
    rt::SELECT("REG");
    rt::DBCLOSEAREA();
    return true;
}

std::string TEXT_LIST(const std::string& title, const std::string& heading,
                      const std::function<std::string(long)>& row_line)
{
    const std::string file = osnovkax::CTXT();
    // Any file of that name is removed first, so nothing of an earlier file can remain.
    rt::FERASE(file);
    if (!rt::PRINTER_OPEN(file, 2)) {
        osnovka::C__GRESKA("Lista nije zapisana:;" + file + ";" + rt::last_error(), "STOP");
        return "";
    }
    bool written = true;
    for (const std::string& line : {std::string(" "), title, std::string(" "), heading, std::string(" ")})
        written = rt::PRINTER_LINE(line) && written;
    long n = 0;
    for (rt::DBGOTOP(); !rt::EOF_(); rt::DBSKIP())
        written = rt::PRINTER_LINE(row_line(++n)) && written;
    rt::DBGOTOP();
    written = rt::PRINTER_LINE(" ") && rt::PRINTER_LINE(" ") && written;
    // The close is tried even after a failed line, so the file is not left open.
    written = rt::PRINTER_CLOSE() && written;
    if (!written) {
        osnovka::C__GRESKA("Lista nije zapisana:;" + file + ";" + rt::last_error(), "STOP");
        return "";
    }
    return file;
}

} // namespace registers::nalozi
