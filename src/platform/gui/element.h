#pragma once
// The element list of a screen: one record per element (button, label, edit field,
// frame, table view, menu entry, hot key ...), built by the screen's function and
// handed to the dialog reader DC_READGUI (dialog.h).
//
// Captions, colours and conditions are values (fixed when the record is built) or
// lambdas (evaluated when the dialog is created and again at every refresh).
// Rows, columns, widths and heights are text cells; fractions are allowed.
#include <concepts>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "runtime/date.h"
#include "runtime/value.h"

namespace gui {

// A value or a lambda that yields one.
template <class T>
class Dyn {
public:
    Dyn() = default;
    Dyn(T value) : value_(std::move(value)), set_(true) {}
    Dyn(const char* text) requires std::same_as<T, std::string> : value_(text), set_(true) {}
    template <class F>
        requires(std::is_invocable_v<const F&> &&
                 std::is_convertible_v<std::invoke_result_t<const F&>, T> &&
                 !std::is_same_v<std::decay_t<F>, Dyn>)
    Dyn(F fn) : fn_(std::move(fn)), set_(true) {}

    T operator()() const { return fn_ ? fn_() : value_; }
    bool is_set() const { return set_; }        // given by the screen at all
    bool is_lambda() const { return static_cast<bool>(fn_); }

private:
    T value_{};
    std::function<T()> fn_{};
    bool set_ = false;
};

enum Kind {
    DCSAYGET,        // a label; with a data link also an edit field after it
    DCGET,           // an edit field
    DCPUSHBUTTONXP,  // a large (flat) push button
    DCPUSHBUTTON,    // a push button
    DCTOOLBAR,       // a row of buttons (DCADDBUTTON/DCADDBUTTONXP name it as parent)
    DCADDBUTTONXP,
    DCADDBUTTON,
    DCBROWSE,        // a table view over a work area
    DCBROWSECOL,     // a column of a table view (parent: the view)
    DCSTATIC,        // a frame, box, text or picture; may hold children
    DCMESSAGEBOX,    // the status line
    DCHOTKEY,        // a key with an action
    DCMENUBAR,
    DCSUBMENU,       // a drop-down of the bar (or an entry of the bar with its own action)
    DCMENUITEM,
    DCCHECKBOX,
    DCRADIOBUTTON,
};

const char* kind_name(Kind kind);

// Colours: numbers of the standard sixteen-colour palette (0 to 15) or RGB values
// made by rgb(); kNoColor leaves the pack's default.
using Color = long;
inline constexpr Color kNoColor = -1;
inline constexpr Color kRgbFlag = 0x1000000;
inline constexpr Color rgb(int r, int g, int b)
{
    return kRgbFlag | (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16);
}
inline constexpr bool is_rgb(Color c) { return c >= 0 && (c & kRgbFlag) != 0; }

struct ColorPair {
    Color fg = kNoColor;
    Color bg = kNoColor;
    bool operator==(const ColorPair&) const = default;
};

// A font; an empty face means the dialog's default font. A font text such as
// "14.Verdana Bold" or "36.Marlett" reads size, face and an optional "Bold".
struct Font {
    std::string face{};
    int size = 0;
    bool bold = false;
    int charset = 238;

    Font() = default;
    Font(std::string face_, int size_, bool bold_ = false, int charset_ = 238)
        : face(std::move(face_)), size(size_), bold(bold_), charset(charset_) {}
    Font(const char* text);        // a font text
    Font(const std::string& text); // a font text
    bool empty() const { return face.empty(); }
    bool operator==(const Font&) const = default;
};
std::string font_text(const Font& font);   // back to "14.Verdana Bold"

enum class Pointer { Default, Arrow, Hand, IBeam, Wait };

enum class StaticType {
    Text,         // a text, wrapped at word boundaries
    GroupBox,     // a frame with a caption
    RecessedBox,  // a sunken box
    RaisedBox,
    Bitmap,       // a picture from the file in Element::bitmap
};

// The data link of an edit field, check box or radio button: reads and writes the
// bound variable or table field. The value's type (text, number, date, logical)
// decides how the field edits it.
struct Link {
    std::function<rt::Value()> get{};
    std::function<void(const rt::Value&)> set;
    bool empty() const { return !get; }
};
Link link(std::string& var);
Link link(double& var);
Link link(rt::Date& var);
Link link(bool& var);
// DC_GETANCHORCB: the data link of a field of the current record of the work area
// with this alias: reads it, and writes it back when an edit ends (the field's
// type decides how it edits). The caller's current area is left as it was.
Link DC_GETANCHORCB(const std::string& alias, const std::string& field);
// DC_GETIDDEFAULT: the pack's default object variable of an edit field, "GET_" + field.
std::string DC_GETIDDEFAULT(const std::string& field);

// Row source of a table view: the rows of a work area in its current order. go_to
// moves the work area's record pointer, so the columns read the current record.
struct RowSource {
    std::function<long()> count{}; // number of rows
    std::function<long()> position{};     // current row, 1-based; 0 when none
    std::function<void(long)> go_to{};    // move to row n (1-based)
    std::function<void()> reload{};// read the rows again (may be empty)
    bool empty() const { return !count; }
};
// The rows of the work area with this alias (or area number, as digits), in its
// controlling order and filter.
RowSource workarea_rows(const std::string& alias);

using Action = std::function<void()>;

// The pack's description of an element's source: its kind name and the texts of the layout
// expressions its row, column, width and height were computed from ("x+3", "y+49+(1*ddd)").
// Kept with the element for whoever reads it; the pack places the element by the numbers.
struct Source {
    std::string kind{};
    std::string row{};
    std::string col{};
    std::string width{};
    std::string height{};
};

struct Element {
    Kind kind = DCSAYGET;
    Dyn<std::string> caption{};    // ";" starts a new line; a column's heading
    double row = 0;
    double col = 0;
    double width = 0;              // 0: as wide as the caption
    double height = 0;             // 0: the pack's default
    std::string parent{};          // object variable of the frame, toolbar, view or menu
    Font font{};
    Dyn<ColorPair> colors{};
    ColorPair highlight{};         // flat XP buttons: colours under the pointer; menu bar: its chosen entry
    ColorPair menu_highlight{};    // DCMENUBAR: the chosen item of a drop-down menu
    Font menu_font{};              // DCMENUBAR: the font of the drop-down menus (empty: the bar's)
    std::string tooltip{};
    std::string message{};         // status-line message
    Link link{};                   // edit field, check box, radio button, column value
    std::string picture{};         // "@K", "999999999999.99", "9999999999999" ...
    Dyn<bool> when{};              // enabled while true (unset: always)
    Dyn<bool> hide{};              // hidden while true (unset: never)
    Dyn<bool> valid{};             // edit field: checked when the edit ends
    Dyn<bool> read_only{};         // edit field: shows its value, takes no input
    Action action{};               // button, menu, hot key, check box click; view: row chosen
    Action got_focus{};
    Action lost_focus{};
    int key = 0;                   // hot key code, or accelerator key of a button
    std::string id{};              // object variable
    Pointer pointer = Pointer::Default;
    bool flat = true;              // DCPUSHBUTTONXP: flat look
    bool way_out = false;          // button: the one that closes the window; an on-screen
                                   // keyboard leaves it in view
    bool pixels = false;           // row/col/width/height in pixels instead of text cells
    StaticType static_type = StaticType::Text;
    std::string bitmap{};          // StaticType::Bitmap: picture file
    bool separator = false;        // DCMENUITEM: a separator line
    int item_number = 0;           // DCMENUITEM: the item's number, handed on unchanged (0: none)
    Source source{};
    double radio_value = 0;        // DCRADIOBUTTON: the value it gives its link
    std::string radio_group{};
    double button_width = 0;       // DCTOOLBAR: size of its buttons
    double button_height = 0;
    bool popup_date = false;       // DCGET on a date: a calendar button beside it
    std::string workarea{};        // DCBROWSE: alias (or number) of the work area shown
    RowSource rows{};              // DCBROWSE: rows (set from the work area when empty)
    Action row_change{};           // DCBROWSE: after the current row changed
    bool in_view = false;          // DCBROWSECOL: stands whole in the view with the columns before
                                   // it; the widest of those without the mark narrows for it
};

using GetList = std::vector<Element>;

// Builders in the manner of DC_GETTEMPLATE / DC_GETLISTSET: append a record of a
// kind and set its properties on the returned reference (valid until the next append).
Element& DC_GETTEMPLATE(GetList& list, Kind kind);
Element& DC_GETLISTSET(GetList& list);   // the last element of the list

} // namespace gui
