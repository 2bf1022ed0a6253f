#include "exchange/accounting_export.h"

#include "app/process.h"
#include "exchange/accounting_folder.h"
#include "platform/kit/kit.h"
#include "platform/osnovka/folders.h"
#include "platform/osnovka/ini.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovka/progress.h"
#include "platform/osnovka/window.h"
#include "platform/osnovkax/input.h"
#include "runtime/date.h"
#include "runtime/error.h"
#include "runtime/files.h"
#include "runtime/text.h"

namespace exchange {

namespace {

const char* const kNotSent = "NIJE POSLATO U ERP";

} // namespace

std::string computer_number(const std::string& computer)
{
    const std::string c = rt::TRIM(computer);
    std::size_t start = c.size();
    while (start > 0 && c[start - 1] >= '0' && c[start - 1] <= '9')
        --start;
    const long n = start < c.size() ? static_cast<long>(rt::VAL(c.substr(start))) : 0;
    return rt::STRZERO(static_cast<double>(n), 3);
}

void PODACI_DATABASE_KNJIGOVODSTVA()
{
    app::ProgramState& program = app::proc().program;
    const std::string current = rt::as_text(osnovka::INI_READ("C", "PODACI", "server_database", program.kupon1_ini));
    program.style.base.of4 = osnovka::FONT_CODEPAGE(11, "Consolas", 238, false);
    const std::string typed = osnovkax::ZADAJ_TEKST("Adresa baze podataka knjigovodstva na serveru", "",
                                                    rt::PADR(current, 100), program.style.base.of4, 100)
                                  .value_or("");
    if (rt::ALLTRIM(typed).empty())
        return;
    if (!osnovka::INI_WRITE("C", "PODACI", "server_database", rt::ALLTRIM(typed), program.kupon1_ini))
        return;
    program.server_database =
        rt::as_text(osnovka::INI_READ("C", "PODACI", "server_database", program.kupon1_ini));

    osnovka::EC_P();
    const bool found = rt::FILE_EXISTS(program.server_database + "\\SP_ROBE.DBF");
    osnovka::EC_K();
    if (!found)
        osnovka::C__GRESKA("ERP;Adresa baze podataka knjigovodstva nije ispravna,;"
                           "ili na toj adresi nema potrebnih database fajlova,;"
                           "ili je adresa na remote serveru nedostupna u mreži.; ;"
                           "Ne mogu se prenositi podaci sa računara servera;"
                           "na ovaj računar i sa ovog računara na server.;");
    else
        osnovka::C__PORUKA("ERP;Adresa baze podataka knjigovodstva je ispravna.; ;"
                           "Mogu se prenositi podaci sa računara servera;"
                           "na ovaj računar i sa ovog računara na server.;");
}

bool ARHIVA_KUPONA_NA_ERP()
{
    const app::ProgramState& program = app::proc().program;
    const std::string nnn = computer_number(program.computer);
    const std::string latest_name = "KUPON_" + nnn + ".DBF";
    const std::string S = "KUPON2.DBF";
    if (!rt::FILE_EXISTS(S)) {
        osnovka::C__GRESKA("ARHIVA KUPONA fajl: KUPON2.DBF;nije nađena u računaru: " + nnn
                               + ";Nije poslat u ERP: " + latest_name + ";",
                           kNotSent);
        return false;
    }
    if (!accounting_folder_set(program.server_database, kNotSent))
        return false;
    const std::string F = program.server_database + "\\KUPONI";
    const std::string L = F + "\\" + latest_name;
    const std::string A = F + "\\KUPON_" + nnn + "__" + rt::DTOS(rt::DATE()) + ".DBF";
    const std::string M = F + "\\kupon_" + nnn + ".txt";

    // One folder is made, never its parents: an accounting share that is not there is
    // not made up on the local disk.
    if (!kit::DIRMAKE(F)) {
        osnovka::C__GRESKA("ERP ARHIVA KUPONA folder: ;" + F + ";nije nađen u ERP računaru ;Treba formirati ovaj folder.;",
                           kNotSent);
        return false;
    }
    if (!osnovka::C__NEDA("U ERP Databazu Knjigovodstva;biće iz ovog računara broj: " + nnn
                              + ";poslata ARHIVA KUPONA fajl: ;" + rt::SPACE(7) + latest_name + ";" + rt::SPACE(28)
                              + ";ERP ARHIVA KUPONA se trajno čuva.;Koristi se za analizu proizvodnje;",
                          "SLANJE ARHIVE KUPONA U ERP"))
        return false;

    osnovka::EC_P();
    // What a send stopped while copying or writing the marker left in the folder: the dated
    // copy of another day and the marker are never copied under that name again. A
    // temporary another computer is writing now is held open and stays.
    rt::REMOVE_LEFT_TEMPORARIES_IN(F);
    std::string reason;
    std::string failed;
    for (const std::string& target : {L, A})
        if (failed.empty() && !kit::FILECOPY_CHECKED(S, target, reason))
            failed = target;
    osnovka::EC_K();
    if (!failed.empty()) {
        osnovka::C__GRESKA("ARHIVA KUPONA fajl: KUPON2.DBF;nije kopirana u fajl:;" + failed + ";" + reason + ";",
                           kNotSent);
        return false;
    }
    // The marker tells the accounting side when the archive came: written only once both
    // copies are there, so that a "no", a failed copy or a stop on the way never
    // announces a send that did not happen.
    if (!rt::MEMOWRIT(M, "Poslato: " + rt::DTOC(rt::DATE()) + " " + rt::TIME() + "  sa računara " + nnn)) {
        osnovka::C__GRESKA("ERP ARHIVA KUPONA oznaka:;" + M + ";nije zapisana;" + rt::last_error() + ";", kNotSent);
        return false;
    }
    osnovka::C__PORUKA("POSLATO");
    return true;
}

} // namespace exchange
