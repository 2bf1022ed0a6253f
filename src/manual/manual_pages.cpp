/*
 * Turns the manual's text into typed lines and then into pages. manual_lines splits manual_text at
 * CR LF and marks each line standing over a rule of '=' or '-' as a heading. manual_pages walks
 * those lines in the groups that group_at gives, so a heading stays on one page with its rule and
 * the two lines after it. Each call rebuilds the text.
 */
#include "manual/manual_pages.h"

#include <algorithm>
#include <string_view>

#include "manual/manual.h"
#include "manual/reading_text.h"

namespace manual {

namespace {

// A rule: a run of one character, "=" or "-", of at least three, after the indent.
char rule_of(std::string_view line)
{
    const std::size_t start = line.find_first_not_of(' ');
    if (start == std::string_view::npos || line.size() - start < 3)
        return 0;
    const char c = line[start];
    if (c != '=' && c != '-')
        return 0;
    // Any other character, a trailing space included, breaks the run: "   ---" gives '-', while "
    // - ulaz" and an underline split by spaces give 0.
    return line.find_first_not_of(c, start) == std::string_view::npos ? c : 0;
}

bool blank(const std::string& line) { return line.find_first_not_of(' ') == std::string::npos; }

// How many lines from `at` must stay together on one page: a heading with its rule (and
// the rule above it) and the two lines after them; one line otherwise.
std::size_t group_at(const std::vector<ManualLine>& lines, std::size_t at)
{
    std::size_t heading = at;
    if (rule_of(lines[at].text) && at + 1 < lines.size() && lines[at + 1].kind != LineKind::Text)
        heading = at + 1;
    if (lines[heading].kind == LineKind::Text)
        return 1;
    // A banner rule over a heading gives heading = at + 1 and a group of 5; a lone subheading
    // gives 4. Near the end, the group is clipped to the lines left.
    return std::min(lines.size(), heading + 4) - at;
}

} // namespace

std::vector<ManualLine> manual_lines()
{
    std::vector<ManualLine> lines;
    const std::string text = manual_text();
    const std::string_view end = kCrLf;
    for (std::size_t start = 0, stop; (stop = text.find(end, start)) != std::string::npos; start = stop + end.size())
        lines.push_back(ManualLine{text.substr(start, stop - start), LineKind::Text});
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        if (blank(lines[i].text) || rule_of(lines[i].text))
            continue;
        const char under = rule_of(lines[i + 1].text);
        if (under == '=')
            lines[i].kind = LineKind::MainHeading;
        else if (under == '-')
            lines[i].kind = LineKind::Subheading;
    }
    return lines;
}

std::vector<std::vector<ManualLine>> manual_pages(int lines_per_page)
{
    // A minimum of 8 keeps the largest group, 5 lines, within one page.
    const std::size_t per_page = static_cast<std::size_t>(std::max(lines_per_page, 8));
    const std::vector<ManualLine> lines = manual_lines();
    std::vector<std::vector<ManualLine>> pages(1);
    for (std::size_t at = 0; at < lines.size();) {
        const std::size_t group = group_at(lines, at);
        // Example with 8 per page: a page already holding 6 lines cannot take a 4-line heading
        // group, so the heading opens the next page.
        if (!pages.back().empty() && pages.back().size() + group > per_page)
            pages.emplace_back();
        for (std::size_t i = at; i < at + group; ++i) {
            if (pages.back().size() == per_page)
                pages.emplace_back();
            if (!(pages.back().empty() && blank(lines[i].text)))
                pages.back().push_back(lines[i]);
        }
        at += group;
    }
    // A break followed only by skipped blank lines leaves an empty last page, which is removed
    // here; at least one page always remains.
    while (pages.size() > 1 && pages.back().empty())
        pages.pop_back();
    return pages;
}

} // namespace manual
