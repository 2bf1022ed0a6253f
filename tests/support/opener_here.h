#pragma once
// A machine whose system viewer is known to the test: while an OpenerHere lives, PATH
// holds only its folder with a stand-in xdg-open (never run by the scripted backend), and
// the XDG data folders hold one application entry that takes the media types given (none:
// no application at all). The environment is restored afterwards.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace test_support {

class OpenerHere {
public:
    // opener: whether xdg-open is on PATH; types: the MimeType= list of the one entry.
    explicit OpenerHere(bool opener = true, const std::string& types = "application/pdf;image/png;")
        : root_(std::filesystem::temp_directory_path() / ("kupon-opener-" + std::to_string(::getpid())))
    {
        namespace fs = std::filesystem;
        fs::remove_all(root_);
        fs::create_directories(root_ / "bin");
        fs::create_directories(root_ / "home");
        fs::create_directories(root_ / "share" / "applications");
        if (opener) {
            std::ofstream(root_ / "bin" / "xdg-open") << "#!/bin/sh\nexit 0\n";
            fs::permissions(root_ / "bin" / "xdg-open", fs::perms::owner_all);
        }
        if (!types.empty())
            std::ofstream(root_ / "share" / "applications" / "viewer.desktop")
                << "[Desktop Entry]\nType=Application\nName=Viewer\nExec=viewer %f\nMimeType=" << types << "\n";
        set("PATH", (root_ / "bin").string());
        set("XDG_DATA_HOME", (root_ / "home").string());
        set("XDG_DATA_DIRS", (root_ / "share").string());
    }
    ~OpenerHere()
    {
        for (const Saved& s : saved_)
            if (s.value)
                ::setenv(s.name.c_str(), s.value->c_str(), 1);
            else
                ::unsetenv(s.name.c_str());
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    OpenerHere(const OpenerHere&) = delete;
    OpenerHere& operator=(const OpenerHere&) = delete;

    const std::filesystem::path& root() const { return root_; }

private:
    struct Saved {
        std::string name;
        std::optional<std::string> value;
    };
    void set(const char* name, const std::string& value)
    {
        const char* old = std::getenv(name);
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        ::setenv(name, value.c_str(), 1);
    }

    std::filesystem::path root_;
    std::vector<Saved> saved_;
};

} // namespace test_support
