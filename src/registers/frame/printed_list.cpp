// The printed list of a register window.
#include "registers/frame/printed_list.h"

#include <filesystem>

#include "platform/osnovka/folders.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovka/temp.h"
#include "reports/frreportmanager.h"
#include "runtime/files.h"

namespace registers::frame {

namespace {

std::string in_program_folder(const std::string& name)
{
    return (std::filesystem::path(osnovka::GDE_EXE()) / name).string();
}

// The print table and its index are private to this run; both go when the list is done.
struct PrintTable {
    std::string dbf = osnovka::GDE_TMP("RG") + ".DBF";
    std::string ntx = osnovka::GDE_TMP("RI") + ".NTX";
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

void show(const PrintedList& list, const std::string& template_path)
{
    reports::frReportManager& FrPrn = reports::new_report_manager("KORENDIR9.DLL");
    FrPrn.SetTitle(list.title);
    FrPrn.SetVisualActions(2.0);
    FrPrn.SetWorkArea(std::string("REG"), static_cast<double>(rt::AREA("REG")));
    FrPrn.LoadFromFile(template_path);
    FrPrn.ShowReport();
    FrPrn.ClearDataSets();
    FrPrn.DestroyFR();
}

} // namespace

bool FR_LISTA(const PrintedList& list)
{
    rt::AreaKeeper keep;
    const std::string engine = in_program_folder("KORENDIR9.DLL");
    const std::string template_path = in_program_folder("REPORT/" + list.report);
    if (!rt::FILE_EXISTS(engine)) {
        osnovka::C_GRESKA(engine, "Nema programa:");
        return false;
    }
    if (!rt::FILE_EXISTS(template_path)) {
        osnovka::C_GRESKA(list.report, "Nema report fajla:");
        return false;
    }
    PrintTable table;
    rt::SELECT(list.alias);
    struct KeepRow {
        int area = rt::SELECT();
        std::uint32_t recno = rt::RECNO();
        ~KeepRow()
        {
            if (rt::SELECT(area) && rt::USED())
                rt::DBGOTO(recno);
        }
    } keep_row;
    rt::UseOptions reg;
    reg.alias = "REG";
    reg.shared = false;
    if (!rt::COPY_TO(table.dbf, {}, list.marked) || !rt::USE(table.dbf, reg)
        || !rt::INDEX_ON(list.order_key, table.ntx)) {
        osnovka::C_GRESKA(rt::last_error(), "Nema liste za štampu:");
        return false;
    }
    rt::DBGOTOP();
    show(list, template_path);
    return true;
}

} // namespace registers::frame
