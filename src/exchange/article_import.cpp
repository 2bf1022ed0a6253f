#include "exchange/article_import.h"

#include <vector>

#include "app/barcode_digits.h"
#include "app/process.h"
#include "exchange/accounting_folder.h"
#include "platform/kit/kit.h"
#include "platform/osnovka/ini.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovka/progress.h"
#include "platform/osnovka/temp.h"
#include "runtime/error.h"
#include "runtime/files.h"
#include "runtime/text.h"
#include "runtime/workarea.h"

namespace exchange {

namespace {

const char* const kNotTaken = "NIJE PREUZETO, PONOVI KASNIJE";

void not_taken(const std::string& reason)
{
    osnovka::C__GRESKA(std::string(kNotTaken) + ";" + reason + ";Lista artikala u programu nije promenjena.;");
}

// One warehouse code for the article of a code, in the order the warehouse tables give
// them (a later one wins).
struct WarehouseCode {
    rt::Value code;
    rt::Value warehouse;
};

// Reads every warehouse table OS_01.DBF..OS_99.DBF that is there, before anything is
// written: false with the reason when one of them cannot be opened or read, so that a
// refused import leaves the accounting table as it was.
bool read_warehouse_codes(const std::string& P, std::vector<WarehouseCode>& codes, std::string& reason)
{
    bool ok = true;
    osnovka::PROGRES1(99);
    for (int i = 1; ok && i <= 99; ++i) {
        const std::string W = P + "\\OS_" + rt::STRZERO(i, 2) + ".DBF";
        osnovka::PROGRES2(std::to_string(i));
        if (!rt::FILE_EXISTS(W))
            continue;
        rt::UseOptions warehouse;
        warehouse.alias = "ROBA";
        warehouse.readonly = true;
        if (rt::TABLE_CUT_SHORT(W) || !rt::USE(W, warehouse)) {
            reason = W + ": " + rt::last_error();
            ok = false;
            continue;
        }
        try {
            for (rt::DBGOTOP(); !rt::EOF_(); rt::DBSKIP())
                codes.push_back({rt::FIELDGET("ROBS_"), rt::FIELDGET("MAGS_")});
        } catch (const rt::Error& e) {
            reason = W + ": " + e.what();
            ok = false;
        }
        rt::DBCLOSEAREA();
    }
    osnovka::PROGRES3();
    return ok;
}

// The warehouse codes written into the accounting articles of their codes (by the code
// index X), each when that article's record can be locked; false with the reason when
// the article table could not be opened or written.
bool update_warehouse_codes(const std::string& S, const std::string& X, const std::vector<WarehouseCode>& codes,
                            std::string& reason)
{
    rt::UseOptions shared;
    shared.alias = "ROBA0";
    if (!rt::USE(S, shared)) {
        reason = rt::last_error();
        return false;
    }
    bool ok = rt::SET_INDEX({X});
    if (!ok)
        reason = rt::last_error();
    try {
        for (std::size_t i = 0; ok && i < codes.size(); ++i)
            if (rt::DBSEEK(codes[i].code) && rt::RLOCK()) {
                rt::FIELDPUT("MAGS_", codes[i].warehouse);
                rt::DBCOMMIT();
                rt::DBUNLOCK();
            }
    } catch (const rt::Error& e) {
        reason = e.what();
        ok = false;
    }
    rt::DBCLOSEAREA();
    return ok;
}

// The barcode of every record of the table aside; false with the reason.
bool set_barcodes(const std::string& table, std::uint32_t expected, std::string& reason)
{
    rt::UseOptions exclusive;
    exclusive.alias = "SP_ROBE_NOVI";
    exclusive.shared = false;
    if (!rt::USE(table, exclusive)) {
        reason = rt::last_error();
        return false;
    }
    bool ok = true;
    try {
        if (rt::LASTREC() != expected) {
            reason = "Kopija ima " + std::to_string(rt::LASTREC()) + " od " + std::to_string(expected) + " artikala.";
            ok = false;
        }
        for (rt::DBGOTOP(); ok && !rt::EOF_(); rt::DBSKIP())
            rt::FIELDPUT("ROBK_", app::BARCOD(rt::as_text(rt::FIELDGET("ROBS_"))));
        rt::DBCOMMIT();
        rt::DBCLOSEAREA();
    } catch (const rt::Error& e) {
        reason = e.what();
        ok = false;
        try {
            rt::DBCLOSEAREA();
        } catch (const rt::Error&) {
        }
    }
    return ok;
}

// Whether the copy aside holds every record its header announces (the accounting table
// may have been cut while it was copied); false with the reason.
bool whole_copy(const std::string& table, std::string& reason)
{
    if (!rt::TABLE_CUT_SHORT(table))
        return true;
    reason = rt::last_error();
    return false;
}

// The record count of a table; false with the reason when it cannot be opened.
bool record_count(const std::string& table, std::uint32_t& count, std::string& reason)
{
    rt::UseOptions opt;
    opt.alias = "SP_ROBE_BROJ";
    opt.readonly = true;
    if (!rt::USE(table, opt)) {
        reason = rt::last_error();
        return false;
    }
    count = rt::LASTREC();
    rt::DBCLOSEAREA();
    return true;
}

} // namespace

void PREUZIMANJE_SP_ROBE()
{
    rt::AreaKeeper caller;
    if (!osnovka::C__NEDA("Iz ERP Databaze Knjigovodstva DBK biće preuzet;registar artikala firme - svi artikli u firmi:;"
                          " - repromaterijal i sirovine; - potrošni materijal; - ostali materijal;"
                          " - rezervni delovi i sitan inventar; - proizvodi i poluproizvodi; - roba; - usluge;"
                          "Svaki artikal ima svoju šifru, barkod i naziv;Neki od ovih artikala neophodni su za ispravan;"
                          "rad ovog programa.;"))
        return;
    const std::string P =
        rt::as_text(osnovka::INI_READ("C", "PODACI", "server_database", app::proc().program.kupon1_ini));
    if (!accounting_folder_set(P, ""))
        return;
    const std::string S = P + "\\SP_ROBE.DBF";
    const std::string T = "SP_ROBE.DBF";
    if (!rt::FILE_EXISTS(S)) {
        osnovka::C__GRESKA("PODACI NISU PREUZETI u fajl: SP_ROBE.DBF;Databaza Knjigovodstva DBK nije nađena;na adresi: ;"
                           + S);
        return;
    }

    // A table cut short (a copy stopped half-way, a share that dropped) would read as the
    // records it holds: refused before anything is written here or there.
    if (rt::TABLE_CUT_SHORT(S)) {
        not_taken(rt::last_error());
        return;
    }

    // The code index, built under an exclusive open of the accounting table.
    const std::string X = osnovka::GDE_TMP("X") + ".NTX";
    rt::UseOptions exclusive;
    exclusive.alias = "ROBA0";
    exclusive.shared = false;
    if (!rt::USE(S, exclusive)) {
        osnovka::S_NET("SP_ROBE.DBF");
        return;
    }
    const bool indexed = rt::INDEX_ON("ROBS_", X);
    const std::string index_reason = rt::last_error();
    rt::DBCLOSEAREA();
    if (!indexed) {
        not_taken(index_reason);
        return;
    }
    std::string reason;
    std::vector<WarehouseCode> codes;
    if (!read_warehouse_codes(P, codes, reason) || !update_warehouse_codes(S, X, codes, reason)) {
        not_taken(reason);
        return;
    }

    // The new local table is made aside and put in place only when complete.
    osnovka::EC_P();
    const std::string aside = osnovka::GDE_TMP("SR") + ".DBF";
    std::uint32_t count = 0;
    const bool made = record_count(S, count, reason) && kit::FILECOPY_CHECKED(S, aside, reason)
                      && whole_copy(aside, reason) && set_barcodes(aside, count, reason)
                      && kit::FILECOPY_CHECKED(aside, T, reason);
    osnovka::EC_K();
    if (!made) {
        not_taken(reason);
        return;
    }
    osnovka::C__PORUKA("PREUZETO");
}

} // namespace exchange
