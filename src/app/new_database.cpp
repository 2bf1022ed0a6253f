#include "app/new_database.h"

#include "app/admin_marker.h"
#include "app/folder_work_lock.h"
#include "app/hooks.h"
#include "app/table_swap.h"
#include "platform/osnovka/folders.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovka/program.h"
#include "runtime/filelock.h"
#include "runtime/files.h"
#include "runtime/workarea.h"

namespace app {

void GENERISANJE_NOVE_BAZE()
{
    osnovka::C__PROCITAJ("SLEDI GENERISANJE NOVE BAZE PODATAKA", "NEW DATABASE", "", "G3");
    const HookResult made = KUPONI_U_POSLOVNOJ_GODINI_NAPRAVI("DEMO", false, "A");
    rt::DBCLOSEALL();
    // The shift table goes with the old database only: a generation refused (another program
    // works on the folder) leaves every table as it was.
    if (made == HookResult::Done)
        rt::FERASE("SMENA.DBF");
    if (made != HookResult::Done) {
        osnovka::C__GRESKA(made == HookResult::NotBuilt
                               ? "GENERATOR POSLOVNE GODINE NIJE UGRAĐEN U OVAJ PROGRAM;"
                                 "BAZA PODATAKA NIJE NAPRAVLJENA"
                               : "BAZA PODATAKA NIJE NAPRAVLJENA",
                           "STOP", "", "G3");
        osnovka::QUIT_QUIT();
    }
    // A request left in place would build a new database again at every start.
    const std::string marker = rt::resolve_path((osnovka::program_folder() / "dbfcontrol").string()).string();
    if (!REMOVE_NEW_DATABASE_MARKER()) {
        osnovka::C__GRESKA("BAZA PODATAKA JE OBNOVLJENA;FAJL dbfcontrol NIJE OBRISAN:;" + marker + ";"
                               + rt::last_error() + ";Obrišite ga pre ponovnog starta programa,;"
                                 "inače će se baza podataka ponovo formirati.",
                           "STOP", "", "G3");
        osnovka::QUIT_QUIT();
    }
    osnovka::C__PORUKA("BAZA PODATAKA JE OBNOVLJENA - RESTARTUJTE PROGRAM");
    osnovka::QUIT_QUIT();
}

namespace {

// The archive's record count; -1 when it cannot be read now (held by another program).
long archive_count()
{
    if (!rt::FILE_EXISTS("KUPON2.DBF"))
        return 0;
    rt::AreaKeeper keep;
    if (!rt::USE("KUPON2", {.alias = "GODINA", .shared = true, .readonly = true}))
        return -1;
    const long count = static_cast<long>(rt::RECCOUNT());
    rt::DBCLOSEAREA();
    return count;
}

} // namespace

UnfinishedYear unfinished_year()
{
    // A generation running now (on another computer) holds its plan: nothing is unfinished.
    if (rt::file_is_held(rt::resolve_path(kSwapPlan)))
        return UnfinishedYear::None;
    // A plan ready to be put in place names the year's file: it waits for its swap, and the
    // archive must not lose it.
    std::vector<PlannedSwap> plan;
    bool ready = false;
    if (read_swap_plan(plan, ready) && ready)
        return UnfinishedYear::None;
    // Only a generation's own file counts: a link, FIFO or second name put at its name is not
    // one (see NEDOVRSENA_GODINA).
    const bool left_over = rt::FILE_EXISTS(kYearBeingGenerated) && planted_at(kYearBeingGenerated).empty()
                           && !rt::file_is_held(kYearBeingGenerated);
    if (!left_over && rt::FILE_EXISTS("SMENA.DBF"))
        return UnfinishedYear::None;
    if (archive_count() == 0)
        return UnfinishedYear::NoTickets;
    return left_over ? UnfinishedYear::LeftOver : UnfinishedYear::None;
}

namespace {

// One line per table of the plan: where the table it replaces is (or was) kept.
std::string table_lines(const std::vector<PlannedSwap>& swaps, bool put_in_place)
{
    std::string lines;
    for (const PlannedSwap& s : swaps) {
        lines += "  " + s.target + " - ";
        if (s.drop_old)
            lines += put_in_place ? "prethodna je bila prazna, nije sačuvana" : "prazna, ostala kakva je bila";
        else if (!put_in_place && s.fresh == kYearBeingGenerated && !rt::SAME_BYTES(s.target, s.keep_as))
            lines += "ostala kakva je bila";   // the archive becomes KUPON2COPY.DBF only by its swap
        else if (rt::FILE_EXISTS(s.keep_as))
            lines += (put_in_place ? "prethodna sačuvana u: " : "kopija: ") + s.keep_as;
        else
            lines += put_in_place ? "ranije nije postojala" : "ne postoji";
        lines += ";";
    }
    return lines;
}

std::string joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& n : names)
        text += (text.empty() ? "" : ", ") + n;
    return text;
}

// A ready plan with a table whose fresh file is gone (see fresh_table_lost) cannot be
// finished: the tables before it in the plan are new already, that one and the ones after
// it stay as they were, their fresh files removed. The old table's second name becomes a
// copy of its own, so that what is written into the table no longer reaches its copy.
void give_up_lost_generation(const std::vector<PlannedSwap>& swaps, std::size_t lost)
{
    const PlannedSwap& s = swaps[lost];
    // What was kept before the swap is kept again; else the old table's copy of its own.
    const bool put_back = rt::KEPT_EARLIER_STANDS(s.keep_as) && rt::PUT_BACK_KEPT_EARLIER(s.keep_as);
    if (!put_back && (s.drop_old || rt::FILE_COPY(s.target, s.keep_as) == 0))
        rt::FERASE(s.keep_as);   // an empty table needs no copy; no copy rather than a name of the table
    const std::vector<PlannedSwap> done(swaps.begin(), swaps.begin() + static_cast<std::ptrdiff_t>(lost));
    const std::vector<PlannedSwap> left(swaps.begin() + static_cast<std::ptrdiff_t>(lost), swaps.end());
    const std::vector<std::string> removed = remove_fresh_tables(left);
    rt::FERASE(kSwapPlan);
    osnovka::C__PORUKA("FORMIRANJE POSLOVNE GODINE JE BILO PREKINUTO;"
                       "dok su nove tabele zamenjivale stare.;"
                       "Nova tabela za " + s.target + " više ne postoji,;"
                       "zamena se ne može završiti.;"
                       + (done.empty() ? "" : "Zamenjene su tabele:;" + table_lines(done, true))
                       + (done.empty() ? "Nijedna tabela nije zamenjena, sve su ostale kakve su bile:;"
                                       : "Ostale su kakve su bile tabele:;")
                       + table_lines(left, false)
                       + (removed.empty() ? "" : "Obrisani su nedovršeni fajlovi: " + joined(removed) + ";")
                       + "Formiranje se može ponoviti.;",
                       "NEDOVRŠENO FORMIRANJE ARHIVE", "", "G3");
}

// A generation stopped before its tables took their places: its fresh tables are removed,
// every table is as it was. One stopped while they took their places: the swaps are
// finished, every table is the generation's. Either is said, naming each table and its copy;
// swaps that cannot be finished now (a table held open elsewhere) are said and left to the
// next start. Something other than a plan at the plan's name is left standing, neither read nor
// waited on, and said in its box when `say_unfit`.
void finish_stopped_generation(bool say_unfit)
{
    if (const std::string what = unfit_swap_plan(); !what.empty()) {
        if (say_unfit)
            PLANTED_NAME_BOX(kSwapPlan, what, kSwapPlanPurpose);
        return;
    }
    std::vector<PlannedSwap> swaps;
    bool ready = false;
    if (!read_swap_plan(swaps, ready))
        return;   // none, or a generation running now holds it
    if (!ready) {
        const std::vector<std::string> removed = remove_fresh_tables(swaps);
        rt::FERASE(kSwapPlan);
        if (swaps.empty())
            return;
        osnovka::C__PORUKA("FORMIRANJE POSLOVNE GODINE JE BILO PREKINUTO;"
                           "pre nego što su nove tabele bile gotove.;"
                           "Nijedna tabela nije zamenjena, sve su ostale kakve su bile:;"
                           + table_lines(swaps, false)
                           + (removed.empty() ? "" : "Obrisani su nedovršeni fajlovi: " + joined(removed) + ";")
                           + "Formiranje se može ponoviti.;",
                           "NEDOVRŠENO FORMIRANJE ARHIVE", "", "G3");
        return;
    }
    for (std::size_t i = 0; i < swaps.size(); ++i) {
        if (fresh_table_lost(swaps[i])) {
            give_up_lost_generation(swaps, i);
            return;
        }
    }
    const std::string failed = put_planned_tables_in_place(swaps);
    if (!failed.empty()) {
        osnovka::C__GRESKA("FORMIRANJE POSLOVNE GODINE JE BILO PREKINUTO;"
                           "dok su nove tabele zamenjivale stare.;"
                           "Zamena sada nije mogla da se završi:;" + failed + ";"
                           + table_lines(swaps, true)
                           + "Zamena će se ponoviti pri sledećem startu programa.;",
                           "NEDOVRŠENO FORMIRANJE ARHIVE", "", "G3");
        return;
    }
    remove_fresh_tables(swaps);
    rt::FERASE(kSwapPlan);
    osnovka::C__PORUKA("FORMIRANJE POSLOVNE GODINE JE BILO PREKINUTO;"
                       "dok su nove tabele zamenjivale stare.;"
                       "Zamena je sada završena, sve tabele su nove:;"
                       + table_lines(swaps, true),
                       "NEDOVRŠENO FORMIRANJE ARHIVE", "", "G3");
}

} // namespace

void FINISH_STOPPED_GENERATION()
{
    finish_stopped_generation(true);
}

void NEDOVRSENA_GODINA()
{
    // Decided under the folder's work lock: a generation going on in another program holds it,
    // and its files are then its own, not an unfinished generation's.
    UnfinishedYear found = UnfinishedYear::None;
    std::string planted;
    bool removed = false;
    {
        const FolderWorkLock lock;
        // What stands at the plan's name was said by the start (FINISH_STOPPED_GENERATION).
        finish_stopped_generation(false);
        planted = planted_at(kYearBeingGenerated);
        found = unfinished_year();
        // Held by nobody (checked in unfinished_year): a generation that was stopped. The
        // archive was not replaced; the next generation would remove the file all the same.
        if (found == UnfinishedYear::LeftOver)
            removed = rt::FERASE(kYearBeingGenerated);
    }
    if (!planted.empty())
        PLANTED_NAME_BOX(kYearBeingGenerated, planted, "fajl u koji se formira poslovna godina");
    switch (found) {
    case UnfinishedYear::None:
        return;
    case UnfinishedYear::NoTickets:
        if (osnovka::C__NEDA("FORMIRANJE BAZE PODATAKA NIJE ZAVRŠENO;"
                             "Liste (mašine, radnici, nalozi, zastoji, artikli) postoje,;"
                             "ali arhiva kupona nema nijedan kupon:;"
                             "formiranje poslovne godine je prekinuto.;"
                             " ;"
                             "Da li da se baza podataka formira ponovo?;"
                             "(NE: program radi dalje bez kupona u arhivi);",
                             "NEDOVRŠENA BAZA PODATAKA", "", "G3"))
            GENERISANJE_NOVE_BAZE();
        return;
    case UnfinishedYear::LeftOver:
        osnovka::C__PORUKA(std::string("FORMIRANJE ARHIVE KUPONA JE BILO PREKINUTO;"
                                       "Arhiva kupona je ostala kakva je bila pre njega.;"
                                       "Formiranje se može ponoviti iz menija administratora.;")
                               + (removed ? std::string("Obrisan je nedovršeni fajl: ") + kYearBeingGenerated + ";"
                                          : std::string("Nedovršeni fajl nije obrisan: ") + kYearBeingGenerated + ";"
                                                + rt::last_error() + ";"),
                           "NEDOVRŠENO FORMIRANJE ARHIVE", "", "G3");
        return;
    }
}

} // namespace app
