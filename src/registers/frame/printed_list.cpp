// The lists of the register windows.
#include "registers/frame/printed_list.h"

#include <filesystem>

#include "app/table_open.h"
#include "platform/osnovka/folders.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovka/temp.h"
#include "platform/osnovkax/textwindow.h"
#include "reports/frreportmanager.h"
#include "runtime/files.h"
#include "runtime/printer.h"

namespace registers::frame {

namespace {

// Joins name onto the program's folder (GDE_EXE) with the platform's separator; "REPORT/" + report
// gives the template inside its REPORT subfolder.
std::string in_program_folder(const std::string& name)
{
    return (std::filesystem::path(osnovka::GDE_EXE()) / name).string();
}

// The print table and its index are private to this run; both go when the list is done.
struct PrintTable {
    std::string dbf = osnovka::GDE_TMP("RG") + ".DBF";
    std::string ntx = osnovka::GDE_TMP("RI") + ".NTX";
    // Runs on every exit from FR_LISTA, even after a failed copy: REG is closed only when it is
    // open, inside an AreaKeeper so the current area is kept, and both files are erased either
    // way.
    ~PrintTable()
    {
        if (rt::USED("REG")) {
            rt::AreaKeeper keep;
            rt::SELECT("REG");
            rt::DBCLOSEAREA();
        }
        rt::FERASE(dbf);
        rt::FERASE(ntx);
    }
};

} // namespace

bool ENGINE_FILES_PRESENT(const std::string& report, const std::string& template_text)
{
    const std::string engine = in_program_folder("KORENDIR9.DLL");
    const std::string template_path = in_program_folder("REPORT/" + report);
    // The engine is checked first, so a missing engine hides a missing template; each failure
    // shows exactly one error box.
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

bool SHOW_ENGINE_LIST(const std::string& report, const std::vector<std::string>& aliases, const std::string& title)
{
    reports::frReportManager& FrPrn = reports::new_report_manager(std::string("KORENDIR9.DLL"));
    // A refused engine returns before any title, data set or template is given to the manager.
    if (!FrPrn.loaded())
        return false;   // the engine was refused, the box said why
    FrPrn.SetTitle(title);
    FrPrn.SetVisualActions(2.0);
    // Each alias is handed over with its own work-area number, so the template's data-set names
    // must match the aliases.
    for (const std::string& alias : aliases)
        FrPrn.SetWorkArea(alias, static_cast<double>(rt::AREA(alias)));
    FrPrn.LoadFromFile(in_program_folder("REPORT/" + report));
    FrPrn.ShowReport();
    FrPrn.ClearDataSets();
    FrPrn.DestroyFR();
    return true;
}

bool SHOW_TABLE_LIST(const std::string& report, const std::string& table, const std::string& notice,
                     const std::string& template_text)
{
    rt::AreaKeeper keep;
    if (!ENGINE_FILES_PRESENT(report, template_text))
        return false;
    if (!app::USE_OR_NOTICE(table, "REG", true, notice))
        return false;
    rt::DBGOTOP();
    // REG is closed whether or not the engine was refused, and keep then brings the caller's area
    // back.
    const bool shown = SHOW_ENGINE_LIST(report, {"REG"});
    rt::SELECT("REG");
    rt::DBCLOSEAREA();
    return shown;
}

bool FR_LISTA(const PrintedList& list)
{
    rt::AreaKeeper keep;
    if (!ENGINE_FILES_PRESENT(list.report, list.report))
        return false;
    // Declared before keep_row, so on return keep_row restores the row first, then the print table
    // is closed and erased, then keep restores the caller's area.
    PrintTable table;
    rt::SELECT(list.alias);
    struct KeepRow {
        int area = rt::SELECT();
        std::uint32_t recno = rt::RECNO();
        ~KeepRow()
        {
            // The row is restored only when the list's area is still open; otherwise nothing is
            // moved.
            if (rt::SELECT(area) && rt::USED())
                rt::DBGOTO(recno);
        }
    } keep_row;
    rt::UseOptions reg;
    reg.alias = "REG";
    reg.shared = false;
    // The three steps stop at the first failure and the box shows its reason; the print table's
    // destructor still removes whatever was written.
    if (!rt::COPY_TO(table.dbf, {}, list.marked) || !rt::USE(table.dbf, reg)
        || !rt::INDEX_ON(list.order_key, table.ntx)) {
        osnovka::C_GRESKA(rt::last_error(), "Nema liste za štampu:");
        return false;
    }
    rt::DBGOTOP();
    return SHOW_ENGINE_LIST(list.report, {"REG"}, list.title);
}

std::string TEXT_LIST(const std::string& title, const std::string& heading,
                      const std::function<std::string(long)>& row_line)
{
    const std::string file = osnovkax::CTXT();
    rt::FERASE(file);
    if (!rt::PRINTER_OPEN(file, 2)) {
        osnovka::C__GRESKA("Lista nije zapisana:;" + file + ";" + rt::last_error(), "STOP");
        return "";
    }
    bool written = true;
    // Each call comes before && written, so every line is still attempted after an earlier
    // failure; written only records that one failed.
    for (const std::string& line : {std::string(" "), title, std::string(" "), heading, std::string(" ")})
        written = rt::PRINTER_LINE(line) && written;
    long n = 0;
    for (rt::DBGOTOP(); !rt::EOF_(); rt::DBSKIP())
        written = rt::PRINTER_LINE(row_line(++n)) && written;
    rt::DBGOTOP();
    written = rt::PRINTER_LINE(" ") && rt::PRINTER_LINE(" ") && written;
    // Closing is attempted even after a failed line; any failure ends in the same box and an empty
    // name.
    written = rt::PRINTER_CLOSE() && written;
    if (!written) {
        osnovka::C__GRESKA("Lista nije zapisana:;" + file + ";" + rt::last_error(), "STOP");
        return "";
    }
    return file;
}

} // namespace registers::frame
