/*
 * Binds the machines register's row operations to the generic frame operations. Each function only
 * delegates, passing the machines register description and, where the frame must reopen the table,
 * START_DBF_NTX_SIFARNIKA and the notice texts.
 */
#include "registers/machines/machines_ops.h"

#include "platform/osnovka/messages.h"
#include "registers/frame/row_ops.h"
#include "registers/machines/machines_open.h"
#include "registers/machines/machines_table.h"
#include "runtime/workarea.h"

namespace registers::machines {

bool DODAJ_SLOG(const gui::ObjectRef& oBrowse) { return frame::DODAJ_SLOG(MASHINE_REGISTER(), oBrowse); }

bool BRISI_SLOG(const gui::ObjectRef& oBrowse)
{
    // The reopen function is handed over because the delete works on an exclusive copy; FirstRow
    // puts the browse on the first row once the register is open again.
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
