/*
 * Turns the loaded template into a PreparedReport that holds only text, by expanding [name]
 * expressions and walking the work areas behind the data sets. An Evaluation carries the engine, a
 * per-section record counter, cached field structures per work area, and a deduplicating error
 * sink that writes into the result's errors. expand resolves each bracket either through
 * named_value or, for a "set.field" name, through dataset_field. for_each_record walks a work area
 * from the top and calls back per record, which prepare_section uses for table rows and
 * prepare_report uses for text lines.
 */
#include "reportengine/report_prepare.h"

#include <map>
#include <set>

#include <QFontDatabase>
#include <QString>

#include "runtime/callvalues.h"
#include "runtime/date.h"
#include "runtime/text.h"
#include "runtime/workarea.h"

namespace reportengine {

namespace {

// errors refers to the report's own error list. Through reported, an error that repeats on every
// record is listed once.
struct Evaluation {
    const Engine& engine;
    long line = 0;
    std::map<int, rt::Structure> structures;   // work area -> its fields
    std::set<std::string> reported;
    std::vector<std::string>& errors;

    void error(const std::string& text)
    {
        if (reported.insert(text).second)
            errors.push_back(text);
    }
};

std::string value_text(const rt::Value& v)
{
    if (rt::is_text(v))
        return std::get<std::string>(v);
    if (rt::is_number(v)) {
        const double n = std::get<double>(v);
        // Whole numbers get 0 decimals and others 2, with the padding trimmed.
        return rt::ALLTRIM(rt::STR(n, 20, n == static_cast<long long>(n) ? 0 : 2));
    }
    if (rt::is_date(v))
        return std::get<rt::Date>(v).empty() ? "" : rt::DTOC(std::get<rt::Date>(v));
    if (rt::is_logical(v))
        return std::get<bool>(v) ? "DA" : "NE";
    return "";
}

std::string field_text(const rt::Value& v, const rt::FieldDef& def)
{
    if (rt::is_text(v))
        return rt::TRIM(std::get<std::string>(v));
    // Numbers use the field's width and decimals; a width of 0 falls back to 20.
    if (rt::is_number(v))
        return rt::ALLTRIM(rt::STR(std::get<double>(v), def.len > 0 ? def.len : 20, def.dec));
    return value_text(v);
}

int dataset_area(Evaluation& ev, const std::string& dataset)
{
    // Data set names are looked up in upper case. Callers treat the returned 0 as "no area".
    const auto it = ev.engine.datasets.find(rt::UPPER(dataset));
    if (it == ev.engine.datasets.end()) {
        ev.error("Nepoznat skup podataka: " + dataset);
        return 0;
    }
    return it->second;
}

// Each area's structure is read once. An area that is not open caches an empty structure, so every
// later field lookup on it reports an unknown field.
const rt::Structure& area_structure(Evaluation& ev, int area)
{
    auto it = ev.structures.find(area);
    if (it == ev.structures.end()) {
        rt::AreaKeeper keep;
        rt::Structure s;
        if (rt::SELECT(area) && rt::USED())
            s = rt::DBSTRUCT();
        it = ev.structures.emplace(area, std::move(s)).first;
    }
    return it->second;
}

std::string dataset_field(Evaluation& ev, const std::string& dataset, const std::string& field)
{
    const int area = dataset_area(ev, dataset);
    if (area == 0)
        return "";
    const rt::Structure& s = area_structure(ev, area);
    rt::AreaKeeper keep;
    rt::SELECT(area);
    const int pos = rt::FIELDPOS(field);
    // pos is 1-based and must also lie inside the cached structure before it is used as an index.
    if (pos < 1 || static_cast<std::size_t>(pos) > s.size()) {
        ev.error("Nepoznato polje " + dataset + "." + field);
        return "";
    }
    return field_text(rt::FIELDGET(pos), s[static_cast<std::size_t>(pos - 1)]);
}

std::string named_value(Evaluation& ev, const std::string& name)
{
    // Built-in names are tried before variables and call values, so a variable named TITLE is
    // never reached.
    if (name == "LINE")
        return std::to_string(ev.line);
    if (name == "DATE")
        return rt::DTOC(rt::DATE());
    if (name == "TITLE")
        return ev.engine.title;
    const auto var = ev.engine.variables.find(name);
    if (var != ev.engine.variables.end())
        return value_text(var->second);
    if (const rt::CallValue* cv = rt::find_call_value(name))
        return value_text(cv->value);
    ev.error("Nepoznata vrednost [" + name + "]");
    return "";
}

// Replaces every [name] of the expression; [PAGE] and [PAGES] stay for the pages.
std::string expand(Evaluation& ev, const std::string& expr)
{
    // For example, "Sum [X] kn" becomes "Sum " + value of X + " kn". A '[' with no later ']'
    // copies the rest literally.
    std::string out;
    std::size_t pos = 0;
    while (pos < expr.size()) {
        const std::size_t open = expr.find('[', pos);
        const std::size_t close = open == std::string::npos ? open : expr.find(']', open);
        if (close == std::string::npos) {
            out += expr.substr(pos);
            break;
        }
        out += expr.substr(pos, open - pos);
        const std::string name = expr.substr(open + 1, close - open - 1);
        const std::size_t dot = name.find('.');
        // These are kept bracketed for paint_report's footer.
        if (name == "PAGE" || name == "PAGES")
            out += "[" + name + "]";
        else if (dot != std::string::npos)
            out += dataset_field(ev, name.substr(0, dot), name.substr(dot + 1));
        else
            out += named_value(ev, name);
        pos = close + 1;
    }
    return out;
}

// Calls row() for every record of the data set's work area in its current order and
// puts the record pointer back afterwards.
template <typename RowFn>
void for_each_record(Evaluation& ev, const std::string& dataset, RowFn row)
{
    const int area = dataset_area(ev, dataset);
    if (area == 0)
        return;
    rt::AreaKeeper keep;
    if (!rt::SELECT(area) || !rt::USED()) {
        ev.error("Skup podataka " + dataset + ": radno područje " + std::to_string(area) + " nije otvoreno");
        return;
    }
    // The record pointer is saved and restored with DBGOTO after the walk.
    const std::uint32_t saved = rt::RECNO();
    rt::DBGOTOP();
    while (!rt::EOF_()) {
        // Incremented before row(), so the first record's [LINE] is 1.
        ++ev.line;
        row();
        // row() may select other areas through dataset_field, so this area is selected again
        // before skipping.
        rt::SELECT(area);
        rt::DBSKIP(1);
    }
    rt::DBGOTO(saved);
}

PreparedSection prepare_section(Evaluation& ev, const TemplateSection& ts)
{
    PreparedSection ps;
    // [LINE] counts records per section and reads 0 in the caption.
    ev.line = 0;
    ps.caption = expand(ev, ts.caption);
    for (const TemplateColumn& c : ts.columns) {
        // Headings are copied as they are; only the caption and the cells are expanded.
        ps.headings.push_back(c.heading);
        ps.widths.push_back(c.width);
        ps.aligns.push_back(c.align);
    }
    for_each_record(ev, ts.dataset, [&] {
        std::vector<std::string> cells;
        for (const TemplateColumn& c : ts.columns)
            cells.push_back(expand(ev, c.text));
        ps.rows.push_back(std::move(cells));
    });
    return ps;
}

// Maps the font names of the old installation to installed families.
std::string installed_font_family(const std::string& family, bool fixed_pitch)
{
    const std::string upper = rt::UPPER(family);
    std::string name = family;
    if (upper == "CONSOLAS" || upper == "COURIER NEW")
        name = "DejaVu Sans Mono";
    else if (upper == "VERDANA" || upper == "ARIAL")
        name = "DejaVu Sans";
    else if (upper == "ARCHIVO NARROW")
        name = "DejaVu Sans Condensed";
    const QString qname = QString::fromStdString(name);
    const bool known = QFontDatabase::hasFamily(qname);
    // A fixed-pitch request that maps to an unknown or proportional family gets the mono family
    // instead.
    if (fixed_pitch && (!known || !QFontDatabase::isFixedPitch(qname)))
        return "DejaVu Sans Mono";
    return known ? name : "DejaVu Sans";
}

} // namespace

PreparedReport prepare_report(const Engine& e)
{
    PreparedReport pr;
    Evaluation ev{e, 0, {}, {}, pr.errors};
    // Without a template, only a title and the errors (the engine's included) are set, so the
    // preview shows why.
    if (!e.report) {
        pr.errors.push_back("Šablon izveštaja nije učitan");
        pr.font_family = installed_font_family("DejaVu Sans", false);
        pr.title = e.title;
        for (const std::string& err : e.errors)
            pr.errors.push_back(err);
        return pr;
    }
    const ReportTemplate& t = *e.report;
    pr.name = t.name;
    pr.paper = t.paper;
    pr.landscape = t.landscape;
    pr.margin_mm = t.margin_mm;
    // Text reports are always fixed pitch, which text_font_size's per-character estimate needs.
    pr.fixed_pitch = t.fixed_pitch || t.text.has_value();
    pr.font_family = installed_font_family(expand(ev, t.font_family), pr.fixed_pitch);
    bool size_ok = false;
    // " 10 " gives 10, while an unreadable or non-positive size falls back to 9.
    const double size = QString::fromStdString(rt::ALLTRIM(expand(ev, t.font_size))).toDouble(&size_ok);
    pr.font_size = size_ok && size > 0 ? size : 9;
    // These are expanded while ev.line is still 0, so [LINE] here gives "0".
    pr.title = expand(ev, t.title);
    pr.title_size = t.title_size;
    pr.subtitle = expand(ev, t.subtitle);
    pr.footer = expand(ev, t.footer);
    for (const TemplateSection& ts : t.sections)
        pr.sections.push_back(prepare_section(ev, ts));
    if (t.text) {
        pr.is_text = true;
        const TemplateText& tt = *t.text;
        for_each_record(ev, tt.dataset, [&] {
            // Each record gives one line with its trailing blanks trimmed.
            pr.text_lines.push_back(rt::TRIM(dataset_field(ev, tt.dataset, tt.field)));
        });
    }
    return pr;
}

} // namespace reportengine
