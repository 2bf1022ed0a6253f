/*
 * Names temporary text files and shows files in the base library's read-only text window.
 */
#include "platform/osnovkax/textwindow.h"

#include "platform/osnovka/temp.h"
#include "platform/osnovka/viewer.h"

namespace osnovkax {

std::string CTXT()
{
    return osnovka::GDE_TMP("TX") + ".TXT";
}

bool C_EDIT(const std::string& file, const std::string& title, const std::string& heading, const gui::Font& font)
{
    return osnovka::show_text_file(file, title, heading, font);
}

bool NO2(const std::string& file, int)
{
    // The file name serves as the window title too, and the width is unused.
    return osnovka::show_text_file(file, file);
}

} // namespace osnovkax
