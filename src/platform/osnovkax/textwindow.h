#pragma once
// Temporary text files and the read-only text windows that show them.
#include <string>

#include "platform/gui/element.h"

namespace osnovkax {

// The full name of a new temporary text file (".TXT", in the base library's
// private temporary folder); no file of that name exists yet.
std::string CTXT();

// Read-only text window: file, window title, heading and font. The five empty
// arguments of the callers between heading and font are left out. false (after an
// error box) when the file cannot be read.
bool C_EDIT(const std::string& file, const std::string& title, const std::string& heading = "",
            const gui::Font& font = {});

// Text preview of a file; the callers' width (100) only sets the look.
bool NO2(const std::string& file, int width = 100);

} // namespace osnovkax
