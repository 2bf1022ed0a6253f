#pragma once
// Preparing a report: the template's expressions evaluated over the attached data
// sets, read from the host program's work areas in their current order. The result
// holds only texts, ready to be laid out on pages.
#include <string>
#include <vector>

#include "reportengine/engine_state.h"

namespace reportengine {

struct PreparedSection {
    std::string caption;
    std::vector<std::string> headings;
    std::vector<double> widths;
    std::vector<char> aligns;
    std::vector<std::vector<std::string>> rows;
};

struct PreparedReport {
    std::string name;              // the template's name, for output file names
    std::string paper = "A4";
    bool landscape = false;
    double margin_mm = 12;
    std::string font_family;       // resolved to an installed family
    double font_size = 9;
    bool fixed_pitch = false;
    std::string title;
    double title_size = 14;
    std::string subtitle;
    std::vector<PreparedSection> sections;
    bool is_text = false;
    std::vector<std::string> text_lines;
    std::string footer;            // [PAGE] and [PAGES] still to be replaced
    std::vector<std::string> errors;  // shown on the first page
};

// Evaluates the loaded template over the attached data sets. Errors of the template
// or the data (no template, an unknown data set or field) go into the result's
// errors, so the preview shows them. Errors of the tables themselves are thrown.
PreparedReport prepare_report(const Engine& e);

} // namespace reportengine
