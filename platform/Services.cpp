/*
 * Keeps one process-wide slot for each desktop service. Each slot is a function-local static,
 * built on first use whatever the order of static initialization. A slot hands out its shared
 * pointer under its own mutex, and when the slot is empty it builds the headless default in place,
 * so installing null brings a default back at the next Get. ScopedRecordingServices saves the
 * current pointers, installs its recording ones and puts the saved ones back in its destructor.
 */
#include "platform/Services.h"

#include <mutex>

namespace sorvi::platform {

namespace {

// One installed implementation and the default made on first need.
template <class Interface, class Default>
class Installed {
public:
    std::shared_ptr<Interface> Get()
    {
        std::lock_guard lock(mutex_);
        // Get never returns null. For example, after Set(nullptr) the next Get makes a fresh
        // Default, which holds nothing recorded by an earlier default.
        if (!current_)
            current_ = std::make_shared<Default>();
        return current_;
    }
    void Set(std::shared_ptr<Interface> value)
    {
        std::lock_guard lock(mutex_);
        // The old object is destroyed here only if no caller still holds the pointer it took from
        // Get.
        current_ = std::move(value);
    }

private:
    std::mutex mutex_;
    std::shared_ptr<Interface> current_;
};

Installed<MessageBoxes, StandardErrorMessageBoxes>& Boxes()
{
    static Installed<MessageBoxes, StandardErrorMessageBoxes> slot;
    return slot;
}
Installed<Beeper, RecordingBeeper>& Beepers()
{
    static Installed<Beeper, RecordingBeeper> slot;
    return slot;
}
Installed<Pointer, RecordingPointer>& Pointers()
{
    static Installed<Pointer, RecordingPointer> slot;
    return slot;
}
Installed<Shell, XdgOpenShell>& Shells()
{
    static Installed<Shell, XdgOpenShell> slot;
    return slot;
}
Installed<HelpViewer, HtmlHelpFolder>& HelpViewers()
{
    static Installed<HelpViewer, HtmlHelpFolder> slot;
    return slot;
}

Installed<FileDialogs, RecordingFileDialogs>& Dialogs()
{
    static Installed<FileDialogs, RecordingFileDialogs> slot;
    return slot;
}
// The default is built with its default starters: StartDetached and
// XdgOpenShell::WatchedStarter().
Installed<ProcessStarter, DetachedProcessStarter>& Starters()
{
    static Installed<ProcessStarter, DetachedProcessStarter> slot;
    return slot;
}

Installed<Trash, NoTrash>& Trashes()
{
    static Installed<Trash, NoTrash> slot;
    return slot;
}

} // namespace

std::shared_ptr<MessageBoxes> CurrentMessageBoxes()
{
    return Boxes().Get();
}
void InstallMessageBoxes(std::shared_ptr<MessageBoxes> boxes)
{
    Boxes().Set(std::move(boxes));
}

std::shared_ptr<Beeper> CurrentBeeper()
{
    return Beepers().Get();
}
void InstallBeeper(std::shared_ptr<Beeper> beeper)
{
    Beepers().Set(std::move(beeper));
}

std::shared_ptr<Pointer> CurrentPointer()
{
    return Pointers().Get();
}
void InstallPointer(std::shared_ptr<Pointer> pointer)
{
    Pointers().Set(std::move(pointer));
}

std::shared_ptr<Shell> CurrentShell()
{
    return Shells().Get();
}
void InstallShell(std::shared_ptr<Shell> shell)
{
    Shells().Set(std::move(shell));
}

std::shared_ptr<HelpViewer> CurrentHelpViewer()
{
    return HelpViewers().Get();
}
void InstallHelpViewer(std::shared_ptr<HelpViewer> viewer)
{
    HelpViewers().Set(std::move(viewer));
}

std::shared_ptr<FileDialogs> CurrentFileDialogs()
{
    return Dialogs().Get();
}
void InstallFileDialogs(std::shared_ptr<FileDialogs> dialogs)
{
    Dialogs().Set(std::move(dialogs));
}

std::shared_ptr<ProcessStarter> CurrentProcessStarter()
{
    return Starters().Get();
}
void InstallProcessStarter(std::shared_ptr<ProcessStarter> starter)
{
    Starters().Set(std::move(starter));
}

std::shared_ptr<Trash> CurrentTrash()
{
    return Trashes().Get();
}
void InstallTrash(std::shared_ptr<Trash> trash)
{
    Trashes().Set(std::move(trash));
}

// The initializers call Current...() before the body replaces anything. When nothing was
// installed, this builds and saves a default, so the destructor puts back that default rather than
// null.
ScopedRecordingServices::ScopedRecordingServices()
    : oldBoxes_(CurrentMessageBoxes()), oldBeeper_(CurrentBeeper()), oldPointer_(CurrentPointer()),
      oldShell_(CurrentShell()), oldHelp_(CurrentHelpViewer()), oldDialogs_(CurrentFileDialogs()),
      oldStarter_(CurrentProcessStarter()), oldTrash_(CurrentTrash())
{
    InstallMessageBoxes(boxes);
    InstallBeeper(beeper);
    InstallPointer(pointer);
    InstallShell(shell);
    InstallHelpViewer(help);
    InstallFileDialogs(dialogs);
    InstallProcessStarter(starter);
    InstallTrash(trash);
}

// Restores in the same order as the constructor installed. Objects callers took during the scope
// stay alive through their own shared pointers after this.
ScopedRecordingServices::~ScopedRecordingServices()
{
    InstallMessageBoxes(oldBoxes_);
    InstallBeeper(oldBeeper_);
    InstallPointer(oldPointer_);
    InstallShell(oldShell_);
    InstallHelpViewer(oldHelp_);
    InstallFileDialogs(oldDialogs_);
    InstallProcessStarter(oldStarter_);
    InstallTrash(oldTrash_);
}

} // namespace sorvi::platform
