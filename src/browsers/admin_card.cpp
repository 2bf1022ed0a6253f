#include "browsers/admin_card.h"

#include <utility>
#include <vector>

#include "app/process.h"
#include "browsers/browser_help.h"
#include "browsers/ticket_ops.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovka/window.h"
#include "runtime/text.h"
#include "runtime/workarea.h"

namespace browsers::smena {

namespace {

using Rows = std::vector<std::pair<const char*, const char*>>;

const Rows kCommon = {
    {"Kupon: grupa", "ZNAK_"},
    {"Smena: grupa radnika", "SEF_ID_"},
    {"Smena: broj smene", "SMENA_"},
    {"Smena: datum smene", "SMEND_"},
    {"Mašina: oznaka", "MAS_ID_"},
    {"Mašina: naziv", "MAS_NAME_"},
    {"Mašina: barkod", "MAS_BAR_"},
    {"Nalog: oznaka", "PRO_NALO_"},
    {"Nalog: barkod", "PRO_NAL_"},
    {"Šef smene: barkod", "SEF_SME_"},
    {"Šef smene: ime", "SEF_NAME_"},
    {"Rukovalac mašinom: barkod", "RAD_NIK_"},
    {"Rukovalac mašinom: ime", "RAD_NAME_"},
};

const Rows kMaterial = {
    {"Artikal: šifra", "MAT_ID_"},
    {"Artikal: barkod", "MAT_BAR_"},
    {"Artikal: naziv", "MAT_NAME_"},
    {"Artikal: jedinica mere", "MAT_MER_"},
    {"Artikal: primljena količina", "MAT_QTU_"},
    {"Artikal: utrošena količina", "MAT_QTI_"},
    {"Artikal: preostala količina", "MAT_QTO_"},
    {"Artikal: datum ulaza na mašinu", "MAT_DATE_"},
    {"Artikal: vreme ulaza na mašinu", "MAT_TIME_"},
};

const Rows kProduct = {
    {"Artikal: šifra", "MAT_ID_"},
    {"Artikal: barkod", "MAT_BAR_"},
    {"Artikal: naziv", "MAT_NAME_"},
    {"Artikal: jedinica mere", "MAT_MER_"},
    {"Artikal: proizvedena količina", "MAT_QTU_"},
    {"Artikal: neupotrebljivo-škart", "MAT_QTO_"},
    {"Artikal: datum izlaza sa mašine", "MAT_DATE_"},
    {"Artikal: vreme izlaza sa mašine", "MAT_TIME_"},
};

const Rows kOperation = {
    {"Operacija: šifra", "MAT_ID_"},
    {"Operacija: barkod", "MAT_BAR_"},
    {"Operacija: naziv", "MAT_NAME_"},
    {"Operacija: datum starta", "MAT_DATE_"},
    {"Operacija: vreme starta", "MAT_TIME_"},
    {"Operacija: datum završetka", "MAT_DATO_"},
    {"Operacija: vreme završetka", "MAT_TIMO_"},
};

// The section of a kind letter; none for a letter outside the seven kinds.
const Rows* section_of(const std::string& kind)
{
    if (kind == "S" || kind == "M")
        return &kMaterial;
    if (kind == "P" || kind == "G")
        return &kProduct;
    if (kind == "Z" || kind == "B" || kind == "E")
        return &kOperation;
    return nullptr;
}

// An edit field as wide as its table field (a date as its "dd.mm.yyyy" text), and a
// cell more for the cursor.
double field_width(const char* field)
{
    for (const rt::FieldDef& f : rt::DBSTRUCT())
        if (f.name == field)
            return (f.type == 'D' ? 10 : f.len) * 1.35 + 2;
    return 0;
}

struct CardState {
    gui::GetList GetList;
    double xx = 0;
    const double HOR = 90;
    const double BS = 90.0 / 7;
    std::string alias;

    void row(const char* label, const char* field)
    {
        xx += 1;
        gui::Element& l = gui::DC_GETTEMPLATE(GetList, gui::DCSAYGET);
        l.caption = std::string(label);
        l.row = xx;
        l.col = 0;
        if (static_cast<long>(xx) % 2 == 1)
            l.colors = gui::ColorPair{1, gui::kNoColor};   // belo
        gui::Element& g = gui::DC_GETTEMPLATE(GetList, gui::DCGET);
        g.id = gui::DC_GETIDDEFAULT(field);
        g.row = xx;
        g.col = 30;
        g.link = gui::DC_GETANCHORCB(alias, field);
        g.width = field_width(field);
    }
};

void toolbar_button(CardState& s, const std::string& caption, const std::string& message, gui::Action action)
{
    const osnovkax::StyleSet& style = app::proc().program.style.base;
    gui::Element& e = gui::DC_GETTEMPLATE(s.GetList, gui::DCADDBUTTONXP);
    e.caption = caption;
    e.id = caption;
    e.parent = "oToolBar";
    e.width = s.BS;
    e.height = 3;
    e.message = message;
    e.font = style.of3;
    e.colors = gui::ColorPair{style.co1, style.co0};
    e.highlight = gui::ColorPair{style.co3, style.co4};
    e.pointer = style.aCUR;
    e.action = std::move(action);
}

} // namespace

bool KUPON_CARD_EDIT(bool lEdit)
{
    CardState s;
    s.alias = rt::ALIAS();
    const std::string kind = rt::as_text(rt::FIELDGET("SIFARNIK1", "ZNAK_"));
    if (lEdit && (kind == "B" || kind == "E")) {
        osnovka::C__GRESKA("Ne može se editovati kupon;"
                               + rt::ALLTRIM(rt::as_text(rt::FIELDGET("SIFARNIK1", "MAT_NAME_"))) + ";",
                           "STOP", "", "A");
        return false;
    }
    for (const auto& [label, field] : kCommon)
        s.row(label, field);
    if (const Rows* section = section_of(rt::as_text(rt::FIELDGET("ZNAK_"))))
        for (const auto& [label, field] : *section)
            s.row(label, field);
    s.xx += 2;
    gui::Element& bar = gui::DC_GETTEMPLATE(s.GetList, gui::DCTOOLBAR);
    bar.id = "oToolBar";
    bar.row = s.xx;
    bar.col = 0;
    bar.width = s.HOR;
    bar.height = 3;
    bar.button_width = s.BS;
    bar.button_height = 3;
    toolbar_button(s, "UPUTSTVO", "Uputstvo za rad", [] { VIDI_HELP(); });
    // The toolbar's font leaves the longest caption no room in its button.
    gui::DC_GETLISTSET(s.GetList).font.size -= 3;
    toolbar_button(s, "EXIT", "Izlaz ", [&s] { gui::DC_READGUIEVENT(gui::DCGUI_EXIT, s.GetList); });
    s.xx += 3.2;
    gui::Element& msg = gui::DC_GETTEMPLATE(s.GetList, gui::DCMESSAGEBOX);
    msg.id = "oMsgBox";
    msg.row = s.xx;
    msg.col = 0;
    msg.width = s.HOR;
    msg.height = 2;
    msg.colors = gui::ColorPair{12, gui::kNoColor};
    msg.font = app::proc().program.style.base.of4;

    gui::DialogOptions options;
    options.title = "KUPON (KARTICA OPERACIJE)";
    options.label_font = gui::Font("11.Archivo Narrow Bold");
    options.get_font = gui::Font("11.Consolas Bold");
    options.label_width = 200;
    options.protect = [lEdit] { return !lEdit; };
    options.focus = "EXIT";
    options.on_created = [] { osnovka::SETAPPWINDOW(gui::current_window()); };
    gui::DC_READGUI(s.GetList, options);
    s.GetList.clear();
    if (rt::as_text(rt::FIELDGET("ZNAK_")) == "Z")
        VREME_U_MINUTIMA();
    return true;
}

} // namespace browsers::smena
