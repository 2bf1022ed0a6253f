/*
 * Menu services built on the settings and the GUI. The printer and screen size are read from
 * OSNOVKA.INI's SISTEM section. A document is checked with check_document before the desktop
 * opener gets it. The rights check asks for a password only at levels that need one.
 */
#include "platform/osnovka/menu_services.h"

#include <filesystem>
#include <map>
#include <optional>

#include "platform/gui/dialog.h"
#include "platform/osnovka/folders.h"
#include "platform/osnovka/ini.h"
#include "platform/osnovka/input.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovka/passwords.h"
#include "platform/osnovka/trusted_files.h"
#include "runtime/files.h"
#include "runtime/text.h"

namespace osnovka {

bool CFG_PRINTER_CHECKBOX()
{
    const std::string current = rt::as_text(INI_READ("C", "SISTEM", "stampac"));
    std::optional<std::string> printer
        = ask_input("Štampač na kome se štampaju podaci;(prazno: podrazumevani štampač)", "ŠTAMPAČ", current);
    if (!printer)
        return false;
    // Stores the trimmed answer, so one of only spaces stores an empty value.
    return INI_WRITE("C", "SISTEM", "stampac", rt::ALLTRIM(*printer));
}

void FULLSCREENMENU(const std::string&, gui::GetList& GetList, const std::string&)
{
    // The size each window had before it was switched to full screen.
    static std::map<int, gui::Geometry> normal;
    const gui::Window window = gui::current_window();
    if (!window)
        return;
    // A window found in the map is in full screen. It gets back its stored size and leaves the
    // map, so each call toggles.
    auto it = normal.find(window.serial);
    if (it != normal.end()) {
        gui::set_window_geometry(window, it->second);
        normal.erase(it);
    } else {
        normal[window.serial] = gui::window_geometry(window);
        const std::string screen = rt::ALLTRIM(rt::as_text(INI_READ("C", "SISTEM", "ekran")));
        const std::size_t comma = screen.find(',');
        // For example, "1920,1080" gives 1920 by 1080. No comma, or a part that reads as zero or
        // less, falls back to 1366 by 768.
        int width = comma == std::string::npos ? 0 : static_cast<int>(rt::VAL(screen.substr(0, comma)));
        int height = comma == std::string::npos ? 0 : static_cast<int>(rt::VAL(screen.substr(comma + 1)));
        if (width <= 0 || height <= 0) {
            width = 1366;
            height = 768;
        }
        gui::set_window_geometry(window, gui::Geometry{0, 0, width, height});
    }
    gui::DC_GETREFRESH(GetList);
}

void GENERALNI_HELP(const std::string&)
{
    open_help_document("GENERALNI_HELP.PDF");
}

void open_help_document(const std::string& name)
{
    const std::string document = GDE_EXE() + "\\" + name;
    if (!rt::FILE_EXISTS(document)) {
        C__GRESKA("Nema fajla:;" + document, "STOP");
        return;
    }
    open_document(document);
}

void open_document(const std::string& target)
{
    const std::filesystem::path file = rt::resolve_path(target);
    // An empty resolved path, or a file check_document does not find, goes straight to the opener.
    if (!file.empty()) {
        const CheckedFile checked = check_document(file);
        if (checked.present() && !checked.counts()) {
            C__GRESKA("Ne mogu da otvorim:;" + target + ";" + checked.refused(), "STOP");
            return;
        }
    }
    gui::DC_SPAWNURL(target);
}

bool OVLASCENJA(int level)
{
    // A level without a password is allowed; otherwise C__SIFRA's answer decides.
    if (!password_level(level))
        return true;
    return C__SIFRA(level);
}

} // namespace osnovka
