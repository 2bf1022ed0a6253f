#pragma once
// The ticket text report: the tickets of the list open under the alias LISTA, in its
// order, written as a plain text report (heading, one block per ticket, the result block
// with the raw-material, product and downtime totals) and shown as the output kind says.
#include <string>
#include <string_view>
#include <vector>

namespace exchange {

// The output kinds of the writer: the text preview or the report engine (which hands the
// file to the text viewer unless [FASTREPORT] stampa_txt_fajla is "FR3"). Any other value
// only writes the file.
inline constexpr int kTextPreview = 1;
inline constexpr int kReportEngine = 2;

// The spaced caption (nn 1) or the description (any other nn) of a ticket kind; "" for a
// letter outside the seven kinds.
std::string ZNAK_KUPON(const std::string& znak, int nn = 1);

// Lines of text kept one after another in one string.
struct ReportLines {
    std::string text;
    std::vector<std::size_t> ends;   // where each line ends in text
    std::size_t size() const { return ends.size(); }
    std::string_view operator[](std::size_t i) const
    {
        const std::size_t start = i == 0 ? 0 : ends[i - 1];
        return std::string_view(text).substr(start, ends[i] - start);
    }
};

// The report's lines without the left margin, read from the list current under LISTA:
// the shift layout, or with `order_layout` the work-order layout (no start and end
// records, nothing framed). Leaves the list at its end.
ReportLines ticket_report_lines(const std::string& NASLOV, bool order_layout);

// The writers: the lines above into a new text report file (CTXT, left margin of 8,
// code page 1250, CR LF), shown according to stampa_se_u_txt_fr. The caller's work area
// is current again afterwards; the list stays open. The file's name; "" after an error
// box when the file could not be written (nothing is shown then).
std::string REPORT_ZA_SMENU_TXT(const std::string& NASLOV, int stampa_se_u_txt_fr);
std::string REPORT_ZA_NALOGE_TXT(const std::string& NASLOV, int stampa_se_u_txt_fr);

} // namespace exchange
