#include "app/new_database.h"

#include "app/hooks.h"
#include "platform/osnovka/folders.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovka/program.h"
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

} // namespace app
