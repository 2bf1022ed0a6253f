#include "platform/osnovka/messages.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "platform/gui/boxes.h"
#include "platform/osnovka/closed_files.h"
#include "platform/osnovka/foreign_file_box.h"
#include "platform/osnovka/process.h"
#include "runtime/errhandler.h"
#include "runtime/filelock.h"
#include "runtime/error.h"
#include "runtime/text.h"
#include "runtime/workarea.h"

namespace osnovka {

namespace {

gui::Box message_box(gui::BoxKind kind, const std::string& text, const std::string& title, const std::string& style)
{
    gui::Box box;
    box.kind = kind;
    box.lines = gui::split_message(text);
    box.title = title;
    box.style = style;
    return box;
}

void show(gui::BoxKind kind, const std::string& text, const std::string& title, const std::string& style)
{
    gui::show_box(message_box(kind, text, title, style));
}

// Whether the last failed open says the table or its folder may not be written here: a
// read-only disk or folder, or no right to write. Waiting does not help then.
bool refused_as_read_only(const std::string& error)
{
    if (rt::last_error_kind() == rt::ErrorKind::Busy)
        return false;
    for (int code : {EROFS, EACCES, EPERM})
        if (error.find(std::strerror(code)) != std::string::npos)
            return true;
    return false;
}

// Where the last failed open was refused for the rights of the table it names (its text ends
// with ": <file>"): who closed it and the command that opens it (closed_file_lines); empty for
// any other refusal (a read-only disk, a folder this user may not write).
std::vector<std::string> closed_table_lines(const std::string& error)
{
    const std::size_t colon = error.rfind(": ");
    if (!refused_as_read_only(error) || colon == std::string::npos)
        return {};
    return closed_file_lines(error.substr(colon + 2), true);
}

// The lines of a notice's description; where it has none (no text, or only empty lines), the
// table of the current work area, whose record or table was refused, or else the table the last
// refused open names (its text ends with ": <file>").
std::vector<std::string> description_lines(const std::string& description)
{
    std::vector<std::string> lines;
    for (const std::string& line : gui::split_message(description))
        if (!rt::ALLTRIM(line).empty())
            lines.push_back(line);
    if (!lines.empty())
        return lines;
    std::string table = rt::DBF().filename().string();
    if (table.empty()) {
        const std::string& error = rt::last_error();
        const std::size_t colon = error.rfind(": ");
        if (colon != std::string::npos)
            table = std::filesystem::path(error.substr(colon + 2)).filename().string();
    }
    lines.push_back(table.empty() ? "TABELA" : "TABELA " + table);
    return lines;
}

} // namespace

void MSGBOX(const std::string& text, const std::string& title)
{
    rt::RUNTIME_MSGBOX(text, title);
}

void C__GRESKA(const std::string& text, const std::string& title, const std::string&, const std::string& style)
{
    show(gui::BoxKind::Error, text, title, style);
}

void C_GRESKA(const std::string& text, const std::string& title, const std::string&, const std::string& style)
{
    show(gui::BoxKind::Error, text, title, style);
}

void C__PORUKA(const std::string& text, const std::string& title, const std::string&, const std::string& style)
{
    show(gui::BoxKind::Info, text, title, style);
}

void C_PORUKA(const std::string& text, const std::string& title, const std::string&, const std::string& style)
{
    show(gui::BoxKind::Info, text, title, style);
}

void C__PROCITAJ(const std::string& text, const std::string& title, const std::string&, const std::string& style,
                 const std::string&)
{
    show(gui::BoxKind::ReadOnlyText, text, title, style);
}

bool C__NEDA(const std::string& text, const std::string& title, const std::string&, const std::string& style)
{
    return gui::show_box(message_box(gui::BoxKind::Question, text, title, style)).yes;
}

int ALERTBOX(const std::string& text, const std::vector<std::string>& buttons, int default_button,
             const std::string& title, const std::string& style)
{
    gui::Box box = message_box(gui::BoxKind::Alert, text, title, style);
    box.buttons = buttons;
    box.default_button = default_button;
    int pressed = gui::show_box(box).button;
    return pressed >= 0 && pressed <= static_cast<int>(buttons.size()) ? pressed : 0;
}

void S_NET(const std::string& description)
{
    gui::Box box;
    box.kind = gui::BoxKind::TableNotAvailable;
    const std::string error = rt::last_error();
    // What stands at the table's name is no other program's use: it is named, with its remedy.
    if (const std::size_t colon = error.rfind(": ");
        rt::last_error_kind() == rt::ErrorKind::Foreign && colon != std::string::npos) {
        std::error_code ec;
        const std::filesystem::path named = error.substr(colon + 2);
        const std::filesystem::path whole = std::filesystem::absolute(named, ec);
        FOREIGN_FILE_BOX(ec ? named : whole, rt::ALLTRIM(description));
        return;
    }
    box.lines = description_lines(description);
    if (error.starts_with(rt::kLocksRefused)) {
        box.lines.push_back("PODACI NISU DOSTUPNI: " + error);
        box.lines.push_back("FOLDER PODATAKA JE NA DISKU KOJI NE DOZVOLJAVA ZAKLJUČAVANJE DELOVA DATOTEKE,");
        box.lines.push_back("DELJENI FOLDER MORA DA PRENOSI ZAKLJUČAVANJE (NFS SA LOCKD ILI NFSv4, SMB SA ZAKLJUČAVANJEM).");
    } else if (const std::vector<std::string> closed = closed_table_lines(error); !closed.empty()) {
        box.lines.push_back("PODACI NISU DOSTUPNI: PRAVA TABELE NE DOZVOLJAVAJU OVOM KORISNIKU DA JE KORISTI");
        box.lines.insert(box.lines.end(), closed.begin(), closed.end());
    } else if (refused_as_read_only(error)) {
        box.lines.push_back("PODACI NISU DOSTUPNI: TABELA ILI FOLDER PODATAKA SU SAMO ZA ČITANJE");
        box.lines.push_back("(NEMA PRAVA UPISA): " + error);
        box.lines.push_back("ZATRAŽITE PRAVO UPISA ILI PODATKE NA DISKU NA KOJI SE PIŠE.");
    } else {
        box.lines.push_back("PODACI NISU DOSTUPNI: TABELU KORISTI DRUGI PROGRAM ILI RAČUNAR,");
        box.lines.push_back("ILI JE MREŽA PREKINUTA. POKUŠAJTE PONOVO.");
    }
    box.title = "PODACI NISU DOSTUPNI";
    ++proc().table_notices;
    gui::show_box(box);
}

void STOP(const rt::Value& value, const std::string& title)
{
    show(gui::BoxKind::Stop, VAR2CHAR(value), title.empty() ? "STOP" : title, "");
}

std::string VAR2CHAR(const rt::Value& value)
{
    if (rt::is_text(value))
        return std::get<std::string>(value);
    if (rt::is_number(value)) {
        double n = std::get<double>(value);
        if (n == std::floor(n) && std::fabs(n) < 1e15)
            return rt::ALLTRIM(rt::STR(n, 20, 0));
        std::string s = rt::ALLTRIM(rt::STR(n, 30, 8));
        while (!s.empty() && s.back() == '0')
            s.pop_back();
        if (!s.empty() && s.back() == '.')
            s.pop_back();
        return s;
    }
    if (rt::is_date(value))
        return rt::DTOC(std::get<rt::Date>(value));
    if (rt::is_logical(value))
        return std::get<bool>(value) ? ".T." : ".F.";
    return "NIL";
}

} // namespace osnovka
