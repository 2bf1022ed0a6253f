#include "app/new_database.h"

#include "app/hooks.h"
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
    rt::FERASE("SMENA.DBF");
    const HookResult made = KUPONI_U_POSLOVNOJ_GODINI_NAPRAVI("DEMO", false, "A");
    rt::DBCLOSEALL();
    if (made != HookResult::Done) {
        osnovka::C__GRESKA(made == HookResult::NotBuilt
                               ? "GENERATOR POSLOVNE GODINE NIJE UGRAĐEN U OVAJ PROGRAM;"
                                 "BAZA PODATAKA NIJE NAPRAVLJENA"
                               : "BAZA PODATAKA NIJE NAPRAVLJENA",
                           "STOP", "", "G3");
        osnovka::QUIT_QUIT();
    }
    // A request left in place would build a new database again at every start.
    const std::string marker = (osnovka::program_folder() / "dbfcontrol").string();
    if (rt::FILE_EXISTS(marker) && !rt::FERASE(marker)) {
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
    const bool left_over = rt::FILE_EXISTS(kYearBeingGenerated) && !rt::file_is_held(kYearBeingGenerated);
    if (!left_over && rt::FILE_EXISTS("SMENA.DBF"))
        return UnfinishedYear::None;
    if (archive_count() == 0)
        return UnfinishedYear::NoTickets;
    return left_over ? UnfinishedYear::LeftOver : UnfinishedYear::None;
}

void NEDOVRSENA_GODINA()
{
    switch (unfinished_year()) {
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
        // Held by nobody (checked above): a generation that was stopped. The archive was
        // not replaced; the next generation would remove the file all the same.
        rt::FERASE(kYearBeingGenerated);
        osnovka::C__PORUKA(std::string("FORMIRANJE ARHIVE KUPONA JE BILO PREKINUTO;"
                                       "Arhiva kupona je ostala kakva je bila pre njega.;"
                                       "Formiranje se može ponoviti iz menija administratora.;"
                                       "Obrisan je nedovršeni fajl: ") + kYearBeingGenerated + ";",
                           "NEDOVRŠENO FORMIRANJE ARHIVE", "", "G3");
        return;
    }
}

} // namespace app
