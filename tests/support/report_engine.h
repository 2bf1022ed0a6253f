#pragma once
// The report engine made ready in a test's program folder: the engine file linked in,
// the templates copied into REPORT, and the engine's headless switch writing every
// shown report as a PDF into a folder; the switch is taken back and the report manager
// released when the object ends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "reportengine/report_files.h"
#include "reports/reports_state.h"

namespace app_test {

class HeadlessReports {
public:
    HeadlessReports(const std::filesystem::path& program_folder, const std::filesystem::path& pdf_folder)
        : pdf_folder_(pdf_folder)
    {
        namespace fs = std::filesystem;
        fs::create_symlink(KUPON_BINARY_DIR "/bin/KORENDIR9.DLL", program_folder / "KORENDIR9.DLL");
        fs::create_directory(program_folder / "REPORT");
        for (const auto& t : fs::directory_iterator(KUPON_BINARY_DIR "/bin/REPORT"))
            fs::copy_file(t.path(), program_folder / "REPORT" / t.path().filename());
        fs::create_directories(pdf_folder_);
        ::setenv("KUPON_REPORT_HEADLESS", pdf_folder_.c_str(), 1);
    }
    ~HeadlessReports()
    {
        reports::proc().FrPrn.reset();
        ::unsetenv("KUPON_REPORT_HEADLESS");
    }
    HeadlessReports(const HeadlessReports&) = delete;
    HeadlessReports& operator=(const HeadlessReports&) = delete;

    // The PDFs written so far.
    std::vector<std::filesystem::path> pdfs() const
    {
        std::vector<std::filesystem::path> out;
        for (const auto& f : std::filesystem::directory_iterator(pdf_folder_))
            if (f.path().extension() == ".pdf" || f.path().extension() == ".PDF")
                out.push_back(f.path());
        return out;
    }

    // The text of the one PDF written, laid out as printed; "" with a failure when there
    // is not exactly one.
    std::string only_pdf_text() const
    {
        const std::vector<std::filesystem::path> written = pdfs();
        EXPECT_EQ(written.size(), 1u);
        return written.size() == 1 ? report_files::pdf_text(written[0]) : "";
    }

private:
    std::filesystem::path pdf_folder_;
};

} // namespace app_test
