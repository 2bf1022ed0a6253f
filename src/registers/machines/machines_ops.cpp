#include "registers/machines/machines_ops.h"

#include "platform/osnovka/messages.h"
#include "registers/frame/row_ops.h"
#include "registers/machines/machines_demo.h"
#include "registers/machines/machines_open.h"
#include "registers/machines/machines_table.h"
#include "registers/orders/register_rows.h"
#include "runtime/workarea.h"

namespace registers::masine {

const frame::Register& MASHINE_REGISTER()
{
    static const frame::Register reg = [] {
        frame::Register r;
        r.file = "MASHINE.DBF";
        r.what = "MAŠINA";
        r.structure = MASHINE_STRUCTURE;
        r.unavailable = "LISTA RADNIH MAŠINA";
        r.damaged_text = "OŠTEĆENA JE LISTA MAŠINA;PONOVO STARTUJ PROGRAM";
        r.damaged_title = "OŠTEĆENA LISTA MAŠINA";
        r.create = MASHINE_DBF;
        r.fill = DEMO_LISTA_MASINA;
        r.code_field = "MBRINV_";
        r.name_field = "MNAZIV_";
        r.new_code = "     ";
        r.new_name = ".......NEW.......";
        // No index: the finds walk the table in record order.
        r.by_name = {"MNAZIV_", 0, "Traži po nazivu", 20, "Nema naziva koji sadrži:"};
        r.by_code = {"MBRINV_", 0, "Šifra", 5, "Nema šifre koja sadrži:"};
        return r;
    }();
    return reg;
}

bool DODAJ_SLOG(const gui::ObjectRef& oBrowse) { return frame::DODAJ_SLOG(MASHINE_REGISTER(), oBrowse); }

bool BRISI_SLOG(const gui::ObjectRef& oBrowse)
{
    // The row is found again by its record number and removed only while it is still
    // the machine asked about.
    const frame::Register& reg = MASHINE_REGISTER();
    const std::string code = rt::as_text(rt::FIELDGET(reg.code_field));
    const std::string name = rt::as_text(rt::FIELDGET(reg.name_field));
    return nalozi::DELETE_ASKED(
        code + " " + name, [&](std::uint32_t recno) { frame::DELETE_CHECKED(reg, recno, code, name); },
        START_DBF_NTX_SIFARNIKA, oBrowse);
}

std::optional<bool> BRISI_SVE(const gui::ObjectRef& oBrowse)
{
    if (!osnovka::C__NEDA("BRISANJE SVIH MAŠINA SA SPISKA"))
        return std::nullopt;
    if (rt::SELECT("SIFARNIK1"))
        rt::DBCLOSEAREA();
    {
        rt::AreaKeeper keep;
        rt::UseOptions alone;
        alone.alias = "MASHINE";
        alone.shared = false;
        if (!rt::USE("MASHINE", alone)) {
            osnovka::S_NET("LISTA RADNIH MAŠINA");
        } else {
            if (!rt::ZAP())
                osnovka::C__GRESKA("Mašine nisu obrisane:;" + rt::last_error(), "BRISANJE SVIH MAŠINA");
            rt::DBCLOSEAREA();
        }
    }
    if (!START_DBF_NTX_SIFARNIKA())
        return false;
    gui::BROWSE_REFRESHALL(oBrowse);
    gui::CLEAR_TYPEAHEAD();
    return true;
}

bool NADJI_NAZIV(const gui::ObjectRef& oBrowse) { return frame::NADJI(MASHINE_REGISTER().by_name, oBrowse); }

bool NADJI_SIFRU(const gui::ObjectRef& oBrowse) { return frame::NADJI(MASHINE_REGISTER().by_code, oBrowse); }

} // namespace registers::masine
