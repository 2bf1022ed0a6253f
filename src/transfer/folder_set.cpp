/*
 * Builds the transfer folder set in proc().folders from section FOLDER of the settings file named
 * by proc().ini, tests which of its folders exist, and renders the result as status text. The
 * build must come before the tests, because the tests read the paths it stores;
 * OSVEZI_PUBLIC_VARIJABLE runs the three in that order under a wait notice.
 */
#include "transfer/folder_set.h"

#include "platform/kit/kit.h"
#include "platform/osnovka/folders.h"
#include "platform/osnovka/ini.h"
#include "platform/osnovka/progress.h"
#include "runtime/files.h"
#include "runtime/text.h"
#include "transfer/process.h"

namespace transfer {

std::string office_suffix(int n)
{
    // n is zero-padded to two digits, so n=3 gives \FIRME\FIRMA-03\2001 and each computer has its
    // own company folder under the single office root.
    return "\\FIRME\\FIRMA-" + rt::STRZERO(n, 2) + "\\2001";
}

std::string production_suffix()
{
    // Every production computer uses company 01 under its own root.
    return "\\FIRME\\FIRMA-01\\2001";
}

std::string folder_key(const std::string& key)
{
    return rt::as_text(osnovka::INI_READ("C", "FOLDER", key, proc().ini));
}

void set_folder_key(const std::string& key, const std::string& value)
{
    osnovka::INI_WRITE("C", "FOLDER", key, value, proc().ini);
}

void PUBLIC_ADRESE_NAPRAVI()
{
    FolderSet& f = proc().folders;
    f.office_root = rt::ALLTRIM(folder_key("office_folder"));
    for (int n = 1; n <= kComputers; ++n)
        f.office_folder[n - 1] = f.office_root + office_suffix(n);
    // Production roots are used as read, untrimmed, whereas the office root is trimmed.
    for (int n = 1; n <= kComputers; ++n)
        f.R_root[n - 1] = folder_key(designator(n) + "_folder");
    for (int n = 1; n <= kComputers; ++n)
        f.R_folder[n - 1] = f.R_root[n - 1] + production_suffix();
}

void IFEXIST_OFFICE_FOLDER()
{
    FolderSet& f = proc().folders;
    f.loffice_folder.fill(false);
    for (int n = 0; n < kComputers; ++n)
        f.loffice_folder[n] = root_configured(f.office_root) && rt::FOLDER_EXISTS(f.office_folder[n]);
}

void IFEXIST_R_FOLDER()
{
    FolderSet& f = proc().folders;
    f.lR_folder.fill(false);
    for (int n = 0; n < kComputers; ++n)
        f.lR_folder[n] = root_configured(f.R_root[n]) && kit::LISDIR(f.R_folder[n]);
}

void OSVEZI_PUBLIC_VARIJABLE()
{
    osnovka::EC_P("KONTROLA KUPON RAČUNARA");
    PUBLIC_ADRESE_NAPRAVI();
    IFEXIST_OFFICE_FOLDER();
    IFEXIST_R_FOLDER();
    osnovka::EC_K("KONTROLA KUPON RAČUNARA");
}

std::string INFO_PUBLIC_ADRESE()
{
    const FolderSet& f = proc().folders;
    // A present folder is marked by its designator and an absent one by two blanks, followed by
    // the path.
    auto mark = [](bool present, int n) { return present ? designator(n) : std::string("  "); };
    std::string text = "U centralnom računaru " + osnovka::NET_NAME() + " podaci iz ovih foldera;"
                       + "pripadaju radnim PRODUCTION-KUPON računarima u proizvodnji:;" + " ;";
    for (int n = 1; n <= kComputers; ++n)
        text += mark(f.loffice_folder[n - 1], n) + "  " + f.office_folder[n - 1] + ";";
    text += std::string(" ;") + "Ovi podaci se šalju u sve radne PRODUCTION-KUPON računare;"
            + "i preuzimaju se iz svih radnih PRODUCTION-KUPON računara:;" + " ;";
    for (int n = 1; n <= kComputers; ++n)
        text += mark(f.lR_folder[n - 1], n) + "  " + f.R_folder[n - 1] + ";";
    return text + " ";
}

} // namespace transfer
