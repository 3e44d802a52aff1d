#pragma once
// Installs the Qt implementations of the desktop services into the platform
// layer (platform/Services.h): message boxes, beeps, the busy cursor, the
// file-open and folder dialogs, the shell's open with xdg-open, the
// detached start of programs, the HTML help folder
// opened through it, the trash and the clipboard. The program calls it once on the GUI
// thread, after the QApplication exists and before any document thread
// starts; from then on the services may be called from any thread.
namespace sorvi::platform::qt {

void InstallQtServices();

} // namespace sorvi::platform::qt
