/*
 * Turns the XML text of a report template into a ReportTemplate, reading it element by element
 * with QXmlStreamReader and stopping at the first problem with a message in error that ends in the
 * reader's line number. The first start element must be <report>, and each later known element
 * fills fields of out. A <column> goes into the section opened most recently and not yet closed.
 * load_template reads a file and hands its bytes to parse_template, putting the path in front of
 * any error.
 */
#include "reportengine/report_template.h"

#include <QFile>
#include <QXmlStreamReader>

namespace reportengine {

namespace {

// An attribute that is present but empty gives the empty text, not the fallback.
std::string attr(const QXmlStreamReader& xml, const char* name, const std::string& fallback = "")
{
    const QXmlStreamAttributes a = xml.attributes();
    if (!a.hasAttribute(QLatin1String(name)))
        return fallback;
    return a.value(QLatin1String(name)).toString().toStdString();
}

// An absent or empty attribute gives the fallback and leaves ok alone. "abc" or "-3" clears ok and
// also gives the fallback, which the caller turns into an error once the element ends. Nothing
// here sets ok back to true.
double attr_number(const QXmlStreamReader& xml, const char* name, double fallback, bool& ok)
{
    const std::string text = attr(xml, name);
    if (text.empty())
        return fallback;
    bool parsed = false;
    const double v = QString::fromStdString(text).toDouble(&parsed);
    if (!parsed || v < 0) {
        ok = false;
        return fallback;
    }
    return v;
}

char align_of(const std::string& text)
{
    if (text == "right")
        return 'R';
    if (text == "center")
        return 'C';
    return 'L';
}

std::string where(const QXmlStreamReader& xml)
{
    return " (red " + std::to_string(xml.lineNumber()) + ")";
}

} // namespace

bool parse_template(const std::string& text, ReportTemplate& out, std::string& error)
{
    // Starts from the defaults so that nothing left in out from an earlier use mixes in.
    out = ReportTemplate{};
    QXmlStreamReader xml(QByteArray::fromStdString(text));
    bool in_report = false;
    bool ok = true;
    TemplateSection* section = nullptr;
    while (!xml.atEnd()) {
        xml.readNext();
        // Clearing the open section here makes a <column> after </section> an error instead of
        // landing in the previous section.
        if (xml.isEndElement() && xml.name() == QLatin1String("section"))
            section = nullptr;
        if (!xml.isStartElement())
            continue;
        const QString name = xml.name().toString();
        // Only the first start element is tested for <report>; a later <report> falls through to
        // the unknown-element branch.
        if (!in_report) {
            if (name != QLatin1String("report")) {
                error = "Šablon ne počinje elementom <report>" + where(xml);
                return false;
            }
            in_report = true;
            out.name = attr(xml, "name");
            out.paper = attr(xml, "paper", "A4");
            const std::string orientation = attr(xml, "orientation", "portrait");
            if (orientation != "portrait" && orientation != "landscape") {
                error = "Nepoznata orijentacija \"" + orientation + "\"" + where(xml);
                return false;
            }
            out.landscape = orientation == "landscape";
            out.margin_mm = attr_number(xml, "margin", 12, ok);
        } else if (name == QLatin1String("font")) {
            out.font_family = attr(xml, "family", out.font_family);
            // The size is kept as text, not as a number, because it may be an expression such as
            // "[font_size]" that is resolved when the report is prepared.
            out.font_size = attr(xml, "size", out.font_size);
            // Only the exact text "true" turns fixed pitch on, and each <font> sets it anew, so a
            // later <font> without it turns it off.
            out.fixed_pitch = attr(xml, "fixed") == "true";
        } else if (name == QLatin1String("title")) {
            out.title = attr(xml, "text");
            out.title_size = attr_number(xml, "size", out.title_size, ok);
        } else if (name == QLatin1String("subtitle")) {
            out.subtitle = attr(xml, "text");
        } else if (name == QLatin1String("section")) {
            out.sections.push_back(TemplateSection{attr(xml, "dataset"), attr(xml, "caption"), {}});
            // The pointer is taken after push_back, so it addresses the element just added; the
            // caption may be empty but the dataset may not.
            section = &out.sections.back();
            if (section->dataset.empty()) {
                error = "Sekcija bez skupa podataka" + where(xml);
                return false;
            }
        } else if (name == QLatin1String("column")) {
            if (!section) {
                error = "Kolona izvan sekcije" + where(xml);
                return false;
            }
            TemplateColumn c;
            c.heading = attr(xml, "heading");
            c.text = attr(xml, "text");
            c.width = attr_number(xml, "width", 10, ok);
            c.align = align_of(attr(xml, "align"));
            section->columns.push_back(c);
        } else if (name == QLatin1String("text")) {
            // A later <text> replaces an earlier one, just as a later title, subtitle or footer
            // does.
            out.text = TemplateText{attr(xml, "dataset"), attr(xml, "field")};
            if (out.text->dataset.empty() || out.text->field.empty()) {
                error = "Tekst bez skupa podataka ili polja" + where(xml);
                return false;
            }
        } else if (name == QLatin1String("footer")) {
            out.footer = attr(xml, "text");
        } else {
            error = "Nepoznat element <" + name.toStdString() + ">" + where(xml);
            return false;
        }
        // The flag is checked once per element, so the message names the element whose number
        // attribute failed.
        if (!ok) {
            error = "Neispravan broj u elementu <" + name.toStdString() + ">" + where(xml);
            return false;
        }
    }
    if (xml.hasError()) {
        error = "Neispravan XML: " + xml.errorString().toStdString() + where(xml);
        return false;
    }
    if (!in_report) {
        error = "Prazan šablon";
        return false;
    }
    // One list section or one text band is enough to print something.
    if (out.sections.empty() && !out.text) {
        error = "Šablon nema ni sekciju ni tekst";
        return false;
    }
    return true;
}

bool load_template(const std::string& path, ReportTemplate& out, std::string& error)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        error = "Nema report fajla: " + path;
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (!parse_template(bytes.toStdString(), out, error)) {
        // The parser's message keeps its line number and the path goes in front, as in "x.FR3:
        // Kolona izvan sekcije (red 5)".
        error = path + ": " + error;
        return false;
    }
    return true;
}

} // namespace reportengine
