#pragma once
// Helpers of the report tests: a private temporary folder, the text and the page
// facts of a PDF as poppler's pdftotext and pdfinfo read them, and small tables.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/structure.h"
#include "runtime/value.h"
#include "runtime/workarea.h"

namespace report_files {

inline std::filesystem::path make_temp_folder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "kupon-report-XXXXXX").string();
    const char* made = ::mkdtemp(pattern.data());
    return made ? std::filesystem::path(made) : std::filesystem::path();
}

inline std::string run_output(const std::string& command)
{
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

// The PDF's text with its layout (pages separated by form feeds).
inline std::string pdf_text(const std::filesystem::path& pdf)
{
    return run_output("pdftotext -layout '" + pdf.string() + "' - 2>/dev/null");
}

inline std::string pdf_info(const std::filesystem::path& pdf)
{
    return run_output("pdfinfo '" + pdf.string() + "' 2>/dev/null");
}

inline int pdf_pages(const std::filesystem::path& pdf)
{
    const std::string info = pdf_info(pdf);
    const std::size_t at = info.find("Pages:");
    return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + 6);
}

inline int count_of(const std::string& text, const std::string& what)
{
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

// Creates a table, opens it under the alias in a new area and appends the rows
// (values by field position); the area stays current.
inline bool make_table(const std::filesystem::path& file, const rt::Structure& structure, const std::string& alias,
                       const std::vector<std::vector<rt::Value>>& rows)
{
    if (!rt::DBCREATE(file.string(), structure))
        return false;
    rt::UseOptions open;
    open.alias = alias;
    open.shared = false;
    if (!rt::USE(file.string(), open))
        return false;
    for (const auto& row : rows) {
        if (!rt::DBAPPEND())
            return false;
        for (std::size_t i = 0; i < row.size(); ++i)
            rt::FIELDPUT(static_cast<int>(i + 1), row[i]);
    }
    rt::DBCOMMIT();
    rt::DBGOTOP();
    return true;
}

// The articles fields that the articles list template prints.
inline rt::Structure article_structure()
{
    return {{"ROBS_", 'C', 5, 0},  {"ROBN_", 'C', 25, 0}, {"ROBK_", 'C', 25, 0}, {"MERA_", 'C', 3, 0},
            {"MAGS_", 'C', 2, 0},  {"FLAG_", 'C', 1, 0},  {"ZNAK_", 'C', 1, 0}};
}

inline std::vector<rt::Value> article(const std::string& code, const std::string& name, const std::string& barcode)
{
    return {code, name, barcode, std::string("KG"), std::string("01"), std::string("S"), std::string("a")};
}

} // namespace report_files
