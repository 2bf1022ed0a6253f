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

// How the system text editor took a file.
enum class EditorStart {
    Started,
    NoEditor,     // none to start: the caller shows the text in the library's text box
    NotStarted,   // an error box said why
};

// Starts the system text editor on `local_file` (a local path), waited for with `wait`. The
// editor is a program as any other: it is found as FIND_PROGRAM finds it (a path, or a bare
// name on PATH) and started from its file as judged by check_program, only as root or this
// user chose it (program_setting). It runs in the private temporary folder, on a copy of the
// file that only this user may write. NoEditor when none is named, and, after a box that says
// why, when the setting or the editor's own file does not count (another user can have put or
// changed it).
EditorStart START_EDITOR(const std::string& local_file, bool wait);

// Shows a text file (code page 1250) read-only in the library's text box, with a
// heading line when one is given, in the font given (else a fixed-width one); false
// (after an error box) when it cannot be read.
bool show_text_file(const std::string& file, const std::string& title, const std::string& heading = "",
                    const gui::Font& font = {});

} // namespace osnovka
