// The cards of the list windows.
#include "screens/card_kit.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "app/process.h"
#include "platform/gui/keys.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovka/window.h"
#include "runtime/text.h"
#include "runtime/workarea.h"
#include "screens/dialog_run.h"
#include "screens/push_button.h"

namespace screens {

namespace {

constexpr gui::Color kCardColor = gui::rgb(100, 30, 50);

gui::Font caption_font() { return osnovka::FONT_CODEPAGE(11, "Archivo Narrow", 238, false); }
gui::Font button_font() { return osnovka::FONT_CODEPAGE(12, "Archivo Narrow", 238, true); }

gui::Element& label(CardFrame& c, const std::string& text, double col)
{
    gui::Element& e = gui::DC_GETTEMPLATE(c.GetList, gui::DCSAYGET);
    e.caption = text;
    e.row = c.row;
    e.col = col;
    e.font = caption_font();
    return e;
}

} // namespace

gui::Font card_field_font() { return osnovka::FONT_CODEPAGE(11, "Consolas", 238, true); }

void card_label(CardFrame& c, const std::string& caption, double col, const std::string& tooltip)
{
    gui::Element& e = label(c, caption, col);
    e.tooltip = tooltip;
    e.pointer = app::proc().program.style.base.oCUR;
}

void card_begin(CardFrame& c)
{
    c.area = rt::SELECT();
    c.alias = rt::ALIAS();
    osnovkax::StyleSet& style = app::proc().program.style.base;
    style.aCUR = gui::Pointer::Hand;    // {"USER32.DLL", 114}
    style.oCUR = gui::Pointer::Arrow;   // {"USER32.DLL", 112}
}

namespace {

// A caption stands this far down its row: its letters, larger than the row's measure,
// end at the foot of the row, right above its field, and leave room above them to the
// field of the pair before (which fills its own row and a little more).
constexpr double kCaptionDrop = 0.25;

constexpr double kFieldCells = 50;

// A field is 50 cells wide, wider where its value has more letters than that holds, so
// that the longest value its table's field takes stands whole in it.
double field_cells(const rt::Value& like, const std::string& picture)
{
    if (!picture.empty() || !rt::is_text(like))
        return kFieldCells;
    return std::max(kFieldCells, card_text_cells(static_cast<int>(rt::LEN(rt::as_text(like)))));
}

// The caption at (c.row, col), at the foot of its row, and its edit field one row below.
void field_pair(CardFrame& c, const std::string& text, const std::string& field, const std::string& tooltip,
                const std::string& picture, double col)
{
    card_label(c, text, col, tooltip);
    gui::DC_GETLISTSET(c.GetList).row += kCaptionDrop;
    c.row += 1;
    gui::Element& e = gui::DC_GETTEMPLATE(c.GetList, gui::DCGET);
    e.id = gui::DC_GETIDDEFAULT(field);
    e.row = c.row;
    e.col = col;
    e.font = card_field_font();
    e.colors = gui::ColorPair{kCardColor, gui::kNoColor};
    e.pointer = app::proc().program.style.base.aCUR;
    e.link = gui::DC_GETANCHORCB(c.alias, field);
    e.picture = picture;
    e.width = field_cells(e.link.get(), picture);
}

} // namespace

void card_field(CardFrame& c, const std::string& text, const std::string& field, const std::string& tooltip,
                const std::string& picture)
{
    c.row += c.row == 0 ? 1 : 1.5;
    field_pair(c, text, field, tooltip, picture, 1);
}

gui::Element& card_field_at(CardFrame& c, double row, const std::string& caption, const std::string& field,
                            const std::string& tooltip, const std::string& picture, double col)
{
    c.row = row;
    field_pair(c, caption, field, tooltip, picture, col);
    return gui::DC_GETLISTSET(c.GetList);
}

gui::Element& card_button(CardFrame& c, const std::string& caption, double col, double width)
{
    gui::Element& e = push_button(c.GetList, caption, {c.row, col, width, 3}, button_font(),
                                  app::proc().program.style.base.aCUR);
    e.colors = gui::ColorPair{gui::rgb(255, 255, 255), kCardColor};   // the predefined colour 0: white
    e.highlight = gui::ColorPair{1, 7};
    return e;
}

void card_exit(CardFrame& c, const std::string& text, const std::function<void()>& beside, const ClosingRow& place)
{
    c.row += 2;
    label(c, " ", place.blank_col);
    if (beside)
        beside();
    gui::Element& e = card_button(c, text, place.exit_col, 8);
    e.key = gui::K_ESC;
    e.way_out = true;   // the on-screen keyboard leaves it in view
    e.action = [&c] { gui::DC_READGUIEVENT(gui::DCGUI_EXIT, c.GetList); };
}

void RUN_CARD(CardFrame& c, const std::string& title, gui::GetList& xgetlist, const gui::ObjectRef& oBrowse)
{
    // The values the fields with a rule held when the card opened: a value the rule
    // refused is in the row once typed, and must not stay there when the card closes.
    std::vector<std::pair<std::size_t, rt::Value>> before;
    for (std::size_t i = 0; i < c.GetList.size(); ++i) {
        const gui::Element& e = c.GetList[i];
        if (e.valid.is_set() && !e.link.empty())
            before.emplace_back(i, e.link.get());
    }
    gui::DialogOptions options;
    options.title = title;
    options.on_created = as_app_window();
    gui::DC_READGUI(c.GetList, options);
    for (const auto& [i, value] : before) {
        const gui::Element& e = c.GetList[i];
        if (!e.valid())
            e.link.set(value);
    }
    c.GetList.clear();
    gui::DC_GETREFRESH(xgetlist);
    gui::BROWSE_REFRESHALL(oBrowse);
    gui::CLEAR_TYPEAHEAD();
    rt::SELECT(c.area);
}

bool card_locked(CardFrame& c)
{
    card_begin(c);
    if (rt::EOF_())
        return false;
    if (!rt::RLOCK()) {
        // The row another program or computer edits now: its table named.
        osnovka::S_NET("TABELA " + rt::DBF().filename().string());
        return false;
    }
    return true;
}

void card_run(CardFrame& c, const std::string& exit_caption, const std::string& title, gui::GetList& xgetlist,
              const gui::ObjectRef& oBrowse, const std::function<void()>& beside, const ClosingRow& place)
{
    card_exit(c, exit_caption, beside, place);
    RUN_CARD(c, title, xgetlist, oBrowse);
    rt::DBUNLOCK();
}

} // namespace screens
