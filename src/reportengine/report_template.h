#pragma once
// Report templates (*.FR3): our own XML. A template names the page, the fonts, a
// title, and either list sections (one per data set: column headings and one row per
// record, cells given as expressions such as "[REG.ROBN_]") or a text band (the lines
// of one field, printed in a fixed-pitch font), and a page footer.
//
//   <report name="oARTIKLI" paper="A4" orientation="portrait" margin="12">
//     <font family="DejaVu Sans" size="9"/>
//     <title text="LISTA ARTIKALA" size="14"/>
//     <section dataset="REG" caption="...">
//       <column heading="ŠIFRA" width="10" align="left" text="[REG.ROBS_]"/>
//     </section>
//     <text dataset="DBFFILE" field="RED_"/>
//     <footer text="Strana [PAGE] od [PAGES]"/>
//   </report>
//
// Font family and size may be an expression such as "[font_name]": the value is then
// taken when the report is prepared (a named call value or a report variable).
#include <optional>
#include <string>
#include <vector>

namespace reportengine {

struct TemplateColumn {
    std::string heading;
    std::string text;          // expression
    double width = 10;         // relative width; the columns fill the page width
    char align = 'L';          // 'L', 'R', 'C'
};

struct TemplateSection {
    std::string dataset;
    std::string caption;       // expression, may be empty
    std::vector<TemplateColumn> columns;
};

struct TemplateText {
    std::string dataset;
    std::string field;
};

struct ReportTemplate {
    std::string name;
    std::string paper = "A4";
    bool landscape = false;
    double margin_mm = 12;
    std::string font_family = "DejaVu Sans";   // may be an expression
    std::string font_size = "9";               // may be an expression
    bool fixed_pitch = false;
    std::string title;                         // expression
    double title_size = 14;
    std::string subtitle;                      // expression
    std::vector<TemplateSection> sections;
    std::optional<TemplateText> text;
    std::string footer;                        // expression with [PAGE] and [PAGES]
};

// Reads a template file; false with the reason in error when the file cannot be read
// or is not a valid template.
bool load_template(const std::string& path, ReportTemplate& out, std::string& error);

// Parses template text (UTF-8 XML); false with the reason in error.
bool parse_template(const std::string& xml, ReportTemplate& out, std::string& error);

} // namespace reportengine
