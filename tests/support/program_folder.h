#pragma once
// Program folders as another computer has them: laid out from the build in a folder every user
// of the computer reaches, and started with the build tree and the checkout out of reach.
//
// lay_out_program_folder() is the one place that lays a program folder out for the tests;
// hidden_build_tree_command() runs a shell command in a mount namespace of its own in which an
// empty folder hides the build tree and the checkout (tests/support/hide_build_tree.sh). Hiding
// needs root: build_tree_hiding_refused() says why it cannot be done, for a test to skip.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace test_support {

namespace program_folder_detail {
inline std::string quoted(const std::string& text)
{
    std::string out = "'";
    for (const char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}
} // namespace program_folder_detail

// A program folder as root installs it: the project's install command writes the three
// programs, the report engine, the help document and the report templates of the build into
// `folder` (made when missing), each root's own. False, with the command's words on the test's
// output, when it refused. Needs root.
inline bool lay_out_program_folder(const std::filesystem::path& folder)
{
    using program_folder_detail::quoted;
    const std::string install = "bash " + quoted(KUPON_SOURCE_DIR "/scripts/install.sh") + " " + quoted(KUPON_BINARY_DIR)
                                + " " + quoted(folder.string()) + " >/dev/null";
    return std::system(install.c_str()) == 0;
}

// A scratch folder that every user of the computer reaches and reads (0755), below the
// system's temporary folder; removed with what it holds when the object ends.
class ReachableFolder {
public:
    explicit ReachableFolder(const std::string& stem)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / (stem + "_XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr)
            return;
        path_ = pattern;
        ::chmod(path_.c_str(), 0755);
    }
    ~ReachableFolder()
    {
        std::error_code ignored;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ignored);
    }
    ReachableFolder(const ReachableFolder&) = delete;
    ReachableFolder& operator=(const ReachableFolder&) = delete;

    // The folder; empty when it could not be made.
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The start of a shell command line that runs the rest of the line with the build tree and the
// checkout hidden by empty folders: the rest is a program with its arguments, "NAME=value"
// settings before it as `env` takes them. The line's exit status is the program's, 125 when
// they could not be hidden.
inline std::string hidden_build_tree_prefix()
{
    using program_folder_detail::quoted;
    return "bash " + quoted(KUPON_SOURCE_DIR "/tests/support/hide_build_tree.sh") + " " + quoted(KUPON_BINARY_DIR) + " "
           + quoted(KUPON_SOURCE_DIR) + " -- env";
}

// A shell command line that runs `command` (itself a shell command line) so.
inline std::string hidden_build_tree_command(const std::string& command)
{
    return hidden_build_tree_prefix() + " sh -c " + program_folder_detail::quoted(command);
}

// Why the build tree cannot be hidden here ("" when it can): hiding needs root and a mount
// namespace. Tried once per test program.
inline std::string build_tree_hiding_refused()
{
    static const std::string why = [] {
        if (::geteuid() != 0)
            return std::string("hiding the build tree (a mount namespace) needs root");
        const std::string probe = hidden_build_tree_command("test ! -e " + program_folder_detail::quoted(KUPON_BINARY_DIR "/bin"));
        if (std::system((probe + " >/dev/null 2>&1").c_str()) != 0)
            return std::string("no mount namespace can be made here to hide the build tree");
        return std::string();
    }();
    return why;
}

} // namespace test_support
