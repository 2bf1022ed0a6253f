#include <gtest/gtest.h>

#include <cstring>
#include <dlfcn.h>
#include <gnu/libc-version.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "runtime/dynlib.h"

namespace fs = std::filesystem;

namespace {

TEST(Dynlib, LoadsByFullPathAndBindsByName)
{
    // The C library by its full path; gnu_get_libc_version is one of its entries that
    // sanitizers do not intercept, so dladdr names the library itself.
    Dl_info info{};
    ASSERT_NE(::dladdr(reinterpret_cast<void*>(&::gnu_get_libc_version), &info), 0);
    rt::LibHandle lib = rt::DLLLOAD(info.dli_fname);
    ASSERT_NE(lib, nullptr) << rt::DLLERROR();
    EXPECT_EQ(rt::DLLERROR(), "");
    using Version = const char* (*)();
    auto fn = reinterpret_cast<Version>(rt::DLLBIND(lib, "gnu_get_libc_version"));
    ASSERT_NE(fn, nullptr);
    EXPECT_STREQ(fn(), ::gnu_get_libc_version());
    EXPECT_EQ(rt::DLLBIND(lib, "NoSuchEntry"), nullptr);
    EXPECT_NE(rt::DLLERROR().find("NoSuchEntry"), std::string::npos);
    EXPECT_TRUE(rt::DLLUNLOAD(lib));
}

TEST(Dynlib, FailedLoadLeavesTheSystemText)
{
    const fs::path dir = fs::temp_directory_path() / ("rt_dynlib_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path missing = dir / "KORENDIR9.DLL";
    EXPECT_EQ(rt::DLLLOAD(missing.string()), nullptr);
    EXPECT_NE(rt::DLLERROR().find("KORENDIR9.DLL"), std::string::npos) << rt::DLLERROR();

    const fs::path not_elf = dir / "NOTELF.DLL";
    std::ofstream(not_elf) << "this is not a library, only text long enough to have a header";
    EXPECT_EQ(rt::DLLLOAD(not_elf.string()), nullptr);
    EXPECT_NE(rt::DLLERROR().find("ELF"), std::string::npos) << rt::DLLERROR();
    EXPECT_EQ(rt::DLLBIND(nullptr, "x"), nullptr);
    EXPECT_FALSE(rt::DLLUNLOAD(nullptr));
    fs::remove_all(dir);
}

} // namespace
