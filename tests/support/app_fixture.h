#pragma once
// A scratch data folder per test (the process's current folder) with a program folder
// beside it, the scripted GUI backend recording every box, and small table helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "support/process_reset.h"
#include "platform/gui/script.h"
#include "platform/osnovka/program.h"
#include "platform/osnovka/process.h"
#include "runtime/files.h"
#include "runtime/structure.h"
#include "runtime/text.h"
#include "runtime/workarea.h"

namespace app_test {

namespace fs = std::filesystem;

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // One folder of its own, removed whole at the end: the "/" of a parameterized test's
        // names would leave their first part behind, for a later run with the same number.
        std::string name = "kupon_app_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name();
        std::replace(name.begin(), name.end(), '/', '_');
        root_ = fs::temp_directory_path() / name;
        fs::remove_all(root_);
        data_ = root_ / "data";
        program_ = root_ / "program";
        fs::create_directories(data_);
        fs::create_directories(program_);
        old_cwd_ = fs::current_path();
        fs::current_path(data_);
        osnovka::set_program_folder(program_);
        reset_process_state();
        script_ = std::make_unique<gui::Script>();
    }
    void TearDown() override
    {
        script_.reset();
        rt::DBCLOSEALL();
        fs::current_path(old_cwd_);
        fs::remove_all(root_);
    }

    gui::Script& script() { return *script_; }

    // The texts of the boxes shown so far, "TITLE|line1\nline2" (wait notices left out).
    std::vector<std::string> box_texts() const
    {
        std::vector<std::string> out;
        for (const gui::BoxRecord& b : script_->boxes()) {
            if (b.kind == gui::BoxKind::WaitOpen || b.kind == gui::BoxKind::WaitClose)
                continue;
            out.push_back(b.title + "|" + b.text());
        }
        return out;
    }

    fs::path root_, data_, program_, old_cwd_;
    std::unique_ptr<gui::Script> script_;
};

// Switches administrator mode on as the password does: the marker "adm" in the program
// folder, which only its owner may write (a marker others can write does not count).
inline void write_admin_marker(const fs::path& program_folder)
{
    const fs::path marker = program_folder / "adm";
    ASSERT_TRUE(rt::MEMOWRIT(marker.string(), "administratorska ovlašćenja - editovanje je dozvoljeno"));
    fs::permissions(marker, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read
                                | fs::perms::others_read);
}

// Runs `f`; true when it ended the program through QUIT_QUIT.
template <class F>
bool quits(F&& f)
{
    try {
        f();
    } catch (const osnovka::QuitProgram&) {
        return true;
    }
    return false;
}

// Independent GS1 check of a 13-digit text.
inline bool ean13_valid(const std::string& code)
{
    if (code.size() != 13)
        return false;
    int total = 0;
    for (int i = 0; i < 12; ++i)
        total += (code[i] - '0') * (i % 2 ? 3 : 1);
    return (10 - total % 10) % 10 == code[12] - '0';
}

// "NAME T len dec; ..." -> structure list.
rt::Structure parse_structure(const std::string& text);

// Creates `file` with `s` and appends rows of values by position.
void make_table(const std::string& file, const rt::Structure& s,
                const std::vector<std::vector<rt::Value>>& rows = {});

// Every record of a table (opened shared in a new area and closed again), field
// values by field name.
std::vector<std::vector<rt::Value>> read_rows(const std::string& file);
rt::Structure structure_of(const std::string& file);

} // namespace app_test
