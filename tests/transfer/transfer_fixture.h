#pragma once
// The transfer program's tests: a scratch program folder whose OSNOVKA.INI maps the
// production computers' shares "\\R1\KUPON" .. "\\R10\KUPON" to local folders
// root/r1 .. root/r10, the office root root/office, the settings file KUPON1_prenos.INI
// and the administrator passwords of levels 3 and 6.
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/osnovka/passwords.h"
#include "platform/osnovka/program.h"
#include "support/app_fixture.h"
#include "transfer/folder_set.h"
#include "transfer/process.h"

namespace transfer_test {

namespace fs = std::filesystem;

inline const char* const kPassword = "tajna-lozinka";

class TransferTest : public app_test::DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        transfer::proc() = {};
        osnovka::XRUN_STOP();
        std::string mapping = "[PUTANJE]\r\n";
        for (int n = 1; n <= transfer::kComputers; ++n)
            mapping += "\\\\R" + std::to_string(n) + "\\KUPON=" + (root_ / ("r" + std::to_string(n))).string() + "\r\n";
        write(program_ / "OSNOVKA.INI", mapping);
        transfer::proc().ini = program_.string() + "\\KUPON1_prenos.INI";
        ::setenv("KUPON_PASSWORDS", (root_ / "passwords").c_str(), 1);
        std::string error;
        ASSERT_TRUE(osnovka::set_password(3, kPassword, error)) << error;
        ASSERT_TRUE(osnovka::set_password(6, kPassword, error)) << error;
    }
    void TearDown() override
    {
        ::unsetenv("KUPON_PASSWORDS");
        DataFolderTest::TearDown();
    }

    static void write(const fs::path& file, const std::string& bytes)
    {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    static std::string read(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path settings() const { return program_ / "KUPON1_prenos.INI"; }
    fs::path office() const { return root_ / "office"; }
    // The office-side data folder of computer n and the data folder of production computer n.
    fs::path office_data(int n) const
    {
        return office() / "FIRME" / ("FIRMA-" + std::string(n < 10 ? "0" : "") + std::to_string(n)) / "2001";
    }
    fs::path production_root(int n) const { return root_ / ("r" + std::to_string(n)); }
    fs::path production_data(int n) const { return production_root(n) / "FIRME" / "FIRMA-01" / "2001"; }

    // Section FOLDER with the office root and the roots of the computers given.
    void configure(std::initializer_list<int> computers)
    {
        std::string text = "[FOLDER]\r\noffice_folder=" + office().string() + "\r\n";
        for (int n : computers)
            text += "R" + std::to_string(n) + "_folder=\\\\R" + std::to_string(n) + "\\KUPON\r\n";
        write(settings(), text + extra_sections_);
    }
    // Both data folders of the computers given, then the folder set built and tested.
    void make_folders(std::initializer_list<int> computers)
    {
        for (int n : computers) {
            fs::create_directories(office_data(n));
            fs::create_directories(production_data(n));
        }
        transfer::OSVEZI_PUBLIC_VARIJABLE();
    }

    std::string extra_sections_;
};

} // namespace transfer_test
