/*
 * Fills a machine card's eight crew slots from the workers register. RADNICI_U_MASINU asks for
 * confirmation, locks the card's row and calls PREUZIMANJE_RADNIKA_IZ_KARTICE_RADNIKA once for
 * each group A to D. That function copies the workers naming the machine into a temporary extract,
 * picks the group's first operator and first other worker there, and writes both into the group's
 * pair of slots on the caller's record. PODACI looks up one worker's four machines on its own.
 */
#include "registers/machines/machines_crew.h"

#include "app/crew_slots.h"
#include "app/table_open.h"
#include "platform/gui/dialog.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovka/temp.h"
#include "runtime/files.h"
#include "runtime/text.h"
#include "runtime/workarea.h"

namespace registers::machines {

namespace {

using rt::as_text;
using rt::FIELDGET;

// All four values start as empty strings, so a slot with no matching worker is written blank
// rather than keeping its old worker.
struct SlotValues {
    rt::Value group = std::string(), status = std::string(), barcode = std::string(),
              name = std::string();
};

// The first worker of the extract that satisfies `pick`; blanks when none.
SlotValues first_worker(const rt::Condition& pick)
{
    SlotValues v;
    if (rt::LOCATE(pick))
        v = {FIELDGET("G0_"), FIELDGET("O0_"), FIELDGET("RBARCOD_"), FIELDGET("RNAZIV_")};
    return v;
}

void write_slot(int n, const SlotValues& v)
{
    const app::CrewSlotFields f = app::crew_slot_fields(n);
    rt::FIELDPUT(f.group, v.group);
    rt::FIELDPUT(f.status, v.status);
    rt::FIELDPUT(f.barcode, v.barcode);
    rt::FIELDPUT(f.name, v.name);
}

// A blank designation names no machine: the workers' empty slots are not a crew.
bool names_machine(const std::string& cOznaka)
{
    // Without this check, a blank designation could match workers whose machine fields are empty.
    if (rt::ALLTRIM(cOznaka).empty())
        return false;
    // Any one of the four machine fields is enough; the comparison is exact, with no trimming.
    for (int m = 1; m <= 4; ++m) {
        if (as_text(FIELDGET("MASINA" + std::to_string(m) + "_")) == cOznaka)
            return true;
    }
    return false;
}

const char* const kCrewQuestion[] = {
    "Ova operacija preuzeće iz LISTE RADNIKA NA RADNIM MAŠINAMA",
    "najviše osam radnika kojima je dodeljena interna oznaka ove mašine,",
    nullptr,   // the designation
    "odnosno osam radnika koji su označeni kao rukovaoci ove mašine,",
    "i to iz svake grupe radnika - iz svake smene - po dvojicu, pa će",
    "te radnike kao rukovaoce mašinom i šefove grupa-smena upisati u",
    "ovu karticu mašine - odakle će ti radnici biti upisivani u kupone",
    " ",
    "Podrazumeva se da prethodno uz svakog radnika u Listi radnika",
    "u karticu radnika mora biti upisana oznaka mašine u jedno od",
    "četiri polja: Mašina 1, Mašina 2, Mašina 3 i Mašina 4.",
};

} // namespace

void PREUZIMANJE_RADNIKA_IZ_KARTICE_RADNIKA(double /*nMasina*/, const std::string& cOznaka,
                                            const std::string& cGrupa, const std::string& workers)
{
    rt::AreaKeeper keep;
    const int caller = rt::SELECT();
    if (!app::USE_OR_NOTICE(workers, "RADNICI", true))
        return;
    // The extract holds only the workers naming this machine, so the two searches below scan
    // nothing else.
    const std::string extract = osnovka::GDE_TMP("X");
    const bool copied = rt::COPY_TO(extract, {}, [&] { return names_machine(cOznaka); });
    rt::DBCLOSEAREA();
    rt::SELECT(caller);
    // On a failed copy the extract file is erased, so no partial table is left.
    if (!copied) {
        osnovka::C__GRESKA("RADNICI: " + rt::last_error(), "STOP");
        rt::FERASE(rt::table_path(extract).string());
        return;
    }
    if (!app::USE_OR_NOTICE(extract, "RADNICIx", true)) {
        rt::FERASE(rt::table_path(extract).string());
        return;
    }
    const SlotValues op = first_worker([&] {
        return as_text(FIELDGET("G0_")) == cGrupa && as_text(FIELDGET("O0_")) == "R";
    });
    // The chief is the group's first worker whose status is anything but "R", a blank status
    // included; e.g. for group B with workers (B,S) then (B,R), the operator is (B,R) and the
    // chief (B,S).
    const SlotValues chief = first_worker([&] {
        return as_text(FIELDGET("G0_")) == cGrupa && as_text(FIELDGET("O0_")) != "R";
    });
    // The extract is closed before its file is erased, and the caller's area is selected again
    // before the slots are written.
    rt::DBCLOSEAREA();
    rt::FERASE(rt::table_path(extract).string());
    rt::SELECT(caller);
    // A zero slot, for an unknown group, writes nothing; otherwise the operator goes into that
    // slot and the chief into the next.
    if (const int slot = app::operator_slot_of_group(cGrupa)) {
        write_slot(slot, op);
        write_slot(slot + 1, chief);
    }
    rt::DBCOMMITALL();
}

void RADNICI_U_MASINU(gui::GetList& getlist)
{
    rt::AreaKeeper keep;
    std::string question;
    for (const char* line : kCrewQuestion)
        question += (line ? std::string(line) : rt::SPACE(43) + as_text(FIELDGET("OZNAKA_"))) + ";";
    if (!osnovka::C__NEDA(question, "RUKOVAOCI MAŠINOM", "", "G3"))
        return;
    const std::uint32_t recno = rt::RECNO();
    // This lock is taken on top of the card's own lock; if it is refused, the notice is shown and
    // no slot changes.
    if (!rt::RLOCK()) {
        osnovka::S_NET("LISTA RADNIH MAŠINA");
        return;
    }
    // REBROJ_ fills the nMasina parameter, which the callee does not use.
    const double button = rt::as_number(FIELDGET("REBROJ_"));
    const std::string designation = as_text(FIELDGET("OZNAKA_"));
    // All eight slots are rewritten, two per group, with blanks where nobody names the machine.
    for (const char* group : {"A", "B", "C", "D"})
        PREUZIMANJE_RADNIKA_IZ_KARTICE_RADNIKA(button, designation, group);
    rt::DBRUNLOCK(recno);   // only this operation's level: the card keeps its own lock
    gui::DC_GETREFRESH(getlist);
}

std::string PODACI(const std::string& ime)
{
    rt::AreaKeeper keep;
    rt::UseOptions opt;
    opt.alias = "RADNICI";
    // The table is opened without a notice; a failure returns "".
    if (!rt::USE("RADNICI", opt))
        return "";
    // Both sides are trimmed and upper-cased, so padding and case do not matter.
    const std::string wanted = rt::UPPER(rt::ALLTRIM(ime));
    std::string result;
    if (rt::LOCATE([&] { return rt::UPPER(rt::ALLTRIM(as_text(FIELDGET("RNAZIV_")))) == wanted; })) {
        result = "  " + as_text(FIELDGET("MASINA1_")) + " " + as_text(FIELDGET("MASINA2_")) + " "
                 + as_text(FIELDGET("MASINA3_")) + " " + as_text(FIELDGET("MASINA4_"));
    }
    rt::DBCLOSEAREA();
    return result;
}

} // namespace registers::machines
