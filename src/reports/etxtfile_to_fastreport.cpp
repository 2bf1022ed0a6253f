#include "reports/etxtfile_to_fastreport.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/kit/kit.h"
#include "platform/osnovka/folders.h"
#include "platform/osnovka/ini.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovka/temp.h"
#include "platform/osnovka/viewer.h"
#include "reports/frreportmanager.h"
#include "reports/reports_state.h"
#include "runtime/callvalues.h"
#include "runtime/errhandler.h"
#include "runtime/files.h"
#include "runtime/text.h"
#include "runtime/workarea.h"

namespace reports {

namespace {

const std::string CRLF = "\r\n";

std::string text_or(const rt::Value& v, const std::string& fallback)
{
    return rt::is_nil(v) ? fallback : rt::as_text(v);
}

std::string in_program_folder(const std::string& name)
{
    return (std::filesystem::path(osnovka::GDE_EXE()) / name).string();
}

// The refusals: the runtime's own box, title "STOP", lines joined by CR LF.
void refuse(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + CRLF;
    rt::RUNTIME_MSGBOX(text, "STOP");
}

// The engine switch of the base library's INI: an empty value is "FR3", kept there where this
// user may store it (root's own settings are left as root wrote them).
std::string text_report_switch()
{
    std::string value = rt::as_text(osnovka::INI_READ("C", "FASTREPORT", "stampa_txt_fajla"));
    if (rt::ALLTRIM(value).empty()) {
        osnovka::keep_setting("C", "FASTREPORT", "stampa_txt_fajla", std::string("FR3"));
        value = "FR3";
    }
    return value;
}

// The lines of the text file, "|" turned into blanks; longest gets the longest length.
std::vector<std::string> text_lines(const std::string& file, std::size_t& longest)
{
    kit::Tokens tokens;
    kit::TOKENINIT(tokens, rt::STRTRAN(rt::MEMOREAD(file), "|", " "));
    std::vector<std::string> lines;
    longest = 0;
    while (!kit::TOKENEND(tokens)) {
        lines.push_back(kit::TOKENNEXT(tokens));
        longest = std::max(longest, rt::LEN(lines.back()));
    }
    return lines;
}

// The line table, open exclusive under DBFFILE with one record per line; false when it
// cannot be made (the reason shown: a line longer than a text field can hold, a full
// disk) or opened (the table-not-available notice).
bool open_line_table(const std::vector<std::string>& lines, std::size_t longest)
{
    const std::string table = osnovka::GDE_TMP("OC");
    const rt::Structure structure = {
        {"RED_", 'C', static_cast<int>(std::max<std::size_t>(longest, 1)), 0},
        {"NUM_", 'N', 7, 0},
    };
    if (!rt::DBCREATE(table, structure)) {
        refuse({"Tabela za tekst izveštaja nije napravljena:", rt::last_error()});
        return false;
    }
    rt::UseOptions open;
    open.alias = "DBFFILE";
    open.shared = false;
    if (!rt::USE(table, open)) {
        osnovka::S_NET(std::filesystem::path(table).filename().string());
        return false;
    }
    for (const std::string& line : lines) {
        if (!rt::DBAPPEND())
            throw rt::Error("Tabela za tekst izveštaja nije dopunjena: " + rt::last_error(), table);
        rt::FIELDPUT("RED_", line);
        rt::FIELDPUT("NUM_", static_cast<double>(rt::RECNO()));
    }
    rt::DBCOMMITALL();
    rt::SELECT("DBFFILE");
    return true;
}

void run_action(frReportManager& FrPrn, double nAkcija, const std::string& ExportFile)
{
    if (nAkcija == 0)
        FrPrn.DesignReport();
    if (nAkcija == 1)
        FrPrn.ShowReport();
    if (nAkcija == 2) {
        FrPrn.PrepareReport();
        FrPrn.Print(true);
    }
    if (nAkcija == 3) {
        rt::CallValueScope exports;
        exports.create("cExpObj", rt::call_value_of(std::string("PDFExport")));
        exports.create("cExpFile", rt::call_value_of(ExportFile));
        exports.create("lExpOpt", rt::call_value_of(false));
        exports.create("lExpOpen", rt::call_value_of(true));
        FrPrn.SetProperty(std::string("Report"), std::string("ShowProgress"), rt::call_value_of(true));
        FrPrn.PrepareReport();
        FrPrn.SetProperty(std::string("PDFExport"), std::string("ShowDialog"), rt::call_value_of(false));
        FrPrn.SetProperty(std::string("PDFExport"), std::string("OpenAfterExport"), rt::call_value_of(true));
        FrPrn.SetProperty(std::string("PDFExport"), std::string("FileName"), rt::call_value_of(ExportFile));
        FrPrn.DoExport(std::string("PDFExport"));
        FrPrn.SetProperty(std::string("Report"), std::string("ShowProgress"), rt::call_value_of(false));
    }
}

} // namespace

bool ETXTFILE_TO_FASTREPORT(const rt::Value& cTXTfile_, const rt::Value& cReport_File_, const rt::Value& nAkcija_,
                            const rt::Value& cFontname_, const rt::Value& nFontsize_, const rt::Value& cPL_)
{
    rt::AreaKeeper caller_area;
    const int caller = rt::SELECT();
    const std::string cTXTfile = text_or(cTXTfile_, in_program_folder(osnovka::USER_NAME() + "/T.TXT"));
    const std::string cReport_File = text_or(cReport_File_, in_program_folder("REPORT/TXT.FR3"));
    const double nAkcija = rt::is_nil(nAkcija_) ? 1 : rt::as_number(nAkcija_);

    if (text_report_switch() != "FR3") {
        return osnovka::LISTAJ(cTXTfile, "", false);
    }

    const std::string cFontname = text_or(cFontname_, "Consolas");
    const double nFontsize = rt::is_nil(nFontsize_) ? 8 : rt::as_number(nFontsize_);
    const std::string cPL = text_or(cPL_, "P");

    rt::CallValueScope named;
    named.create("orjentacija", rt::call_value_of(cPL != "L"));
    named.create("font_name", rt::call_value_of(cFontname));
    named.create("font_size", rt::call_value_of(rt::ALLTRIM(rt::STR(nFontsize))));

    const std::string cReportFile = rt::STRTRAN(cReport_File, ".FR3", "-" + cPL + ".FR3");
    proc().cReportFile = cReportFile;

    kit::DIRMAKE(in_program_folder(osnovka::USER_NAME()));
    kit::DIRMAKE(in_program_folder("REPORT"));

    // The PDF goes beside the text, its path in the text's own case (on a case-sensitive
    // file system a path in capitals names no file): the ending ".TXT" (in any case)
    // becomes ".PDF", any other name gets ".PDF" added, so the export never writes over
    // the text file itself.
    const std::size_t stem = cTXTfile.size() >= 4 && rt::UPPER(cTXTfile.substr(cTXTfile.size() - 4)) == ".TXT"
                                 ? cTXTfile.size() - 4
                                 : cTXTfile.size();
    const std::string ExportFile = cTXTfile.substr(0, stem) + ".PDF";
    named.create("ExportFile", rt::call_value_of(ExportFile));
    osnovka::INI_WRITE("C", "REFERATI", "PDF_dokument", ExportFile, osnovka::GDE_SAM() + "\\KORENDIR.INI");

    const std::string engine_file = in_program_folder("KORENDIR9.DLL");
    if (!rt::FILE_EXISTS(cTXTfile)) {
        refuse({"Nema tekst fajla:", cTXTfile});
        return false;
    }
    if (!rt::FILE_EXISTS(engine_file)) {
        refuse({"Nema Report fajla:", engine_file});
        return false;
    }
    if (!rt::FILE_EXISTS(cReportFile)) {
        refuse({"Nema Report fajla:", cReportFile});
        return false;
    }

    std::size_t longest = 0;
    const std::vector<std::string> lines = text_lines(cTXTfile, longest);
    if (!open_line_table(lines, longest))
        return false;
    if (rt::RECCOUNT() == 0) {
        rt::DBCLOSEAREA();
        rt::SELECT(caller);
        refuse({"Nema podataka za Report"});
        return false;
    }
    rt::DBGOTOP();

    frReportManager& FrPrn = new_report_manager("KORENDIR9.DLL");
    if (!FrPrn.loaded()) {   // the engine was refused (the box said why): no report
        rt::SELECT("DBFFILE");
        rt::DBCLOSEAREA();
        return false;
    }
    FrPrn.SetIcon(1.0);
    FrPrn.SetTitle(std::string("FR"));
    FrPrn.SetVisualActions(2.0);
    FrPrn.SetWorkArea(std::string("DBFFILE"), static_cast<double>(rt::AREA("DBFFILE")));
    FrPrn.LoadFromFile(cReportFile);
    run_action(FrPrn, nAkcija, ExportFile);
    FrPrn.ClearDataSets();
    FrPrn.DestroyFR();
    rt::SELECT("DBFFILE");
    rt::DBCLOSEAREA();
    return true;
}

} // namespace reports
