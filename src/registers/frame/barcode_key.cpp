// F6 of the register windows.
#include "registers/frame/barcode_key.h"

#include "app/barcode_digits.h"
#include "platform/gui/keys.h"
#include "runtime/workarea.h"

namespace registers::frame {

void PROMENI_BARCOD(const std::string& code, const std::string& barcode_field, const gui::ObjectRef& oBrowse)
{
    // The barcode is computed before the row is checked, so a refused lock or the end of the table
    // simply drops it and nothing is written.
    const std::string barcode = app::BARCOD13_KONTROLNIBROJ(code);
    // EOF_ is tested first, so no lock is asked for past the last row; RLOCK is tried once, and a
    // refusal returns with no box.
    if (rt::EOF_() || !rt::RLOCK())
        return;
    rt::FIELDPUT(barcode_field, barcode);
    rt::DBCOMMIT();
    gui::BROWSE_REFRESHALL(oBrowse);
    rt::DBUNLOCK();
}

void barcode_key(screens::WindowFrame& w, std::function<std::string()> code, const std::string& barcode_field)
{
    // The lambda holds w by reference, so the frame must outlive its key; code() runs only when F6
    // is pressed, reading the row current at that moment.
    screens::hot_key(w, gui::K_F6, [&w, code = std::move(code), barcode_field] {
          PROMENI_BARCOD(code(), barcode_field, w.oBrowse());
    });
}

} // namespace registers::frame
