#include "exchange/ticket_text_report.h"

#include <cmath>

#include "app/time_texts.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovkax/textwindow.h"
#include "reports/etxtfile_to_fastreport.h"
#include "runtime/date.h"
#include "runtime/error.h"
#include "runtime/printer.h"
#include "runtime/text.h"
#include "runtime/workarea.h"
#include "shifts/ticket_kinds.h"

namespace exchange {

namespace {

struct KindTexts {
    const char* znak;
    const char* caption;
    const char* description;
};

const KindTexts kKinds[] = {
    {"S", "R E P R O  M A T E R I J A L", "ULAZ REPRO MATERIJALA NA RADNU MAŠINU"},
    {"M", "P O T R O Š N I  M A T E R I J A L", "UTROŠAK POTROŠNOG MATERIJALA NA RADNOJ MAŠINI"},
    {"Z", "Z A S T O J  U  R A D U  M A Š I N E", "KVAR, OPRAVKA, ZAMENA DELOVA, PODEŠAVANJE"},
    {"P", "P O L U P R O I Z V O D I", "IZLAZ POLUPROIZVODA IZ RADNE MAŠINE"},
    {"G", "G O T O V I  R O I Z V O D I", "IZLAZ GOTOVIH PROIZVODA IZ RADNE MAŠINE"},
    {"B", "S T A R T  S M E N E", "Datum i vreme starta smene, mašina i radnici"},
    {"E", "K R A J  S M E N E", "Datum i vreme kraja smene, mašina i radnici"},
};

std::string text(const char* field) { return rt::as_text(rt::FIELDGET(field)); }
double number(const char* field) { return rt::as_number(rt::FIELDGET(field)); }
std::string date(const char* field) { return rt::DTOC(rt::as_date(rt::FIELDGET(field))); }

// A whole number's digits.
std::string whole(double n) { return rt::ALLTRIM(rt::STR(n, 20, 0)); }
// A quantity: two decimals, no blanks.
std::string quantity(double n) { return rt::ALLTRIM(rt::STR(n, 30, 2)); }
// A total: two decimals, right-aligned in 18.
std::string total(double n) { return rt::STR(n, 18, 2); }

const std::string kEquals = rt::REPLICATE("=", 74);
const std::string kDashes = rt::REPLICATE("-", 74);
const std::string kIndent = rt::SPACE(42);

// The name-and-date line between the "=" rules of a start or end record.
void framed_name(std::vector<std::string>& out)
{
    out.push_back(kEquals);
    out.push_back("  " + rt::PADR(text("MAT_NAME_"), 50) + rt::SPACE(12) + date("SMEND_"));
    out.push_back(kEquals);
}

// Ticket-block lines 2 to 9 of the current record; the downtime minutes go to `minutes`.
void ticket_block(std::vector<std::string>& out, long ordinal, double& minutes)
{
    const std::string znak = rt::ALLTRIM(text("ZNAK_"));
    const double zuva = number("ZUVA_");
    out.push_back(rt::PADR(std::to_string(ordinal), 4));
    out.push_back("  Nalog     : " + rt::PADR(text("PRO_NALO_"), 30));
    out.push_back("  Mašina    : " + rt::PADR(text("MAS_ID_"), 5) + "  " + rt::PADR(text("MAS_NAME_"), 50));
    out.push_back("  Šef Smene : " + rt::PADR(text("SEF_ID_"), 7) + "  " + rt::PADR(text("SEF_NAME_"), 50));
    out.push_back("  Radnik    : " + rt::PADR(text("RAD_ID_"), 7) + "  " + rt::PADR(text("RAD_NAME_"), 50));
    out.push_back("  " + rt::ALLTRIM(ZNAK_KUPON(znak, 1))
                  + (zuva == 2 || zuva == 4 ? " (ostatak iz prethodne smene)" : ""));
    out.push_back("  " + rt::PADR(rt::ALLTRIM(ZNAK_KUPON(znak, 2)), 50, U'.') + "Smena (" + whole(number("SMENA_"))
                  + ")  " + date("MAT_DATE_"));

    const std::string mer = text("MAT_MER_");
    const double qto = number("MAT_QTO_");
    out.push_back("  -Naziv    : " + rt::PADR(text("MAT_ID_"), 5) + "  " + rt::PADR(text("MAT_NAME_"), 46) + " "
                  + rt::LEFT(text("MAT_TIME_"), 5));
    if (znak == "B" || znak == "E")
        return;
    if (znak == "Z") {
        const std::string elapsed = app::ELAPTIME(text("MAT_TIME_"), text("MAT_TIMO_"));
        const double these = app::SECS(elapsed) / 60.0;
        minutes += these;
        out.push_back(kIndent + "-od    : " + date("MAT_DATE_") + " " + rt::LEFT(text("MAT_TIME_"), 5));
        out.push_back(kIndent + "-do    : " + date("MAT_DATO_") + " " + rt::LEFT(text("MAT_TIMO_"), 5));
        out.push_back(kIndent + "-utrošeno vreme : " + "  " + rt::LEFT(elapsed, 5));
        out.push_back(kIndent + "-u minutima     : " + "     " + whole(rt::ROUND(these, 0)));
        return;
    }
    out.push_back("  -Količina : " + quantity(number("MAT_QTU_")) + " " + mer);
    if (znak == "S" && qto != 0)
        out.push_back("  -Ostatak  : " + quantity(qto) + " " + mer);
    const shifts::TicketKind* kind = shifts::ticket_kind(znak);
    if (kind && kind->group == shifts::KindGroup::Product && qto != 0)
        out.push_back("  -Škart    : " + quantity(qto) + " " + mer);
}

struct Totals {
    double repromaterijalp = 0, repromaterijalo = 0, ZADNJI = 0;
    double poluproizvodi = 0, skartpoluproizvodi = 0, gotoviproizvodi = 0, skartproizvodi = 0;
    std::string rmjedinicamere, ppjedinicamere, gpjedinicamere;
};

Totals list_totals()
{
    Totals t;
    for (rt::DBGOTOP(); !rt::EOF_(); rt::DBSKIP()) {
        const std::string znak = rt::ALLTRIM(text("ZNAK_"));
        if (znak == "S") {
            t.repromaterijalp += number("MAT_QTU_");
            t.repromaterijalo += number("MAT_QTO_");
            t.ZADNJI = number("MAT_QTO_");
            t.rmjedinicamere = text("MAT_MER_");
        } else if (znak == "P") {
            t.poluproizvodi += number("MAT_QTU_");
            t.skartpoluproizvodi += number("MAT_QTO_");
            t.ppjedinicamere = text("MAT_MER_");
        } else if (znak == "G") {
            t.gotoviproizvodi += number("MAT_QTU_");
            t.skartproizvodi += number("MAT_QTO_");
            t.gpjedinicamere = text("MAT_MER_");
        }
    }
    return t;
}

void result_block(std::vector<std::string>& out, const Totals& t, double minutes)
{
    const double PRENETO = t.repromaterijalo - t.ZADNJI;
    const double PRIMLJENO = t.repromaterijalp - PRENETO;
    const double NEUTROSENO = t.ZADNJI;
    const double UTROSENO = PRIMLJENO - NEUTROSENO;
    out.push_back(" ");
    out.push_back("  R E Z U L T A T  I Z V R Š E N I H  O P E R A C I J A");
    out.push_back("  " + rt::REPLICATE("=", 53));
    out.push_back("  Primljen repromaterijal     : " + total(PRIMLJENO) + " " + t.rmjedinicamere);
    out.push_back("  Neutrošen repromaterijal    : " + total(NEUTROSENO) + " " + t.rmjedinicamere);
    out.push_back("  Utrošen repromaterijal      : " + total(UTROSENO) + " " + t.rmjedinicamere);
    out.push_back("  Proizvedeni poluproizvodi   : " + total(t.poluproizvodi) + " " + t.ppjedinicamere);
    out.push_back("  Škart poluproizvodi         : " + total(t.skartpoluproizvodi) + " " + t.ppjedinicamere);
    out.push_back("  Proizvedeni gotovi proizvodi: " + total(t.gotoviproizvodi) + " " + t.gpjedinicamere);
    out.push_back("  Škart gotovi proizvodi      : " + total(t.skartproizvodi) + " " + t.gpjedinicamere);
    out.push_back("  Zastoji mašina u minutima   : " + total(minutes) + " " + "Minuta");
}

std::string write_and_show(const std::string& NASLOV, int stampa_se_u_txt_fr, bool order_layout)
{
    rt::AreaKeeper caller;
    std::vector<std::string> lines;
    {
        rt::AreaKeeper keep;
        rt::SELECT("LISTA");
        lines = ticket_report_lines(NASLOV, order_layout);
    }
    const std::string file = osnovkax::CTXT();   // a new name: no file to replace
    bool written = rt::PRINTER_OPEN(file, 8);
    for (std::size_t i = 0; written && i < lines.size(); ++i)
        written = rt::PRINTER_LINE(lines[i]);
    if (rt::PRINTER_IS_OPEN() && !rt::PRINTER_CLOSE())
        written = false;
    if (!written) {
        osnovka::C__GRESKA("IZVEŠTAJ NIJE UPISAN U FAJL:;" + file + ";" + rt::last_error(), "GREŠKA PRI UPISU");
        return "";
    }
    if (stampa_se_u_txt_fr == kTextPreview)
        osnovkax::NO2(file, 100);
    else if (stampa_se_u_txt_fr == kReportEngine)
        reports::ETXTFILE_TO_FASTREPORT(file, {}, 1.0, std::string("Consolas"), 10.0, std::string("P"));
    return file;
}

} // namespace

std::string ZNAK_KUPON(const std::string& znak, int nn)
{
    for (const KindTexts& k : kKinds)
        if (znak == k.znak)
            return nn == 1 ? k.caption : k.description;
    return "";
}

std::vector<std::string> ticket_report_lines(const std::string& NASLOV, bool order_layout)
{
    std::vector<std::string> out;
    rt::DBGOTOP();
    out.push_back(" ");
    out.push_back("DATUM: " + date("SMEND_"));
    out.push_back("SMENA: " + whole(number("SMENA_")));
    out.push_back(" ");
    out.push_back(NASLOV);
    out.push_back(" ");

    long ordinal = 0;
    double minutes = 0;
    for (rt::DBGOTOP(); !rt::EOF_(); rt::DBSKIP()) {
        ++ordinal;
        const std::string znak = rt::ALLTRIM(text("ZNAK_"));
        if (order_layout) {
            if (znak == "B" || znak == "E")
                continue;
            ticket_block(out, ordinal, minutes);
            out.push_back(kDashes);
            continue;
        }
        if (znak == "B")
            framed_name(out);
        ticket_block(out, ordinal, minutes);
        if (znak == "E")
            framed_name(out);
        else
            out.push_back(kDashes);
    }
    const Totals t = list_totals();
    result_block(out, t, minutes);
    return out;
}

std::string REPORT_ZA_SMENU_TXT(const std::string& NASLOV, int stampa_se_u_txt_fr)
{
    return write_and_show(NASLOV, stampa_se_u_txt_fr, false);
}

std::string REPORT_ZA_NALOGE_TXT(const std::string& NASLOV, int stampa_se_u_txt_fr)
{
    return write_and_show(NASLOV, stampa_se_u_txt_fr, true);
}

} // namespace exchange
