#pragma once
// The library's own settings in OSNOVKA.INI and its settings dialogs.
//   [FASTREPORT]   stampa_txt_fajla  "FR3": text reports go to the report engine
//   [Korendir_CFG] CFG_ZIPDRAJV      the USB drive's letter, without colon
//   [APPSYS]       database          0..5: the root KORENDIR, KORENDIR1..KORENDIR5
//   [SISTEM]       usb_drajv         the local mount point of the USB drive
//                  editor            the system text editor (stands in for notepad.exe);
//                                    empty: text files are shown in the library's viewer
//                  arhiva            the local backup root ("C:\KUPON1_ARHIVA" on Windows)
//                  tastatura         the on-screen keyboard: a program path, or a bare name
//                                    looked up on PATH (default: the program folder's
//                                    FreeVK.exe on Windows, Debian's "onboard" elsewhere)
//   [PUTANJE]      <prefix>=<folder> path mapping, see paths.h
//   [PROZORI]      window geometry of the extended base library
#include <filesystem>
#include <string>

#include "platform/osnovka/ini.h"

namespace osnovka {

struct Settings {
    std::string stampa_txt_fajla;
    std::string usb_letter;
    int database = 0;
    std::filesystem::path usb_mount;
    std::string editor;
    std::string backup_root;
    std::string keyboard;
};

// From OSNOVKA.INI, read as every INI file is (ini.h): one that does not count is ignored
// whole, so every setting, the editor and the keyboard included, is then its default. The
// editor and the keyboard are the programs program_setting gives (no box).
Settings read_settings();
// The same from OSNOVKA.INI as already read, every key as it stands there (the editor and the
// keyboard too, which only program_setting may choose to start).
Settings read_settings(const IniContent& ini);

// The keys of OSNOVKA.INI that name a program to start.
enum class ProgramKey { Editor, Keyboard };
// The program to start for `key` ([SISTEM] editor, [SISTEM] tastatura), or its default. Only
// root or the starter chooses a program that runs in the starter's account: the key counts
// only from an OSNOVKA.INI that only root or this user may write (check_program_setting),
// read from the descriptor judged. From one that other users may write too (an office's
// shared settings, root's and the group's to write) it is not taken: with `box`, a box once
// per start names the key, the file, its owner and how root sets it, and the default is
// given. An OSNOVKA.INI that does not count at all gives the default after its own box (ini.h).
std::string program_setting(ProgramKey key, bool box);

// The root folder name for [APPSYS] database: 0 "KORENDIR", 1..5 "KORENDIR1".."KORENDIR5";
// any other value gives "KORENDIR".
std::string KORENDIR_NAME(int database);

// Reads the library's parameters (the result is for callers that want it).
Settings CFG_PROCITAJ_PARAMETRE();
// Asks for the USB drive's letter and stores it under [Korendir_CFG] CFG_ZIPDRAJV.
bool CFG_ZIPDRAJV_CHECKBOX();
// Asks for the system text editor and stores it under [SISTEM] editor.
bool CFG_EDITOR_CHECKBOX();
// Shows where the program and its data folder lie.
void LOKACIJA_PROGRAMA_DATABASE();

} // namespace osnovka
