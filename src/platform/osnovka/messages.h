#pragma once
// Message, question and notice boxes. A ";" or a line break (CR, LF, CRLF) in a
// text starts a new line. Every call takes (text, title, an unused third argument,
// style code) with the last three optional, as the callers write them.
#include <string>
#include <vector>

#include "runtime/value.h"

namespace osnovka {

// The runtime's own box (rt::RUNTIME_MSGBOX, shown through the GUI pack): one OK
// button, error icon, lines separated by CR.
void MSGBOX(const std::string& text, const std::string& title = "");

void C__GRESKA(const std::string& text, const std::string& title = "", const std::string& unused = "",
               const std::string& style = "");
void C_GRESKA(const std::string& text, const std::string& title = "", const std::string& unused = "",
              const std::string& style = "");
void C__PORUKA(const std::string& text, const std::string& title = "", const std::string& unused = "",
               const std::string& style = "");
void C_PORUKA(const std::string& text, const std::string& title = "", const std::string& unused = "",
              const std::string& style = "");
// Read-only box for long texts; the fifth argument ("B") only selects the look.
void C__PROCITAJ(const std::string& text, const std::string& title = "", const std::string& unused = "",
                 const std::string& style = "", const std::string& look = "");
// Yes/no question: true on yes. The third argument (empty or "3333") is not used.
bool C__NEDA(const std::string& text, const std::string& title = "", const std::string& unused = "",
             const std::string& style = "");
// Button choice: the number of the pressed button (1-based), 0 when closed. The
// default button is the one Enter presses; a number outside the buttons gives none.
int ALERTBOX(const std::string& text, const std::vector<std::string>& buttons, int default_button = 0,
             const std::string& title = "", const std::string& style = "");
// Table-not-available (or lock-refused) notice with a description of the table (its lines;
// empty ones are left out, and a notice of no description names the current area's table, or
// else the one the last refused open named). Where the last failed open was refused for a
// read-only disk or folder or a missing right to write (rt::last_error), the notice says that
// instead of "in use".
void S_NET(const std::string& description = "");
// Programmer's diagnostic notice; shows any value.
void STOP(const rt::Value& value, const std::string& title = "");

// Any value as display text: text as is, numbers without padding, dates
// "dd.mm.yyyy", logicals ".T."/".F.", nil "NIL".
std::string VAR2CHAR(const rt::Value& value);

} // namespace osnovka
