#include "platform/osnovka/viewer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/gui/boxes.h"
#include "platform/osnovka/checked_program.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovka/paths.h"
#include "platform/osnovka/settings.h"
#include "platform/osnovka/temp.h"
#include "platform/osnovka/trusted_files.h"
#include "runtime/error.h"
#include "runtime/files.h"

namespace osnovka {

namespace {

// The local file of a path text when it exists; else an error box and nullopt.
std::optional<std::filesystem::path> existing_text_file(const std::string& file)
{
    std::optional<std::filesystem::path> local = MAP_PATH(file);
    if (local && rt::FILE_EXISTS(local->string()))
        return rt::resolve_path(local->string());
    C__GRESKA("Nema tekst fajla:;" + file, "STOP");
    return std::nullopt;
}

// A copy of `file` that only this user may write, in a folder of its own in the private
// temporary folder (temp.h), under the file's own name; "" with the reason in `error` when the
// file is no regular file or cannot be copied. The editor gets the copy: a file another user may
// write (a log in the program folder, a list in a shared folder) is never handed to it, nor
// changed by it.
std::string private_copy(const std::string& file, std::string& error)
{
    errno = 0;
    const int from = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat st {};
    const bool regular = from >= 0 && ::fstat(from, &st) == 0 && S_ISREG(st.st_mode);
    if (!regular) {
        error = from >= 0 && errno == 0 ? "nije običan fajl" : std::strerror(errno);
        if (from >= 0)
            ::close(from);
        return "";
    }
    const std::filesystem::path folder = GDE_TMP("ED");
    const std::filesystem::path copy = folder / std::filesystem::path(file).filename();
    int to = -1;
    if (::mkdir(folder.c_str(), 0700) == 0)
        to = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    bool copied = to >= 0;
    char buf[65536];
    for (ssize_t n; copied && (n = ::read(from, buf, sizeof buf)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        copied = n > 0 && ::write(to, buf, static_cast<std::size_t>(n)) == n;
    }
    if (!copied)
        error = std::strerror(errno);
    ::close(from);
    if (to >= 0 && ::close(to) != 0 && copied) {
        copied = false;
        error = std::strerror(errno);
    }
    return copied ? copy.string() : "";
}

} // namespace

bool show_text_file(const std::string& file, const std::string& title, const std::string& heading,
                    const gui::Font& font)
{
    std::optional<std::filesystem::path> local = existing_text_file(file);
    std::vector<std::string> lines;
    if (!local)
        return false;
    if (!rt::READ_LINES(local->string(), lines)) {
        C__GRESKA("Tekst fajl se ne može pročitati:;" + file + ";" + rt::last_error(), "STOP");
        return false;
    }
    gui::Box box;
    box.kind = gui::BoxKind::ReadOnlyText;
    if (!heading.empty())
        box.lines.push_back(heading);
    box.lines.insert(box.lines.end(), lines.begin(), lines.end());
    box.title = title;
    box.font = font;
    gui::show_box(box);
    return true;
}

bool LISTAJ(const std::string& file, const std::string&, bool)
{
    std::optional<std::filesystem::path> local = existing_text_file(file);
    if (!local)
        return false;
    switch (START_EDITOR(local->string(), false)) {
    case EditorStart::Started:
        return true;
    case EditorStart::NoEditor:
        return show_text_file(file, file);
    case EditorStart::NotStarted:
        break;
    }
    return false;
}

EditorStart START_EDITOR(const std::string& local_file, bool wait)
{
    const std::string editor = program_setting(ProgramKey::Editor, true);
    const std::string refused_heading = "Program za pregled teksta nije pokrenut:;" + editor;
    if (editor.empty())
        return EditorStart::NoEditor;
    // The editor runs in the private temporary folder, on a copy of the file of its own.
    std::string error;
    const std::string copy = private_copy(local_file, error);
    if (copy.empty()) {
        C__GRESKA("Tekst fajl se ne može pročitati:;" + local_file + ";" + error, "STOP");
        return EditorStart::NotStarted;
    }
    const CheckedStart start = RUN_CHECKED_PROGRAM(editor, {copy}, wait, RunsIn::PrivateFolder);
    switch (start.outcome) {
    case ProgramStart::Started:
        return EditorStart::Started;
    case ProgramStart::Refused:
        untrusted_file_box(refused_heading, start.refused);
        return EditorStart::NoEditor;
    case ProgramStart::Missing:
        C__GRESKA("Nema programa:;" + editor, "STOP");
        break;
    case ProgramStart::Failed:
        C__GRESKA("Nema programa:;" + editor + ";" + rt::last_error(), "STOP");
        break;
    }
    return EditorStart::NotStarted;
}

} // namespace osnovka
