// Add, delete and find in the articles register.
#include "registers/articles/articles_ops.h"

#include "registers/articles/articles_table.h"
#include "registers/frame/row_ops.h"

namespace registers::articles {

bool DODAJ_SLOG(const gui::ObjectRef& oBrowse)
{
    // Each operation hands the one register description to the frame's generic row operation, so
    // codes, names, index orders and notices all come from SP_ROBE_REGISTER.
    return frame::DODAJ_SLOG(SP_ROBE_REGISTER(), oBrowse);
}

bool BRISI_SLOG(const gui::ObjectRef& oBrowse)
{
    // START_DBF_NTX_SIFARNIKA is passed so the frame can reopen the register after a deletion; the
    // frame's result is returned as is.
    return frame::BRISI_SLOG(SP_ROBE_REGISTER(), oBrowse, START_DBF_NTX_SIFARNIKA);
}

bool NADJI_NAZIV(const gui::ObjectRef& oBrowse)
{
    return frame::NADJI(SP_ROBE_REGISTER().by_name, oBrowse);
}

bool NADJI_SIFRU(const gui::ObjectRef& oBrowse)
{
    return frame::NADJI(SP_ROBE_REGISTER().by_code, oBrowse);
}

void POSLE_EDIT(const gui::ObjectRef&) {}

} // namespace registers::articles
