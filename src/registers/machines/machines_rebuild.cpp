/*
 * Rebuilds the crew slots of every machine from the workers register and writes a text report of
 * the result. RADNICI_U_SVE_MASINE asks first and then reads all workers into memory with
 * read_workers, so the workers table is closed before any machine row is locked. For each machine
 * row, first_of and write_slot fill the two slots of each group A to D, and machine_block appends
 * a report block built from the slots just written. The report lines are joined with CR LF into
 * preuzimanje.txt and opened in a text window.
 */
#include "registers/machines/machines_rebuild.h"

#include "app/crew_slots.h"
#include "app/process.h"
#include "app/table_open.h"
#include "platform/gui/dialog.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovka/progress.h"
#include "platform/osnovka/window.h"
#include "platform/osnovkax/textwindow.h"
#include "runtime/files.h"
#include "runtime/text.h"
#include "runtime/workarea.h"

namespace registers::machines {

namespace {

using rt::as_text;
using rt::FIELDGET;

constexpr const char* kReportFile = "preuzimanje.txt";
constexpr const char* kWait = "PREUZIMANJE RADNIKA";

// One worker as read from RADNICI: group G0_, status O0_, barcode, name, and the untrimmed
// designations from MASINA1_ to MASINA4_.
struct Worker {
    rt::Value group, status, barcode, name;
    std::string machines[4];
};

// Every worker in record order; nullopt after the notice when the table is refused.
std::optional<std::vector<Worker>> read_workers()
{
    rt::AreaKeeper keep;
    if (!app::USE_OR_NOTICE("RADNICI", "RADNICI", true))
        return std::nullopt;
    std::vector<Worker> out;
    for (rt::DBGOTOP(); !rt::EOF_(); rt::DBSKIP()) {
        // The four machine fields are left empty here and filled by the loop below.
        Worker w{FIELDGET("G0_"), FIELDGET("O0_"), FIELDGET("RBARCOD_"), FIELDGET("RNAZIV_"), {}};
        for (int m = 0; m < 4; ++m)
            w.machines[m] = as_text(FIELDGET("MASINA" + std::to_string(m + 1) + "_"));
        out.push_back(std::move(w));
    }
    rt::DBCLOSEAREA();
    return out;
}

// A blank designation (a machine just added) is named by nobody.
bool names_machine(const Worker& w, const std::string& designation)
{
    if (rt::ALLTRIM(designation).empty())
        return false;
    // The comparison is exact, without trimming, so a worker's field must equal the machine's
    // OZNAKA_ including any trailing blanks.
    for (const std::string& m : w.machines)
        if (m == designation)
            return true;
    return false;
}

// The first worker of the group on the machine whose status is (or, with `other`, is
// not) "R"; nullptr when none.
const Worker* first_of(const std::vector<Worker>& workers, const std::string& designation, const std::string& group,
                       bool other)
{
    for (const Worker& w : workers)
        if (as_text(w.group) == group && (as_text(w.status) == "R") != other && names_machine(w, designation))
            return &w;
    return nullptr;
}

// Writes one crew slot of the locked current machine row. A null worker blanks all four fields, so
// a group nobody names on this machine keeps no earlier crew.
void write_slot(int slot, const Worker* w)
{
    const app::CrewSlotFields f = app::crew_slot_fields(slot);
    const rt::Value blank = std::string();
    rt::FIELDPUT(f.group, w ? w->group : blank);
    rt::FIELDPUT(f.status, w ? w->status : blank);
    rt::FIELDPUT(f.barcode, w ? w->barcode : blank);
    rt::FIELDPUT(f.name, w ? w->name : blank);
}

// PODACI over the workers read: two blanks and the worker's four machines, "" when no
// worker has that name (trimmed, case ignored).
std::string machines_of(const std::vector<Worker>& workers, const std::string& name)
{
    // A slot name "marko " matches a worker named "MARKO"; the first such worker in record order
    // gives the machines.
    const std::string wanted = rt::UPPER(rt::ALLTRIM(name));
    for (const Worker& w : workers)
        if (rt::UPPER(rt::ALLTRIM(as_text(w.name))) == wanted)
            return "  " + w.machines[0] + " " + w.machines[1] + " " + w.machines[2] + " " + w.machines[3];
    return "";
}

// Indexed by slot - 1. Odd slots are a group's operator (R) and even slots its chief (S), matching
// the odd and even slots write_slot fills.
const char* const kFilled[8] = {"1. A R  Radnik ", "2. A S  Šef    ", "3. B R  Radnik ", "4. B S  Šef    ",
                                "5. C R  Radnik ", "6. C S  Šef    ", "7. D R  Radnik ", "8. D S  Šef    "};
const char* const kEmpty[8] = {"1. A R  Radnik nije nađen", "2. A S  Šef nije nađen   ",
                               "3. B R  Radnik nije nađen", "4. B S  Šef nije nađen   ",
                               "5. C R  Radnik nije nađen", "6. C S  Šef nije nađen   ",
                               "7. D R  Radnik nije nađen", "8. D S  Šef nije nađen   "};

void machine_block(std::vector<std::string>& out, const std::vector<Worker>& workers, double button,
                   const std::string& designation)
{
    out.push_back(" ");
    // The button number is cut to a whole number (3.0 gives "3") and padded to three places; the
    // designation is padded to ten, the width of OZNAKA_.
    out.push_back("MAŠINA " + rt::PADR(std::to_string(static_cast<long>(button)), 3) + "  "
                  + rt::PADR(designation, 10) + rt::SPACE(27) + "RADNIK JE RUKOVAOC SLEDEĆIH MAŠINA:");
    out.push_back(" ");
    for (int slot = 1; slot <= 8; ++slot) {
        // The slots are read back from the current row, so the block shows what write_slot has
        // just put there.
        const std::string name = as_text(FIELDGET(app::crew_slot_fields(slot).name));
        if (rt::ALLTRIM(name).empty())
            out.push_back(kEmpty[slot - 1]);
        else
            out.push_back(kFilled[slot - 1] + rt::PADR(name, 30) + "  " + machines_of(workers, name));
    }
    out.push_back(" ");
}

const char* const kQuestion[] = {
    "PREUZIMANJE RADNIKA IZ LISTE RADNIKA UZ SVAKU OD MAŠINA",
    " ",
    "Preuzimaju se iz LISTE RADNIKA NA RADNIM MAŠINAMA",
    "za svaku mašinu u ovoj LISTI RADNIH MAŠINA, svi radnici",
    "rukovaoci tom mašinom i šef mašine odnosno šef smene.",
    "                                           ",
    "Na ovaj način biće ažurirana lista radnika rukovaoca mašinama",
    "koja je upisana uz svaku od mašina, a koja se koristi za izradu",
    "kupona na mašinama. ",
    " ",
    "Sve do sada upisane liste radnika uz svaku od mašina ovim će",
    "biti poništene i zamenjene novim preuzetim listama radnika.",
};

} // namespace

std::vector<std::string> crew_report_heading(const std::string& computer, const std::string& date,
                                             const std::string& time)
{
    const std::string rule(40, '=');
    return {" ", "POGONSKI RAČUNAR BROJ R-" + computer, rule, "IZVEŠTAJ O PREUZIMANJU RADNIKA NA MAŠINE", rule,
            date + " " + time, " "};
}

std::optional<bool> RADNICI_U_SVE_MASINE()
{
    // The current area is remembered because read_workers opens its own area. It is selected again
    // both before the machine loop and at the end.
    const int radno = rt::SELECT();
    std::string question;
    // The lines are joined with ";", the separator the other message texts here use between lines.
    for (const char* line : kQuestion)
        question += std::string(line) + ";";
    if (!osnovka::C__NEDA(question, "PREUZIMANJE RADNIKA IZ LISTE RADNIKA UZ SVAKU OD MAŠINA", "", "G3"))
        return std::nullopt;
    // The workers first: a register that cannot be read leaves every crew as it was.
    const std::optional<std::vector<Worker>> workers = read_workers();
    // The area is selected again before the test, so a refused workers table still leaves the
    // caller's area current.
    rt::SELECT(radno);
    if (!workers)
        return false;
    std::vector<std::string> report =
        crew_report_heading(app::proc().program.computer, rt::DTOC(rt::DATE()), rt::TIME());
    osnovka::EC_P(kWait);
    for (rt::DBGOTOP(); !rt::EOF_(); rt::DBSKIP()) {
        const double button = rt::as_number(FIELDGET("REBROJ_"));
        const std::string designation = as_text(FIELDGET("OZNAKA_"));
        // The record number is kept so that exactly this row's lock is released after its block is
        // written.
        const std::uint32_t recno = rt::RECNO();
        // A row another user holds is skipped: it is not rewritten and gets no report block.
        if (!rt::RLOCK())
            continue;
        for (const char* group : {"A", "B", "C", "D"}) {
            // The group's operator slot; its chief goes into the next slot. By the labels, group B
            // uses slots 3 and 4.
            const int slot = app::operator_slot_of_group(group);
            write_slot(slot, first_of(*workers, designation, group, false));
            write_slot(slot + 1, first_of(*workers, designation, group, true));
        }
        // The slots are committed before machine_block reads them back and before the lock is
        // released.
        rt::DBCOMMIT();
        machine_block(report, *workers, button, designation);
        rt::DBRUNLOCK(recno);
    }
    // Flushes every area once after the loop.
    rt::DBCOMMITALL();
    rt::SELECT(radno);
    rt::DBGOTOP();
    osnovka::EC_K(kWait);
    std::string text;
    for (const std::string& line : report)
        text += line + "\r\n";
    // The old report is erased first, so a failed write leaves no earlier report behind.
    rt::FERASE(kReportFile);
    if (!rt::MEMOWRIT(kReportFile, text)) {
        osnovka::C__GRESKA("Izveštaj nije napisan:;" + rt::last_error(), "PREUZIMANJE RADNIKA");
    } else {
        const std::string title = "Izveštaj o Preuzimanju radnika na mašine iz Liste radnika na radnim mašinama";
        // Character set 238 is the Windows Central European set, which the report's letters need.
        osnovkax::C_EDIT(kReportFile, title, title, osnovka::FONT_CODEPAGE(10, "Consolas", 238, false));
    }
    // Keys pressed during the run are discarded so they do not act on the window afterwards.
    gui::CLEAR_TYPEAHEAD();
    return true;
}

} // namespace registers::machines
