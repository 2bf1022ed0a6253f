#include "browsers/admin_card.h"

#include <utility>
#include <vector>

#include "browsers/browser_help.h"
#include "browsers/ticket_ops.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovka/window.h"
#include "registers/frame/window_kit.h"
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

namespace frame = registers::frame;

struct CardState {
    frame::WindowFrame w;   // GetList, HOR 90 and the toolbar's BS (HOR / 7)
    double xx = 0;
    std::string alias;

    CardState() { w.HOR = 90; }

    void row(const char* label, const char* field)
    {
        xx += 1;
        gui::Element& l = gui::DC_GETTEMPLATE(w.GetList, gui::DCSAYGET);
        l.caption = std::string(label);
        l.row = xx;
        l.col = 0;
        if (static_cast<long>(xx) % 2 == 1)
            l.colors = gui::ColorPair{1, gui::kNoColor};   // belo
        gui::Element& g = gui::DC_GETTEMPLATE(w.GetList, gui::DCGET);
        g.id = gui::DC_GETIDDEFAULT(field);
        g.row = xx;
        g.col = 30;
        g.link = gui::DC_GETANCHORCB(alias, field);
        g.width = field_width(field);
    }
};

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
    // The toolbar and the status line stand at the card's left edge.
    s.xx += 2;
    frame::toolbar(s.w, "oToolBar", s.xx, 7);
    gui::DC_GETLISTSET(s.w.GetList).col = 0;
    frame::button(s.w, "UPUTSTVO", "Uputstvo za rad", [] { VIDI_HELP(); }).id = "UPUTSTVO";
    // The toolbar's font leaves the longest caption no room in its button.
    gui::DC_GETLISTSET(s.w.GetList).font.size -= 3;
    frame::button(s.w, "EXIT", "Izlaz ", [&s] { frame::close_window(s.w); }).id = "EXIT";
    s.xx += 3.2;
    frame::status_line(s.w, s.xx);
    gui::DC_GETLISTSET(s.w.GetList).col = 0;

    gui::DialogOptions options;
    options.title = "KUPON (KARTICA OPERACIJE)";
    options.label_font = gui::Font("11.Archivo Narrow Bold");
    options.get_font = gui::Font("11.Consolas Bold");
    options.label_width = 200;
    options.protect = [lEdit] { return !lEdit; };
    options.focus = "EXIT";
    options.on_created = [] { osnovka::SETAPPWINDOW(gui::current_window()); };
    gui::DC_READGUI(s.w.GetList, options);
    s.w.GetList.clear();
    if (rt::as_text(rt::FIELDGET("ZNAK_")) == "Z")
        VREME_U_MINUTIMA();
    return true;
}

} // namespace browsers::smena
