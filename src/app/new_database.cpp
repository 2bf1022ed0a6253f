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
    rt::FERASE((osnovka::program_folder() / "dbfcontrol").string());
    osnovka::C__PORUKA("BAZA PODATAKA JE OBNOVLJENA - RESTARTUJTE PROGRAM");
    osnovka::QUIT_QUIT();
}

} // namespace app
