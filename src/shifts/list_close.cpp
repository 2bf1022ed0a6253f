#include "shifts/list_close.h"

#include "app/table_open.h"
#include "platform/osnovka/messages.h"
#include "runtime/error.h"
#include "runtime/text.h"
#include "runtime/workarea.h"
#include "shifts/list_tables.h"
#include "shifts/ticket_blank.h"

namespace shifts {

bool END_LISTE_KUPON_()
{
    rt::AreaKeeper keep;
    if (!open_archive("ARHIVA KUPONA"))
        return false;
    const int archive = rt::SELECT();
    if (!app::USE_OR_NOTICE("KUPON1", "KUPON1", false, "RADNA LISTA KUPONA")) {
        closed_cleanly(close_areas({archive}), "ARHIVIRANJE KUPONA");
        return false;
    }
    const int working = rt::SELECT();
    // An empty working list has nothing to look up: the archive is not indexed for it.
    if (rt::RECCOUNT() > 0) {
        rt::SELECT(archive);
        const bool indexed = build_archive_index("UUID_", "KUPON2U", true);
        if (!indexed) {
            closed_cleanly(close_areas({working, archive}), "ARHIVIRANJE KUPONA");
            return false;
        }
        rt::SELECT(working);
    }
    try {
        for (rt::DBGOTOP(); !rt::EOF_(); rt::DBSKIP()) {
            const TicketRecord rec = rt::SCATTER();
            rt::SELECT(archive);
            if (!rt::DBSEEK(rec[tf::UUID_]))
                append_ticket(rec);
            else
                rt::GATHER(rec);
            rt::SELECT(working);
        }
        rt::DBCOMMITALL();
        if (!rt::ZAP())
            throw rt::Error(rt::last_error(), "KUPON1.DBF", "ZAP");
    } catch (const rt::Error& e) {
        write_failed_closing("ARHIVIRANJE KUPONA", e.what(), {working, archive});
        return false;
    }
    return closed_cleanly(close_areas({working, archive}), "ARHIVIRANJE KUPONA");
}

bool END_LISTE_KUPON(int& brojac_pokusaja, const std::string& poruka)
{
    if (END_LISTE_KUPON_()) {
        osnovka::C__PORUKA(poruka, "OK", "", "A");
        return true;
    }
    ++brojac_pokusaja;
    if (brojac_pokusaja >= 4) {
        osnovka::C__GRESKA("STOP: KUPONI NISU ARHIVIRANI;;SVE UČINJENE IZMENE I DOPUNE;"
                           "NISU PRIHVAĆENE-IZGUBLJENE SU;",
                           "KUPONI NISU ARHIVIRANI", "", "G3");
        return false;
    }
    osnovka::C__GRESKA("ARHIVIRANJE KUPONA: neuspelo " + rt::ALLTRIM(rt::STR(brojac_pokusaja)) + ";"
                       " ;"
                       "Kuponi nisu arhivirani zbog oštećenja podataka. ;"
                       "Sačekajte oko 10 minuta pa:;"
                       "Ponovite ulaz u kupone i zatim izlaz iz kupona, ;"
                       "sve dotle dok ova poruka prestane da se izdaje. ;"
                       " ;"
                       "Posle 3 pokušaja program prekida arhiviranje bez;"
                       "prihvatanja učinjenih izmena i novododatih kupona;",
                       "GREŠKA U ARHIVIRANJU PODATAKA", "", "G3");
    END_LISTE_KUPON(brojac_pokusaja);
    return false;
}

} // namespace shifts
