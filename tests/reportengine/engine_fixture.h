/*
 * Gives each test a fresh temporary folder, the engine library from the build's bin folder, and
 * the two environment variables pointing at out.pdf and engine.log in that folder, then calls
 * InitSyst, which must answer 1. TearDown undoes this in reverse: CloseSyst if the library loaded,
 * all tables closed, variables removed, and the folder deleted with its errors ignored. call is
 * the one path from a test to an entry.
 */
#pragma once
// The engine module loaded as the binding loads it, a private folder, the headless
// switch (the preview goes to out.pdf) and the call log; entries called by name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

#include "platform/report_abi/engine_abi.h"
#include "reportengine/report_files.h"
#include "runtime/dynlib.h"
#include "runtime/workarea.h"

using Arg = std::variant<std::monostate, double, std::string>;

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = report_files::make_temp_folder();
        ASSERT_FALSE(dir.empty());
        lib = rt::DLLLOAD(KUPON_BINARY_DIR "/bin/KORENDIR9.DLL");
        ASSERT_NE(lib, nullptr) << rt::DLLERROR();
        pdf = dir / "out.pdf";
        ::setenv("KUPON_REPORT_HEADLESS", pdf.c_str(), 1);
        ::setenv("KUPON_REPORT_LOG", (dir / "engine.log").c_str(), 1);
        ASSERT_EQ(call("InitSyst"), 1);
    }

    void TearDown() override
    {
        if (lib)
            call("CloseSyst");
        rt::DBCLOSEALL();
        ::unsetenv("KUPON_REPORT_HEADLESS");
        ::unsetenv("KUPON_REPORT_LOG");
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Binds the entry by name on each call and turns each argument into a KeArg: a double as
    // KE_NUMBER, a string as KE_TEXT pointing into the caller's string, and monostate as
    // KE_ABSENT. An unknown entry records a failure and answers -99.
    int call(const std::string& entry, const std::vector<Arg>& args = {})
    {
        auto fn = reinterpret_cast<KeEntry>(rt::DLLBIND(lib, entry));
        if (!fn) {
            ADD_FAILURE() << "no entry " << entry;
            return -99;
        }
        std::vector<KeArg> raw;
        for (const Arg& a : args) {
            if (std::holds_alternative<double>(a))
                raw.push_back(KeArg{KE_NUMBER, std::get<double>(a), nullptr});
            else if (std::holds_alternative<std::string>(a))
                raw.push_back(KeArg{KE_TEXT, 0, std::get<std::string>(a).c_str()});
            else
                raw.push_back(KeArg{KE_ABSENT, 0, nullptr});
        }
        return fn(raw.data(), static_cast<int>(raw.size()));
    }

    std::filesystem::path dir;
    std::filesystem::path pdf;
    rt::LibHandle lib = nullptr;
};
