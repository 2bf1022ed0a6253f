#pragma once
// The manual laid out on pages, for its printed form (the help document KUPON1.PDF of
// the program folder): the lines of the manual's text as its window shows them, each
// marked as a heading or plain text, cut into pages of a given number of lines.
#include <string>
#include <vector>

namespace manual {

// A heading is the line above a rule of "=" (a main heading) or of "-" (a subheading);
// the rules themselves, and a rule above a heading, stay plain text.
enum class LineKind { Text, MainHeading, Subheading };

struct ManualLine {
    std::string text;   // UTF-8, without the line end
    LineKind kind = LineKind::Text;
};

// The manual's lines, in order, with their kinds.
std::vector<ManualLine> manual_lines();

// The lines cut into pages of at most `lines_per_page` lines (at least 8 are taken): a
// heading starts a new page rather than stand at the foot of one without its rule and
// the two lines that follow, and blank lines at the top of a page are left out.
std::vector<std::vector<ManualLine>> manual_pages(int lines_per_page);

} // namespace manual
