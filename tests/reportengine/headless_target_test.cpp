// The headless switch naming a place where no PDF can be written: the report is not
// made, the call answers 0, and the user is told where the PDF was to go (a box in a
// host whose windows are seen), with the error kept for "GetErrors".
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "reportengine/engine_fixture.h"
#include "runtime/callvalues.h"

namespace {

namespace fs = std::filesystem;

class HeadlessTarget : public EngineFixture {
protected:
    // The text of every message box the entry showed, each answered at once.
    std::vector<std::string> boxes_of(const std::string& entry, const std::vector<Arg>& args, int& answer)
    {
        std::vector<std::string> boxes;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            boxes.push_back(box->text().toStdString());
            box->accept();
        });
        poll.start(20);
        answer = call(entry, args);
        return boxes;
    }

    std::string errors()
    {
        rt::CallValueScope scope;
        scope.create("tmp_RetVal", {});
        call("GetErrors");
        return rt::as_text(rt::find_call_value("tmp_RetVal")->value);
    }

    // Every file under the test's folder but the table and the engine's log.
    std::vector<fs::path> written() const
    {
        std::vector<fs::path> out;
        for (const auto& f : fs::recursive_directory_iterator(dir))
            if (f.is_regular_file() && f.path().extension() == ".pdf")
                out.push_back(f.path());
        return out;
    }
};

TEST_F(HeadlessTarget, MissingFolderIsSaidWithItsPathAndTheReportFails)
{
    ASSERT_TRUE(report_files::make_table(dir / "REG.DBF", report_files::article_structure(), "REG",
                                         {report_files::article("00001", "ŽICA", "")}))
        << rt::last_error();
    struct Case {
        const char* what;
        fs::path setting;    // the headless switch
        fs::path missing;    // the folder the box names
        const char* entry;
        std::vector<Arg> args;
    };
    const Case cases[] = {
        {"folder", dir / "nema", dir / "nema", "ShowReport", {0.0}},
        {"PDF file in a missing folder", dir / "nema" / "izvestaj.pdf", dir / "nema", "ShowReport", {0.0}},
        {"folder, printed", dir / "nema", dir / "nema", "Print", {1.0}},
        {"PDF file in a missing folder, printed", dir / "nema" / "izvestaj.pdf", dir / "nema", "Print", {1.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ::setenv("KUPON_REPORT_HEADLESS", c.setting.c_str(), 1);
        call("Clear");
        call("SetWorkArea", {std::string("REG"), static_cast<double>(rt::SELECT()), 0.0, 0.0});
        ASSERT_EQ(call("LoadFromFile", {std::string(KUPON_BINARY_DIR "/bin/REPORT/oARTIKLI.FR3")}), 1) << errors();
        int answer = -1;
        const std::vector<std::string> boxes = boxes_of(c.entry, c.args, answer);
        EXPECT_EQ(answer, 0);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find("nema foldera"), std::string::npos) << boxes[0];
        EXPECT_NE(boxes[0].find(c.missing.string()), std::string::npos) << boxes[0];
        EXPECT_NE(errors().find(c.missing.string()), std::string::npos) << errors();
        EXPECT_TRUE(written().empty());
        EXPECT_FALSE(fs::exists(c.missing));
    }
}

// A switch whose place is there keeps the run unattended: a report that cannot be made
// answers 0 with its error kept, and no box waits for an answer.
TEST_F(HeadlessTarget, ExistingFolderKeepsFailuresWithoutABox)
{
    fs::create_directory(dir / "pdf");
    ::setenv("KUPON_REPORT_HEADLESS", (dir / "pdf").c_str(), 1);
    int answer = -1;
    EXPECT_TRUE(boxes_of("ShowReport", {0.0}, answer).empty());
    EXPECT_EQ(answer, 0);
    EXPECT_NE(errors().find("Šablon izveštaja nije učitan"), std::string::npos) << errors();
}

} // namespace
