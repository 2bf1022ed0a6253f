#pragma once
// A fresh program folder for one test: the base library's program folder points
// at it, the data folder text is cleared, and the current folder and the program
// folder are restored and the folder removed at the end.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/osnovka/process.h"
#include "platform/osnovka/temp.h"

namespace testing_support {

class ProgramFolder {
public:
    ProgramFolder()
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "kupon-test-XXXXXX").string();
        dir_ = ::mkdtemp(tmpl.data());
        saved_cwd_ = std::filesystem::current_path();
        saved_program_ = osnovka::proc().program_folder;
        saved_data_ = osnovka::proc().data_folder_text;
        osnovka::set_program_folder(dir_);
        osnovka::proc().data_folder_text.clear();
    }
    ~ProgramFolder()
    {
        std::filesystem::current_path(saved_cwd_);
        osnovka::proc().program_folder = saved_program_;
        osnovka::proc().data_folder_text = saved_data_;
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    const std::filesystem::path& dir() const { return dir_; }

    // Writes raw bytes to a file under the folder.
    void write(const std::string& name, const std::string& bytes) const
    {
        std::filesystem::create_directories((dir_ / name).parent_path());
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    std::string read(const std::string& name) const
    {
        std::ifstream in(dir_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::filesystem::path dir_;
    std::filesystem::path saved_cwd_;
    std::filesystem::path saved_program_;
    std::string saved_data_;
};

// Removes the library's private temporary folder when the test program ends.
class TmpFolderCleanup : public ::testing::Environment {
public:
    void TearDown() override { osnovka::remove_tmp_folder(); }
};
inline ::testing::Environment* const kTmpFolderCleanup = ::testing::AddGlobalTestEnvironment(new TmpFolderCleanup);

} // namespace testing_support
