/*
 * Writes a text into a new file and shows it, or shows an existing file, read-only in osnovkax's
 * C_EDIT window in 10-point Consolas. It then drops any keys typed ahead.
 */
#include "manual/reading_text.h"

#include "platform/gui/dialog.h"
#include "platform/osnovka/window.h"
#include "platform/osnovkax/textwindow.h"
#include "runtime/files.h"

namespace manual {

std::string show_reading_text(const std::string& text, const std::string& title, const std::string& heading)
{
    const std::string TxtFile = osnovkax::CTXT();
    rt::MEMOWRIT(TxtFile, text);
    show_reading_file(TxtFile, title, heading);
    // Returns the file's name so the caller can reuse or remove it, because nothing here deletes
    // it.
    return TxtFile;
}

void show_reading_file(const std::string& file, const std::string& title, const std::string& heading)
{
    const gui::Font off = osnovka::FONT_CODEPAGE(10, "Consolas", 238, false);
    osnovkax::C_EDIT(file, title, heading, off);
    gui::CLEAR_TYPEAHEAD();
}

} // namespace manual
