// Element records: fonts from font texts, data links to variables, builders.
#include "platform/gui/element.h"

#include <cctype>
#include <cstdlib>

namespace gui {

// Returns each Kind's enumerator name; a value outside the enum falls through to "?".
const char* kind_name(Kind kind)
{
    switch (kind) {
    case DCSAYGET: return "DCSAYGET";
    case DCGET: return "DCGET";
    case DCPUSHBUTTONXP: return "DCPUSHBUTTONXP";
    case DCPUSHBUTTON: return "DCPUSHBUTTON";
    case DCTOOLBAR: return "DCTOOLBAR";
    case DCADDBUTTONXP: return "DCADDBUTTONXP";
    case DCADDBUTTON: return "DCADDBUTTON";
    case DCBROWSE: return "DCBROWSE";
    case DCBROWSECOL: return "DCBROWSECOL";
    case DCSTATIC: return "DCSTATIC";
    case DCMESSAGEBOX: return "DCMESSAGEBOX";
    case DCHOTKEY: return "DCHOTKEY";
    case DCMENUBAR: return "DCMENUBAR";
    case DCSUBMENU: return "DCSUBMENU";
    case DCMENUITEM: return "DCMENUITEM";
    case DCCHECKBOX: return "DCCHECKBOX";
    case DCRADIOBUTTON: return "DCRADIOBUTTON";
    }
    return "?";
}

// "14.Verdana Bold": size, a point, the face, an optional trailing "Bold".
static Font parse_font_text(const std::string& text)
{
    Font f;
    // Without a point, size stays 0 and the whole text is the face. A size that is not digits
    // reads as 0 through atoi.
    std::size_t dot = text.find('.');
    std::string rest = text;
    if (dot != std::string::npos) {
        f.size = std::atoi(text.substr(0, dot).c_str());
        rest = text.substr(dot + 1);
    }
    // Trailing blanks are trimmed first, so "14.Arial Bold " still counts as bold.
    while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back())))
        rest.pop_back();
    const std::string bold = " Bold";
    // The face must be longer than " Bold". Example: "14.Verdana Bold" gives size 14 and rest
    // "Verdana Bold", which ends in " Bold", so the font is bold with face "Verdana".
    if (rest.size() > bold.size() && rest.compare(rest.size() - bold.size(), bold.size(), bold) == 0) {
        f.bold = true;
        rest.erase(rest.size() - bold.size());
    }
    f.face = rest;
    return f;
}

// A null text parses as "", which gives an empty face, the dialog's default font.
Font::Font(const char* text) : Font(parse_font_text(text ? text : "")) {}
Font::Font(const std::string& text) : Font(parse_font_text(text)) {}

std::string font_text(const Font& font)
{
    // A font with an empty face gives "", whatever its size or bold flag.
    if (font.empty())
        return "";
    return std::to_string(font.size) + "." + font.face + (font.bold ? " Bold" : "");
}

Link link(std::string& var)
{
    // Each link holds a reference to the variable, so the variable must outlive the link and every
    // dialog using it.
    return {[&var] { return rt::Value{var}; }, [&var](const rt::Value& v) { var = rt::as_text(v); }};
}

Link link(double& var)
{
    return {[&var] { return rt::Value{var}; }, [&var](const rt::Value& v) { var = rt::as_number(v); }};
}

Link link(rt::Date& var)
{
    return {[&var] { return rt::Value{var}; }, [&var](const rt::Value& v) { var = rt::as_date(v); }};
}

Link link(bool& var)
{
    return {[&var] { return rt::Value{var}; }, [&var](const rt::Value& v) { var = rt::as_logical(v); }};
}

Element& DC_GETTEMPLATE(GetList& list, Kind kind)
{
    list.push_back(Element{});
    list.back().kind = kind;
    return list.back();
}

Element& DC_GETLISTSET(GetList& list)
{
    // On an empty list, a default record of kind DCSAYGET is appended so a reference can always be
    // returned.
    if (list.empty())
        list.push_back(Element{});
    return list.back();
}

} // namespace gui
