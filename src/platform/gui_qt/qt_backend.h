#pragma once
// The Qt backend of the GUI pack: real modal windows. A program installs it once its
// QApplication exists (unless a script file drives the run, see gui/script_file.h).
namespace gui_qt {

void install_qt_backend();

} // namespace gui_qt
