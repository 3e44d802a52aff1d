#pragma once
// The installed implementations of the desktop services. The programs
// install their Qt implementations at start-up; tests install recording
// ones. Until something is installed (and after installing null) the
// headless defaults serve: message boxes written to standard error (see
// StandardErrorMessageBoxes), recording beeper, pointer and file dialogs, the
// xdg-open shell, the detached process start and the HTML help folder of
// the data folder, and a trash that takes nothing.
//
// Current...() hands out a shared pointer, so a caller keeps the object it
// took alive for the length of its call even if another is installed
// meanwhile. All functions are safe to call from any thread.
#include "platform/FileDialogs.h"
#include "platform/Help.h"
#include "platform/MessageBoxes.h"
#include "platform/Pointer.h"
#include "platform/ProcessStarter.h"
#include "platform/Shell.h"
#include "platform/Trash.h"

#include <memory>

namespace sorvi::platform {

std::shared_ptr<MessageBoxes> CurrentMessageBoxes();
void InstallMessageBoxes(std::shared_ptr<MessageBoxes> boxes);

std::shared_ptr<Beeper> CurrentBeeper();
void InstallBeeper(std::shared_ptr<Beeper> beeper);

std::shared_ptr<Pointer> CurrentPointer();
void InstallPointer(std::shared_ptr<Pointer> pointer);

std::shared_ptr<Shell> CurrentShell();
void InstallShell(std::shared_ptr<Shell> shell);

std::shared_ptr<HelpViewer> CurrentHelpViewer();
void InstallHelpViewer(std::shared_ptr<HelpViewer> viewer);

std::shared_ptr<FileDialogs> CurrentFileDialogs();
void InstallFileDialogs(std::shared_ptr<FileDialogs> dialogs);

std::shared_ptr<ProcessStarter> CurrentProcessStarter();
void InstallProcessStarter(std::shared_ptr<ProcessStarter> starter);

std::shared_ptr<Trash> CurrentTrash();
void InstallTrash(std::shared_ptr<Trash> trash);

// Installs recording implementations for the length of a scope (a test) and
// puts back what was installed before.
class ScopedRecordingServices {
public:
    ScopedRecordingServices();
    ~ScopedRecordingServices();
    ScopedRecordingServices(const ScopedRecordingServices&) = delete;
    ScopedRecordingServices& operator=(const ScopedRecordingServices&) = delete;

    const std::shared_ptr<RecordingMessageBoxes> boxes = std::make_shared<RecordingMessageBoxes>();
    const std::shared_ptr<RecordingBeeper> beeper = std::make_shared<RecordingBeeper>();
    const std::shared_ptr<RecordingPointer> pointer = std::make_shared<RecordingPointer>();
    const std::shared_ptr<RecordingShell> shell = std::make_shared<RecordingShell>();
    const std::shared_ptr<RecordingHelpViewer> help = std::make_shared<RecordingHelpViewer>();
    const std::shared_ptr<RecordingFileDialogs> dialogs = std::make_shared<RecordingFileDialogs>();
    const std::shared_ptr<RecordingProcessStarter> starter = std::make_shared<RecordingProcessStarter>();
    const std::shared_ptr<RecordingTrash> trash = std::make_shared<RecordingTrash>();

private:
    std::shared_ptr<MessageBoxes> oldBoxes_;
    std::shared_ptr<Beeper> oldBeeper_;
    std::shared_ptr<Pointer> oldPointer_;
    std::shared_ptr<Shell> oldShell_;
    std::shared_ptr<HelpViewer> oldHelp_;
    std::shared_ptr<FileDialogs> oldDialogs_;
    std::shared_ptr<ProcessStarter> oldStarter_;
    std::shared_ptr<Trash> oldTrash_;
};

} // namespace sorvi::platform
