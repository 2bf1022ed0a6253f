#pragma once
// The plain text viewer.
#include <string>

#include "platform/gui/element.h"

namespace osnovka {

// Shows a text file (code page 1250): in the system text editor when one is set
// ([SISTEM] editor of OSNOVKA.INI), else in the library's read-only text box. The
// second and third arguments of the callers (NIL, false) are not used. false
// (after an error box) when the file cannot be read or the editor not started.
bool LISTAJ(const std::string& file, const std::string& unused = "", bool wait = false);

// Shows a text file (code page 1250) read-only in the library's text box, with a
// heading line when one is given, in the font given (else a fixed-width one); false
// (after an error box) when it cannot be read.
bool show_text_file(const std::string& file, const std::string& title, const std::string& heading = "",
                    const gui::Font& font = {});

} // namespace osnovka
