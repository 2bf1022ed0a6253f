#include "platform/osnovka/settings.h"

#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "platform/osnovka/folders.h"
#include "platform/osnovka/ini.h"
#include "platform/osnovka/input.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovka/trusted_files.h"
#include "runtime/text.h"

namespace osnovka {

namespace {

std::string default_backup_root()
{
#ifdef _WIN32
    return "C:\\KUPON1_ARHIVA";
#else
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "") + "/KUPON1_ARHIVA";
#endif
}

std::string default_keyboard()
{
#ifdef _WIN32
    return (program_folder() / "FreeVK.exe").string();
#else
    return "onboard";
#endif
}

std::string default_editor()
{
#ifdef _WIN32
    return "notepad.exe";
#else
    return "";
#endif
}

const char* key_name(ProgramKey key)
{
    return key == ProgramKey::Editor ? "editor" : "tastatura";
}

// A program key's value as the settings give it: the keyboard's empty value is its default.
std::string program_value(ProgramKey key, const std::optional<std::string>& value)
{
    if (key == ProgramKey::Editor)
        return value.value_or(default_editor());
    const std::string named = rt::ALLTRIM(value.value_or(""));
    return named.empty() ? default_keyboard() : named;
}

// The box for a program key not taken from `file` (`refused` says why), once per start.
void program_not_chosen_box(ProgramKey key, const std::string& named, const std::filesystem::path& file,
                            const std::string& refused)
{
    const std::string setting = std::string("[SISTEM] ") + key_name(key);
    const std::string fallback = program_value(key, std::nullopt);
    std::string reason = refused;
    // A reason of the file itself (its owner, who else may write it): root writes a file of its
    // own alone with the key. Never the file as it stands: others wrote it, and it may name
    // programs (another key) no box showed. A folder's reason carries its own remedy.
    if (refused.rfind(file.string() + ": ", 0) == 0 && !whole_folder_reason(refused))
        reason += roots_settings_remedy(file, setting);
    untrusted_file_box_once("Podešavanje " + setting + "=" + named
                                + " se ne koristi:;program koji se pokreće bira samo root ili korisnik sam,"
                                  " u fajlu koji drugi korisnici ne mogu da menjaju.;"
                                + (fallback.empty() ? std::string("Tekst se prikazuje u programu.")
                                                    : "Pokreće se podrazumevani: " + fallback + "."),
                            reason);
}

} // namespace

std::string program_setting(ProgramKey key, bool box)
{
    const std::filesystem::path file = OSNOVKA_INI();
    const CheckedFile chooser = check_program_setting(file);
    if (chooser.counts()) {
        // Read from the descriptor judged: no name is looked up again, and no copy beside the
        // file (a writer's in place, ini.h) stands for it.
        const int fd = open_for_reading(chooser);
        IniContent ini;
        if (fd >= 0) {
            ini = ini_read_open(fd);
            ::close(fd);
        }
        return program_value(key, ini_value(ini, "SISTEM", key_name(key)));
    }
    if (box && !chooser.refused().empty()) {
        // What the settings name for every other key (a file that does not count at all has
        // its own box there, and names nothing).
        const std::optional<std::string> named = ini_value(ini_read(file), "SISTEM", key_name(key));
        if (named && !rt::ALLTRIM(*named).empty())
            program_not_chosen_box(key, rt::ALLTRIM(*named), file, chooser.refused());
    }
    return program_value(key, std::nullopt);
}

Settings read_settings()
{
    // Through the INI files' check: an OSNOVKA.INI that does not count gives the defaults.
    Settings s = read_settings(ini_read(OSNOVKA_INI()));
    s.editor = program_setting(ProgramKey::Editor, false);
    s.keyboard = program_setting(ProgramKey::Keyboard, false);
    return s;
}

Settings read_settings(const IniContent& ini)
{
    Settings s;
    s.stampa_txt_fajla = ini_value(ini, "FASTREPORT", "stampa_txt_fajla").value_or("");
    s.usb_letter = ini_value(ini, "Korendir_CFG", "CFG_ZIPDRAJV").value_or("");
    s.database = static_cast<int>(rt::VAL(ini_value(ini, "APPSYS", "database").value_or("0")));
    s.usb_mount = ini_value(ini, "SISTEM", "usb_drajv").value_or("");
    s.editor = program_value(ProgramKey::Editor, ini_value(ini, "SISTEM", "editor"));
    s.backup_root = ini_value(ini, "SISTEM", "arhiva").value_or(default_backup_root());
    if (s.backup_root.empty())
        s.backup_root = default_backup_root();
    s.keyboard = program_value(ProgramKey::Keyboard, ini_value(ini, "SISTEM", "tastatura"));
    return s;
}

std::string KORENDIR_NAME(int database)
{
    if (database >= 1 && database <= 5)
        return "KORENDIR" + std::to_string(database);
    return "KORENDIR";
}

Settings CFG_PROCITAJ_PARAMETRE()
{
    return read_settings();
}

bool CFG_ZIPDRAJV_CHECKBOX()
{
    std::optional<std::string> typed = ask_input("Slovo USB drajva na koji se arhiviraju podaci;(jedno slovo, bez dvotačke)",
                                                 "USB DRAJV", read_settings().usb_letter);
    if (!typed)
        return false;
    std::string letter = rt::UPPER(rt::ALLTRIM(*typed));
    if (letter.size() != 1 || letter[0] < 'A' || letter[0] > 'Z') {
        C__GRESKA("SLOVO USB DRAJVA MOŽE BITI SAMO JEDNO SLOVO OD A DO Z", "USB DRAJV");
        return false;
    }
    return INI_WRITE("C", "Korendir_CFG", "CFG_ZIPDRAJV", letter);
}

bool CFG_EDITOR_CHECKBOX()
{
    // The key as it stands in the file, also where it does not count (program_setting).
    const std::string stored = read_settings(ini_read(OSNOVKA_INI())).editor;
    std::optional<std::string> editor
        = ask_input("Program za pregled tekstualnih fajlova;(prazno: pregled u programu)", "EDITOR", stored);
    if (!editor)
        return false;
    return INI_WRITE("C", "SISTEM", "editor", rt::ALLTRIM(*editor));
}

void LOKACIJA_PROGRAMA_DATABASE()
{
    C__PORUKA("LOKACIJA PROGRAMA:;" + GDE_EXE() + "; ;LOKACIJA BAZE PODATAKA:;" + GDE_SAM(),
              "LOKACIJA PROGRAMA I BAZE PODATAKA");
}

} // namespace osnovka
