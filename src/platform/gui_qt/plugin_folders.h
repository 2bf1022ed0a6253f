#pragma once
// The folders Qt loads its plugins from (platform, styles, image formats ...): those of the
// Qt installation (the programs carry their own qt.conf, see src/programs/CMakeLists.txt)
// and QT_PLUGIN_PATH of the user's environment, never the program's own folder, which
// every terminal user may write (a "platforms" or "imageformats" folder put there would
// run its code in the program).
//
// Qt adds the program's folder to the plugin folders when it makes the application
// object, and the platform plugin is chosen inside that constructor; it keeps out again a
// folder that was in its own list before and was taken out of it by setLibraryPaths. So
// the list is asked for once with the program's folder in it (through QT_PLUGIN_PATH, set
// for that moment only) and set without it. Header only: the report engine, which makes
// its own application object in runs without windows, uses it as the programs do.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <QCoreApplication>
#include <QDir>
#include <QString>
#include <QStringList>

namespace gui_qt {

// The running program's folder as Qt names it (links resolved); "" when unknown.
inline QString program_plugin_folder()
{
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", ec);
    return ec ? QString() : QDir(QString::fromStdString(exe.parent_path().string())).canonicalPath();
}

// Before the application object is made: the plugin folders without the program's folder.
inline void choose_plugin_folders()
{
    const QString own = program_plugin_folder();
    if (own.isEmpty())
        return;
    const char* const name = "QT_PLUGIN_PATH";
    const bool was_set = std::getenv(name) != nullptr;
    const std::string before = was_set ? std::getenv(name) : "";
    const std::string with_own = own.toStdString() + (before.empty() ? "" : ":" + before);
    ::setenv(name, with_own.c_str(), 1);
    QStringList folders = QCoreApplication::libraryPaths();
    if (was_set)
        ::setenv(name, before.c_str(), 1);
    else
        ::unsetenv(name);
    folders.removeAll(own);
    QCoreApplication::setLibraryPaths(folders);
}

// After the application object is made: the program's folder is not among the plugin
// folders (for every plugin loaded from now on, whatever Qt did in the constructor).
inline void forget_program_plugin_folder()
{
    const QString own = program_plugin_folder();
    if (!own.isEmpty() && QCoreApplication::libraryPaths().contains(own))
        QCoreApplication::removeLibraryPath(own);
}

} // namespace gui_qt
