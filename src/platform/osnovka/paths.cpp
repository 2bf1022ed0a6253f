/*
 * Turns Windows-style paths (a drive letter such as "C:" or a "//server" name) into local paths by
 * the prefixes of the PUTANJE section of the library's INI file, the longest matching prefix
 * winning, and otherwise by the USB drive letter and mount from the settings. Any other path is
 * returned as given, with its separators normalized. MAP_PATH reads the INI file on each call;
 * LOCAL_PATH falls back to the original text.
 */
#include "platform/osnovka/paths.h"

#include "platform/osnovka/ini.h"
#include "platform/osnovka/settings.h"
#include "runtime/text.h"

namespace osnovka {

namespace {

bool is_unc(const std::string& s)
{
    // After normalize_separators a UNC name such as "\\server" arrives here as "//server".
    return s.size() >= 2 && s[0] == '/' && s[1] == '/';
}

bool is_drive(const std::string& s)
{
    return s.size() >= 2 && s[1] == ':' && ((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= 'a' && s[0] <= 'z'));
}

// The text of `s` after `prefix` when `prefix` matches whole parts of `s`.
std::optional<std::string> after_prefix(const std::string& s, const std::string& prefix)
{
    if (prefix.empty() || s.size() < prefix.size())
        return std::nullopt;
    if (rt::UPPER(s.substr(0, prefix.size())) != rt::UPPER(prefix))
        return std::nullopt;
    // The match must end at a boundary: prefix "//SRV/A" is refused for "//SRV/AB" but gives "B"
    // for "//SRV/A/B".
    if (s.size() > prefix.size() && s[prefix.size()] != '/' && prefix.back() != '/' && prefix.back() != ':')
        return std::nullopt;
    std::string rest = s.substr(prefix.size());
    while (!rest.empty() && rest.front() == '/')
        rest.erase(0, 1);
    return rest;
}

// local / rest, refused when rest climbs out of local.
std::optional<std::filesystem::path> join_inside(const std::filesystem::path& local, const std::string& rest)
{
    std::filesystem::path tail = std::filesystem::path(rest).lexically_normal();
    // lexically_normal turns "x/../../y" into "../y", so a leading ".." means the rest climbs
    // above local.
    if (!tail.empty() && *tail.begin() == "..")
        return std::nullopt;
    if (tail.empty() || tail == ".")
        return local;
    return local / tail;
}

} // namespace

std::string normalize_separators(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i] == '\\' ? '/' : text[i];
        // The out.size() > 1 test keeps the second slash of a leading pair, so "\\\\srv\\\\a"
        // becomes "//srv/a".
        if (c == '/' && !out.empty() && out.back() == '/' && out.size() > 1)
            continue;
        out += c;
    }
    return out;
}

std::optional<std::filesystem::path> MAP_PATH(const std::string& text)
{
    std::string s = normalize_separators(text);
    if (s.empty())
        return std::nullopt;
    if (!is_unc(s) && !is_drive(s))
        return std::filesystem::path(s);

    std::optional<std::string> best_rest;
    std::filesystem::path best_local;
    std::size_t best_len = 0;
    // Every Windows path the program opens comes here: the file is read once.
    IniContent ini = ini_read(OSNOVKA_INI());
    for (const auto& [prefix_text, local] : ini_section(ini, "PUTANJE")) {
        std::string prefix = normalize_separators(prefix_text);
        // At least two characters stay, so "C:/" becomes "C:" and "//" stays whole.
        while (prefix.size() > 2 && prefix.back() == '/')
            prefix.pop_back();
        // Only a strictly longer prefix replaces the best so far; among equally long matches the
        // first one read wins.
        if (local.empty() || prefix.size() <= best_len)
            continue;
        if (std::optional<std::string> rest = after_prefix(s, prefix)) {
            best_rest = rest;
            best_local = local;
            best_len = prefix.size();
        }
    }
    if (best_rest)
        return join_inside(best_local, *best_rest);

    // A drive with no PUTANJE entry maps to usb_mount when the letters match in any case:
    // "E:/X.DBF" with letter "e" gives usb_mount/X.DBF.
    if (is_drive(s)) {
        Settings settings = read_settings(ini);
        std::string letter = rt::UPPER(s.substr(0, 1));
        if (!settings.usb_mount.empty() && rt::UPPER(settings.usb_letter) == letter)
            return join_inside(settings.usb_mount, *after_prefix(s, s.substr(0, 2)));
    }
    return std::nullopt;
}

std::string LOCAL_PATH(const std::string& text)
{
    std::optional<std::filesystem::path> local = MAP_PATH(text);
    // A path that is not mapped, or whose mapping is refused, comes back as the original text.
    return local ? local->string() : text;
}

} // namespace osnovka
