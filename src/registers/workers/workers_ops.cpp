/*
 * Row work on the window's current area. Adding checks the typed code against a second, unfiltered
 * open of RADNICI before it appends. Deleting goes through the frame's shared delete, which
 * reopens with START_DBF_NTX_SIFARNIKA. The finds scan with LOCATE and return to the starting row
 * on a miss. Each filter replaces whatever filter is in force.
 */
#include "registers/workers/workers_ops.h"

#include <cstdint>

#include "app/barcode_digits.h"
#include "app/table_open.h"
#include "platform/gui/dialog.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovkax/input.h"
#include "registers/frame/row_ops.h"
#include "registers/workers/workers_open.h"
#include "registers/workers/workers_table.h"
#include "runtime/text.h"
#include "runtime/workarea.h"

namespace registers::workers {

namespace {

const char* const kTable = "LISTA RADNIKA NA MAŠINAMA";

double code_of_row() { return rt::as_number(rt::FIELDGET("RBR_")); }
// digits(42) gives "42": no decimals and no blanks.
std::string digits(double n) { return rt::ALLTRIM(rt::STR(n, 10, 0)); }

// The record number of the first row of RADNICI.DBF with this code, whatever filter the
// window has set (a second, unfiltered open); 0 when none. nullopt after the notice when
// the table cannot be read.
std::optional<std::uint32_t> row_with_code(double code)
{
    rt::AreaKeeper keep;
    // The SIFRE area has no filter, so a code hidden by the window's group or status filter is
    // still found.
    if (!app::USE_OR_NOTICE("RADNICI", "SIFRE", true, kTable))
        return std::nullopt;
    const bool found = rt::LOCATE([code] { return code_of_row() == code; });
    // RECNO is read before the area closes; 0 can mean "none" because DBF record numbers start at
    // 1.
    const std::uint32_t recno = found ? rt::RECNO() : 0;
    rt::DBCLOSEAREA();
    return recno;
}

} // namespace

bool SIFRA_RADNIKA_CONTROL(const gui::ObjectRef& oBrowse)
{
    const std::string entry = osnovkax::EUPIS0(rt::SPACE(5), "Šifra radnika", "broj radnika|ili šifra radnika");
    if (rt::ALLTRIM(entry).empty())
        return false;
    const double code = rt::ROUND(rt::VAL(entry), 0);
    // Codes outside 0 to 9999 are refused before any table is touched.
    if (code < 0 || code > 9999) {
        osnovka::C_GRESKA("Šifra radnika mora biti broj od 0 do 9999;upisano je: " + rt::ALLTRIM(entry) + ";",
                          "STOP");
        return false;
    }
    const std::optional<std::uint32_t> existing = row_with_code(code);
    if (!existing)
        return false;
    if (*existing != 0) {
        // Both areas open the same file, so the record number from SIFRE is valid in the window's
        // area.
        rt::DBGOTO(*existing);
        osnovka::C_GRESKA("Postoji " + digits(code));
        return false;
    }
    // The barcode comes from the code as five digits, as in the import, so both paths give the
    // same barcode for a code.
    if (!frame::APPEND_ROW({{"RBR_", code}, {"RBARCOD_", app::BARCOD(rt::STRZERO(code, 5))}}, kTable))
        return false;
    gui::BROWSE_REFRESHALL(oBrowse);
    return true;
}

bool DODAJ_SLOG(const gui::ObjectRef& oBrowse)
{
    // The result is ignored: the view is redrawn and pending keys are dropped whether or not a row
    // was added.
    SIFRA_RADNIKA_CONTROL(oBrowse);
    gui::BROWSE_REFRESHALL(oBrowse);
    gui::CLEAR_TYPEAHEAD();
    return true;
}

bool BRISI_SLOG(const gui::ObjectRef& oBrowse)
{
    return frame::BRISI_SLOG(RADNICI_REGISTER(), oBrowse, START_DBF_NTX_SIFARNIKA, frame::AfterDelete::FirstRow);
}

std::optional<bool> BRISI_SVE(const gui::ObjectRef& oBrowse)
{
    return frame::DELETE_ALL("BRISANJE SVIH RADNIKA SA SPISKA", "RADNICI", START_DBF_NTX_SIFARNIKA, oBrowse);
}

bool NADJI_NAZIV()
{
    // Kept so that a miss can return to the user's row, because LOCATE has already moved the
    // pointer.
    const std::uint32_t recno = rt::RECNO();
    const std::optional<std::string> text = frame::search_text("Traži po nazivu", 20);
    if (!text)
        return true;
    // Only the name is upper-cased here; the typed text is compared exactly as search_text returns
    // it.
    if (!rt::LOCATE([&text] { return rt::CONTAINS(*text, rt::UPPER(rt::as_text(rt::FIELDGET("RNAZIV_")))); })) {
        osnovka::C_GRESKA("Nema naziva koji sadrži:;" + *text + ";", "STOP");
        rt::DBGOTO(recno);
    }
    gui::CLEAR_TYPEAHEAD();
    return true;
}

bool NADJI_SIFRU()
{
    const std::uint32_t recno = rt::RECNO();
    const std::optional<std::string> text = frame::search_text("Šifra", 5);
    if (!text)
        return true;
    // The typed text is read as a number and compared as a whole, so "12" finds RBR_ 12 but not
    // 112.
    const double code = rt::VAL(*text);
    if (!rt::LOCATE([code] { return code_of_row() == code; })) {
        osnovka::C_GRESKA("Nema šifre koja sadrži:;" + *text + ";", "STOP");
        rt::DBGOTO(recno);
    }
    gui::CLEAR_TYPEAHEAD();
    return true;
}

namespace {

void filter_on(const std::string& field, const std::string& letter, const gui::ObjectRef& oBrowse)
{
    // The old filter is cleared and the pointer moved to the top before the new filter is set.
    rt::DBCLEARFILTER();
    rt::DBGOTOP();
    // field and letter are captured by value, so the filter still works after this call returns.
    rt::DBSETFILTER([field, letter] { return rt::EQ_EXACT(rt::as_text(rt::FIELDGET(field)), letter); });
    // Going to the top again after the filter is set puts the pointer on the first row that passes
    // it.
    rt::DBGOTOP();
    gui::BROWSE_REFRESHALL(oBrowse);
}

} // namespace

void OZNAKA_STATUSA(const std::string& oznaka, const gui::ObjectRef& oBrowse) { filter_on("O0_", oznaka, oBrowse); }

void JEDNA_GRUPA(const std::string& grupa, const gui::ObjectRef& oBrowse) { filter_on("G0_", grupa, oBrowse); }

void SVE_GRUPE(const gui::ObjectRef& oBrowse)
{
    rt::DBCLEARFILTER();
    rt::DBGOTOP();
    gui::BROWSE_REFRESHALL(oBrowse);
}

} // namespace registers::workers
