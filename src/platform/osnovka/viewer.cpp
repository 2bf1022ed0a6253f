#include "platform/osnovka/viewer.h"

#include <vector>

#include "platform/gui/boxes.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovka/paths.h"
#include "platform/osnovka/settings.h"
#include "runtime/files.h"

namespace osnovka {

bool LISTAJ(const std::string& file, const std::string&, bool)
{
    std::optional<std::filesystem::path> local = MAP_PATH(file);
    std::vector<std::string> lines;
    if (!local || !rt::FILE_EXISTS(local->string()) || !rt::READ_LINES(local->string(), lines)) {
        C__GRESKA("Nema tekst fajla:;" + file, "STOP");
        return false;
    }
    gui::Box box;
    box.kind = gui::BoxKind::ReadOnlyText;
    box.lines = std::move(lines);
    box.title = file;
    gui::show_box(box);
    return true;
}

} // namespace osnovka
