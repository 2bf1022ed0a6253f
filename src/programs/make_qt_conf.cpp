// make_qt_conf: writes the qt.conf that the programs carry inside (resource
// ":/qt/etc/qt.conf"): every folder of the Qt installation the build links, as Qt itself
// knows it. Qt reads that resource instead of a qt.conf beside the program, so a file
// someone puts in the program folder never chooses Qt's plugins.
//
//   make_qt_conf FILE
//
// Asked before an application object exists and without a resource of its own, Qt answers
// with the folders built into the library.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <system_error>

#include <QLibraryInfo>

namespace {

struct Entry {
    const char* key;
    QLibraryInfo::LibraryPath path;
};

const Entry kEntries[] = {
    {"Prefix", QLibraryInfo::PrefixPath},
    {"Documentation", QLibraryInfo::DocumentationPath},
    {"Headers", QLibraryInfo::HeadersPath},
    {"Libraries", QLibraryInfo::LibrariesPath},
    {"LibraryExecutables", QLibraryInfo::LibraryExecutablesPath},
    {"Binaries", QLibraryInfo::BinariesPath},
    {"Plugins", QLibraryInfo::PluginsPath},
    {"QmlImports", QLibraryInfo::QmlImportsPath},
    {"ArchData", QLibraryInfo::ArchDataPath},
    {"Data", QLibraryInfo::DataPath},
    {"Translations", QLibraryInfo::TranslationsPath},
    {"Examples", QLibraryInfo::ExamplesPath},
    {"Tests", QLibraryInfo::TestsPath},
    {"Settings", QLibraryInfo::SettingsPath},
};

int fail(const std::string& message)
{
    std::cerr << "make_qt_conf: " << message << std::endl;
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return fail("upotreba: make_qt_conf FAJL");
    const std::filesystem::path target(argv[1]);
    std::filesystem::path partial = target;
    partial += ".novi";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << "# The Qt folders of this build; a qt.conf beside the program is not read.\n[Paths]\n";
        for (const Entry& e : kEntries) {
            const std::string value = QLibraryInfo::path(e.path).toStdString();
            if (!value.empty() && value.front() != '/')
                return fail(std::string("Qt ne daje apsolutnu putanju za ") + e.key + ": " + value);
            // Quoted, so that no character of a folder's name is read as a list or an escape.
            std::string quoted;
            for (const char c : value) {
                if (c == '"' || c == '\\')
                    quoted += '\\';
                quoted += c;
            }
            out << e.key << "=\"" << quoted << "\"\n";
        }
        out.close();
        if (!out)
            return fail("nije upisan " + partial.string());
    }
    std::error_code ec;
    std::filesystem::rename(partial, target, ec);
    if (ec)
        return fail("nije stavljen na mesto " + target.string() + ": " + ec.message());
    return 0;
}
