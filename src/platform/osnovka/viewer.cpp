#include "platform/osnovka/viewer.h"

#include <vector>

#include "platform/gui/boxes.h"
#include "platform/osnovka/checked_program.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovka/paths.h"
#include "platform/osnovka/settings.h"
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
    const Settings settings = read_settings();
    const std::string& editor = settings.editor;
    const std::string refused_heading = "Program za pregled teksta nije pokrenut:;" + editor;
    if (editor.empty())
        return EditorStart::NoEditor;
    const CheckedStart start = RUN_CHECKED_PROGRAM(editor, {local_file}, wait);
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
