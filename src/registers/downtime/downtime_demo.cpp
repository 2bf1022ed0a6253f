/*
 * Fills a downtime table with a fixed list of fourteen reasons, numbered 00001 to 00014 in list
 * order, each with its barcode, today's date and a new UUID. AreaKeeper gives the caller's work
 * area back; the table is opened through app::USE_OR_NOTICE, indexed only when it is ZASTOJI
 * itself, then committed and closed.
 */
#include "registers/downtime/downtime_demo.h"

#include <string>

#include "app/barcode_digits.h"
#include "app/table_open.h"
#include "app/uuid.h"
#include "runtime/error.h"
#include "runtime/text.h"
#include "runtime/workarea.h"

namespace registers::downtime {

namespace {

// The array order is the code order: the first reason gets 00001 and "KRAJ ZASTOJA" the last code,
// 00014.
const char* const kReasons[] = {
    "Zastoj zbog Kvara na mehanici",
    "Zastoj zbog Kvara na elektrici",
    "Zastoj zbog Kvara na elektronici",
    "Zastoj zbog Nestanka struje",
    "Zastoj zbog Nestanka vode za hlađenje",
    "Zastoj zbog Nestanka vazduha za pneumatiku",
    "Zastoj zbog kvara,loma,istrošenosti, delova mašine",
    "Neopravdan-nedozvoljen zastoj od strane radnika",
    "Zastoj po nalogu ovlašćenog-odgovornog lica",
    "Zamena delova na mašini radi otklanjanja zastoja",
    "Popravka mašine radi otklanjanja zastoja",
    "Servisiranje mašine radi otklanjanja zastoja",
    "Druge intervencije na mašini za uklanjanje zastoja",
    "KRAJ ZASTOJA",
};

} // namespace

bool DEMO_LISTA_ZASTOJA(const std::string& table)
{
    rt::AreaKeeper keep;
    // The file named by table is opened under the alias ZASTOJI; when the open fails nothing is
    // appended.
    if (!app::USE_OR_NOTICE(table, "ZASTOJI", false))
        return false;
    int n = 0;
    for (const char* name : kReasons) {
        app::APPEND_BLANK();
        // ++n is evaluated before the write, so numbering starts at 1: STRZERO(1, 5) gives
        // "00001".
        rt::FIELDPUT("ZBRINV_", rt::STRZERO(++n, 5));
        // The barcode is computed from the code read back from the field just written, so it
        // always matches what the row holds.
        rt::FIELDPUT("ZBARCOD_", app::BARCOD(rt::as_text(rt::FIELDGET("ZBRINV_"))));
        rt::FIELDPUT("ZNAZIV_", std::string(name));
        rt::FIELDPUT("ZDATUM_", rt::DATE());
        rt::FIELDPUT("UUID_", app::UUID());
    }
    // The register's index is made with the table, so the register opens also when
    // another program has the table open before anyone opened it alone.
    if (table == "ZASTOJI" && !rt::INDEX_ON("ZBRINV_", "ZASTOJI"))
        throw rt::Error(rt::last_error(), "ZASTOJI.NTX", "DEMO_LISTA_ZASTOJA");
    // Commits every work area before closing, so the appended rows and the new index are written
    // out before the table is next opened.
    rt::DBCOMMITALL();
    rt::DBCLOSEAREA();
    return true;
}

} // namespace registers::downtime
