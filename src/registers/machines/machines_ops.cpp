#include "registers/machines/machines_ops.h"

#include "platform/osnovka/messages.h"
#include "registers/frame/row_ops.h"
#include "registers/machines/machines_demo.h"
#include "registers/machines/machines_open.h"
#include "registers/machines/machines_table.h"
#include "runtime/workarea.h"

namespace registers::machines {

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
    return frame::BRISI_SLOG(MASHINE_REGISTER(), oBrowse, START_DBF_NTX_SIFARNIKA, frame::AfterDelete::FirstRow);
}

std::optional<bool> BRISI_SVE(const gui::ObjectRef& oBrowse)
{
    return frame::DELETE_ALL("BRISANJE SVIH MAŠINA SA SPISKA", "MASHINE", START_DBF_NTX_SIFARNIKA, oBrowse,
                             "LISTA RADNIH MAŠINA");
}

bool NADJI_NAZIV(const gui::ObjectRef& oBrowse) { return frame::NADJI(MASHINE_REGISTER().by_name, oBrowse); }

bool NADJI_SIFRU(const gui::ObjectRef& oBrowse) { return frame::NADJI(MASHINE_REGISTER().by_code, oBrowse); }

} // namespace registers::machines
