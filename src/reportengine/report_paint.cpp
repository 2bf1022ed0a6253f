/*
 * Lays a prepared report out on pages, then paints it on a paged device in two passes. The first
 * pass measures fonts against the device and fills a Layout with pages of positioned text items.
 * It moves one vertical cursor down each page, and page_header opens every new page. The second
 * pass begins a painter, draws each page's items, adds a footer whose page numbers can only be
 * filled in now that the page count is known, and calls newPage between pages. paint_report reads
 * the paint area from the device's page layout, so apply_page_layout has to be called on the
 * device first.
 */
#include "reportengine/report_paint.h"

#include <algorithm>

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QString>

namespace reportengine {

namespace {

// FONT_ROLES is the number of roles and sizes the font and line-height arrays in Layout.
enum FontRole { BODY, BOLD, TITLE, SMALL, FONT_ROLES };

struct DrawItem {
    QRectF rect;
    QString text;
    FontRole font = BODY;
    int align = Qt::AlignLeft;
    // table_row sets this for bold cells, so heading rows are underlined.
    bool rule = false;        // a line under the item
};

struct Page {
    std::vector<DrawItem> items;
};

// The y cursor is the top of the next item on the last page. Because height leaves out the footer,
// fits stops content before the footer band.
struct Layout {
    QFont fonts[FONT_ROLES];
    double line[FONT_ROLES] = {};   // line height in device pixels
    double width = 0;
    double height = 0;              // without the footer
    double pt = 1;                  // device pixels per point
    std::vector<Page> pages;
    double y = 0;

    void new_page()
    {
        pages.emplace_back();
        y = 0;
    }
    // For example, with height 1000, y 990 and h 12 the item does not fit, since 1002 > 1000.
    bool fits(double h) const { return y + h <= height; }
    // This needs a page to exist; every layout starts with page_header, which calls new_page.
    void add(DrawItem item) { pages.back().items.push_back(std::move(item)); }
};

QString qs(const std::string& s)
{
    return QString::fromStdString(s);
}

QFont make_font(const std::string& family, double size, bool bold)
{
    QFont f(qs(family));
    f.setPointSizeF(size);
    f.setBold(bold);
    // With kerning off, each character's advance does not depend on its neighbours, which the
    // per-character width estimate in text_font_size relies on.
    f.setKerning(false);
    return f;
}

void set_fonts(Layout& lay, const PreparedReport& pr, double body_size, QPagedPaintDevice& device)
{
    lay.fonts[BODY] = make_font(pr.font_family, body_size, false);
    lay.fonts[BOLD] = make_font(pr.font_family, body_size, true);
    lay.fonts[TITLE] = make_font(pr.font_family, pr.title_size, true);
    // The small font is one point below the body font but never under 5: body 9 gives 8, and body
    // 5.5 gives 5.
    lay.fonts[SMALL] = make_font(pr.font_family, std::max(5.0, body_size - 1), false);
    for (int r = 0; r < FONT_ROLES; ++r)
        lay.line[r] = QFontMetricsF(lay.fonts[r], &device).lineSpacing() * (pr.is_text ? 1.0 : 1.25);
}

void add_line(Layout& lay, const std::string& text, FontRole font, int align = Qt::AlignLeft)
{
    // A full-width rectangle is what draw_item uses to recognise whole text lines.
    lay.add(DrawItem{QRectF(0, lay.y, lay.width, lay.line[font]), qs(text), font, align, false});
    lay.y += lay.line[font];
}

// The title, the subtitle and (on the first page) the errors, at the top of a page.
void page_header(Layout& lay, const PreparedReport& pr)
{
    lay.new_page();
    if (!pr.title.empty())
        add_line(lay, pr.title, TITLE, Qt::AlignHCenter);
    if (!pr.subtitle.empty())
        add_line(lay, pr.subtitle, BODY, Qt::AlignHCenter);
    // Right after new_page the count is 1 only on the first page, so the errors are printed just
    // once.
    if (lay.pages.size() == 1)
        for (const std::string& err : pr.errors)
            add_line(lay, "GREŠKA: " + err, BOLD);
    // The half-line gap is added only when the header wrote something.
    if (lay.y > 0)
        lay.y += lay.line[BODY] * 0.5;
}

// Column widths are relative and scaled to the page width: widths 1 and 3 on 800 pixels give 200
// and 600. Each cell is padded by 2 points on both sides. Missing cells are drawn blank, and cells
// beyond the columns are ignored.
void table_row(Layout& lay, const PreparedSection& s, const std::vector<std::string>& cells, FontRole font)
{
    double total = 0;
    for (double w : s.widths)
        total += w;
    const double pad = 2 * lay.pt;
    double x = 0;
    for (std::size_t i = 0; i < s.widths.size(); ++i) {
        const double w = total > 0 ? lay.width * s.widths[i] / total : 0;
        const int align = s.aligns[i] == 'R' ? Qt::AlignRight : s.aligns[i] == 'C' ? Qt::AlignHCenter : Qt::AlignLeft;
        const std::string text = i < cells.size() ? cells[i] : "";
        lay.add(DrawItem{QRectF(x + pad, lay.y, std::max(0.0, w - 2 * pad), lay.line[font]), qs(text), font, align,
                         font == BOLD});
        x += w;
    }
    lay.y += lay.line[font];
}

void section_heading(Layout& lay, const PreparedSection& s, bool with_caption)
{
    if (with_caption && !s.caption.empty())
        add_line(lay, s.caption, BOLD);
    table_row(lay, s, s.headings, BOLD);
}

void layout_sections(Layout& lay, const PreparedReport& pr)
{
    page_header(lay, pr);
    for (const PreparedSection& s : pr.sections) {
        // Room is needed for a caption, the headings and one body row; without it the section
        // starts on a new page. Otherwise every section but the first is preceded by a blank line.
        if (!lay.fits(lay.line[BOLD] * 2 + lay.line[BODY]))
            page_header(lay, pr);
        else if (&s != &pr.sections.front())
            lay.y += lay.line[BODY];
        section_heading(lay, s, true);
        for (const auto& row : s.rows) {
            // A row that overflows starts a new page and repeats the headings there, without the
            // caption.
            if (!lay.fits(lay.line[BODY])) {
                page_header(lay, pr);
                section_heading(lay, s, false);
            }
            table_row(lay, s, row, BODY);
        }
    }
}

// Text lines: a form feed starts a new page, a full page too.
void layout_text(Layout& lay, const PreparedReport& pr)
{
    page_header(lay, pr);
    bool page_has_lines = false;
    for (const std::string& line : pr.text_lines) {
        // A form feed splits a line: "abc\fdef" gives "abc" and "def", with a page break before
        // "def".
        const QStringList parts = qs(line).split(QChar('\f'));
        for (qsizetype i = 0; i < parts.size(); ++i) {
            // page_has_lines stops a form feed at the top of a page, or two in a row, from
            // producing an empty page.
            if (i > 0 && page_has_lines) {
                page_header(lay, pr);
                page_has_lines = false;
            }
            // Empty parts are skipped only when a form feed was present, so a blank line without
            // one is kept.
            if (parts.size() > 1 && parts[i].isEmpty())
                continue;
            if (!lay.fits(lay.line[BODY]))
                page_header(lay, pr);
            add_line(lay, parts[i].toStdString(), BODY);
            page_has_lines = true;
        }
    }
}

// The text lines must fit the page width: the font is made smaller when they do not.
double text_font_size(const PreparedReport& pr, double width, QPagedPaintDevice& device)
{
    // The length is counted in QString characters, not UTF-8 bytes.
    std::size_t longest = 0;
    for (const std::string& line : pr.text_lines)
        longest = std::max<std::size_t>(longest, QString::fromStdString(line).size());
    const QFontMetricsF fm(make_font(pr.font_family, pr.font_size, false), &device);
    // The width of 'M' times the longest length assumes fixed pitch, which prepare_report forces
    // for text reports.
    const double needed = static_cast<double>(longest) * fm.horizontalAdvance(QChar('M'));
    if (needed <= width || needed <= 0)
        return pr.font_size;
    // For example, size 10, width 800 and needed 1000 give 10 × 0.8 × 0.99 = 7.92. The size never
    // goes under 4. When there are no lines, needed is 0 and the size is kept.
    return std::max(4.0, pr.font_size * width / needed * 0.99);
}

void draw_item(QPainter& painter, const Layout& lay, const DrawItem& item)
{
    painter.setFont(lay.fonts[item.font]);
    const QFontMetricsF fm(lay.fonts[item.font], painter.device());
    if (item.font == BODY && item.align == Qt::AlignLeft && item.rect.width() >= lay.width) {
        // Whole lines (text reports) keep their blanks exactly.
        painter.drawText(QPointF(item.rect.left(), item.rect.top() + fm.ascent()), item.text);
    } else {
        // Other items are cut with an ellipsis to their rectangle's width and centred vertically.
        const QString text = fm.elidedText(item.text, Qt::ElideRight, item.rect.width());
        painter.drawText(item.rect, item.align | Qt::AlignVCenter, text);
    }
    if (item.rule)
        painter.drawLine(QPointF(item.rect.left(), item.rect.bottom()), QPointF(item.rect.right(), item.rect.bottom()));
}

QString footer_text(const std::string& footer, std::size_t page, std::size_t pages)
{
    QString text = qs(footer);
    text.replace(QStringLiteral("[PAGES]"), QString::number(pages));
    text.replace(QStringLiteral("[PAGE]"), QString::number(page));
    return text;
}

} // namespace

void apply_page_layout(const PreparedReport& pr, QPagedPaintDevice& device)
{
    // Any paper name other than A3 or A5 gives A4.
    QPageSize size(QPageSize::A4);
    if (pr.paper == "A3")
        size = QPageSize(QPageSize::A3);
    else if (pr.paper == "A5")
        size = QPageSize(QPageSize::A5);
    const double m = pr.margin_mm;
    device.setPageLayout(QPageLayout(size, pr.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                     QMarginsF(m, m, m, m), QPageLayout::Millimeter));
}

int paint_report(const PreparedReport& pr, QPagedPaintDevice& device, std::string& error)
{
    // The paint rectangle is taken in pixels at the logical DPI, so all layout sizes are in the
    // same units the painter draws in.
    const QRectF area = device.pageLayout().paintRectPixels(device.logicalDpiX());
    Layout lay;
    // For example, 1200 DPI gives about 16.67 pixels per point.
    lay.pt = device.logicalDpiX() / 72.0;
    lay.width = area.width();
    const double body = pr.is_text ? text_font_size(pr, lay.width, device) : pr.font_size;
    set_fonts(lay, pr, body, device);
    // 1.5 small lines are reserved for the footer, which is drawn on the last small line of the
    // paint area.
    const double footer_height = pr.footer.empty() ? 0 : lay.line[SMALL] * 1.5;
    lay.height = area.height() - footer_height;
    if (pr.is_text)
        layout_text(lay, pr);
    else
        layout_sections(lay, pr);

    // Layout is finished before painting starts, so the total count for [PAGES] is known on the
    // first page.
    QPainter painter;
    if (!painter.begin(&device)) {
        error = "Izveštaj ne može da se iscrta na izlaz";
        return 0;
    }
    for (std::size_t p = 0; p < lay.pages.size(); ++p) {
        if (p > 0)
            device.newPage();
        for (const DrawItem& item : lay.pages[p].items)
            draw_item(painter, lay, item);
        if (!pr.footer.empty()) {
            painter.setFont(lay.fonts[SMALL]);
            painter.drawText(QRectF(0, area.height() - lay.line[SMALL], lay.width, lay.line[SMALL]),
                             Qt::AlignHCenter | Qt::AlignVCenter, footer_text(pr.footer, p + 1, lay.pages.size()));
        }
    }
    painter.end();
    // page_header always opens a page, so a successful paint returns at least 1.
    return static_cast<int>(lay.pages.size());
}

} // namespace reportengine
