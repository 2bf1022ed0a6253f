#include "platform/osnovka/settings.h"

#include <cstdlib>

#include "platform/osnovka/folders.h"
#include "platform/osnovka/ini.h"
#include "platform/osnovka/input.h"
#include "platform/osnovka/messages.h"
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

} // namespace

Settings read_settings()
{
    // Through the INI files' check: an OSNOVKA.INI that does not count gives the defaults.
    return read_settings(ini_read(OSNOVKA_INI()));
}

Settings read_settings(const IniContent& ini)
{
    Settings s;
    s.stampa_txt_fajla = ini_value(ini, "FASTREPORT", "stampa_txt_fajla").value_or("");
    s.usb_letter = ini_value(ini, "Korendir_CFG", "CFG_ZIPDRAJV").value_or("");
    s.database = static_cast<int>(rt::VAL(ini_value(ini, "APPSYS", "database").value_or("0")));
    s.usb_mount = ini_value(ini, "SISTEM", "usb_drajv").value_or("");
    s.editor = ini_value(ini, "SISTEM", "editor").value_or(default_editor());
    s.backup_root = ini_value(ini, "SISTEM", "arhiva").value_or(default_backup_root());
    if (s.backup_root.empty())
        s.backup_root = default_backup_root();
    s.keyboard = rt::ALLTRIM(ini_value(ini, "SISTEM", "tastatura").value_or(""));
    if (s.keyboard.empty())
        s.keyboard = default_keyboard();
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
    std::optional<std::string> editor
        = ask_input("Program za pregled tekstualnih fajlova;(prazno: pregled u programu)", "EDITOR", read_settings().editor);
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
