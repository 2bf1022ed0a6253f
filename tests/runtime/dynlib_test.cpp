#include <gtest/gtest.h>

#include <cstring>
#include <dlfcn.h>
#include <gnu/libc-version.h>
#include <filesystem>
#include <fstream>
#include <fcntl.h>
#include <unistd.h>

#include "runtime/dynlib.h"
#include "runtime/process_state.h"
#include "support/marker_library.h"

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

// A library loaded from a descriptor is the file opened, whatever its name holds by the time
// of loading; the library it needs is still found among those loaded; and a second library loaded from a
// descriptor of the same number once the first is closed is that second library, not the first
// one again (the loader knows the first one by its "/proc/self/fd" name).
TEST(Dynlib, LoadsTheOpenedFileAndEachOpenedFileAsItself)
{
    const fs::path dir = fs::temp_directory_path() / ("rt_dynlib_fd_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path first = dir / "FIRST.DLL";
    const fs::path second = dir / "SECOND.DLL";
    fs::copy_file(KUPON_MARKER_LIBRARY, first);
    fs::copy_file(KUPON_MARKER_LIBRARY, second);
    ASSERT_TRUE(test_support::marker_needed_loaded()) << ::dlerror();
    const auto mark_of = [&](const char* name) {
        std::ifstream in(dir / name);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };

    int fd = ::open(first.c_str(), O_PATH | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // The name now holds something else: the opened file is loaded all the same.
    fs::rename(first, dir / "FIRST.OLD");
    std::ofstream(first) << "not a library";
    ::setenv("KUPON_TEST_MARK", (dir / "first.mark").c_str(), 1);
    rt::LibHandle one = rt::DLLLOAD_OPENED(fd, first.string());
    ::close(fd);
    ASSERT_NE(one, nullptr) << rt::DLLERROR();
    EXPECT_EQ(mark_of("first.mark"), "loaded\n");
    using Word = const char* (*)();
    auto word = reinterpret_cast<Word>(rt::DLLBIND(one, "marker_word"));
    ASSERT_NE(word, nullptr) << rt::DLLERROR();
    EXPECT_STREQ(word(), "loaded");

    fd = ::open(second.c_str(), O_PATH | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ::setenv("KUPON_TEST_MARK", (dir / "second.mark").c_str(), 1);
    rt::LibHandle two = rt::DLLLOAD_OPENED(fd, second.string());
    ASSERT_NE(two, nullptr) << rt::DLLERROR();
    EXPECT_NE(two, one);
    EXPECT_EQ(mark_of("second.mark"), "loaded\n") << "the second file's own code ran";
    // The same file again is the library already loaded, and keeps no second descriptor.
    const std::size_t kept = rt::proc().opened_libraries.size();
    EXPECT_EQ(rt::DLLLOAD_OPENED(fd, second.string()), two);
    EXPECT_EQ(rt::proc().opened_libraries.size(), kept);
    ::close(fd);
    EXPECT_EQ(mark_of("second.mark"), "loaded\n");

    // A descriptor that is no library, and one that is no descriptor.
    fd = ::open(first.c_str(), O_PATH | O_CLOEXEC);
    EXPECT_EQ(rt::DLLLOAD_OPENED(fd, first.string()), nullptr);
    EXPECT_NE(rt::DLLERROR().find("FIRST.DLL"), std::string::npos) << rt::DLLERROR();
    ::close(fd);
    EXPECT_EQ(rt::DLLLOAD_OPENED(-1, first.string()), nullptr);
    EXPECT_NE(rt::DLLERROR().find("FIRST.DLL"), std::string::npos) << rt::DLLERROR();
    ::unsetenv("KUPON_TEST_MARK");
    fs::remove_all(dir);
}

} // namespace
