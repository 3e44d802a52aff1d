/*
 * Opens, tracks, saves and closes the main window's document windows. Open requests are queued as
 * batches and run one after another. While a window is being created, the host runs events until
 * its screen is ready, its routine has finished, or it has been removed. The opening flag then
 * blocks the file commands until the idle turn sees the active screen ready. Windows are kept in
 * the order they were added, which is also the window menu's order; a window removed while a
 * creation waits goes into gone_ so that the wait can end. Recent files are kept most recent
 * first.
 */
#include "shell/commands/DocumentWindows.h"

#include "common/io/PathNames.h"
#include "common/messages/MessageBox.h"
#include "common/text/Sjis.h"
#include "common/text/SjisLiteral.h"
#include "estimate/document/KojiInformation.h"
#include "platform/Services.h"
#include "shell/startup/RecentFiles.h"

#include <algorithm>
#include <system_error>

namespace sorvi::commands {

namespace {

std::filesystem::path ExactPath(const std::filesystem::path& path)
{
    std::filesystem::path exact;
    GetExactPathName(path, exact);
    return exact;
}

// A path as a message shows it: CP932, or its bytes when CP932 cannot hold
// it (the message still names the file).
std::string ShownPath(const std::filesystem::path& path)
{
    if (std::optional<std::string> text = sorvi::sjis::PathToSjis(path))
        return *std::move(text);
    return path.string();
}

// Sets the hourglass for the length of a scope.
class Hourglass {
public:
    Hourglass()
    {
        pointer_ = sorvi::platform::CurrentPointer();
        before_ = pointer_->Shape();
        pointer_->SetShape(sorvi::platform::CursorShape::Hourglass);
    }
    // Restores the shape seen on entry, not a fixed one, so nested scopes unwind in order: the
    // inner scope puts back the outer one's hourglass.
    ~Hourglass() { pointer_->SetShape(before_); }
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;

private:
    std::shared_ptr<sorvi::platform::Pointer> pointer_;
    sorvi::platform::CursorShape before_;
};

} // namespace

// Files that both exist are compared by equivalence, so two spellings of one file match. When that
// cannot be decided, weakly canonical forms are compared, and the plain paths when
// canonicalization fails. An empty path never matches, so an untitled window never matches a file.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b)
{
    if (a.empty() || b.empty())
        return false;
    std::error_code ec;
    if (std::filesystem::exists(a, ec) && std::filesystem::exists(b, ec)) {
        const bool same = std::filesystem::equivalent(a, b, ec);
        if (!ec)
            return same;
    }
    const std::filesystem::path ca = std::filesystem::weakly_canonical(a, ec);
    if (ec)
        return a == b;
    const std::filesystem::path cb = std::filesystem::weakly_canonical(b, ec);
    if (ec)
        return a == b;
    return ca == cb;
}

bool ReadEstimateHeader(const std::filesystem::path& path)
{
    KojiInformation header;
    // Only whether the header reads counts; the header read is discarded.
    return header.Read(path) != 0;
}

const std::vector<std::string>& EstimateSaveExtensions()
{
    static const std::vector<std::string> extensions = {".qzDat", ".qzItm"};
    return extensions;
}

std::filesystem::path WithFilterExtension(const std::filesystem::path& name, int filterIndex,
                                          const std::vector<std::string>& extensions)
{
    // A typed extension is kept: "a.txt" stays "a.txt". "a" with filter 2 becomes "a.qzItm" for
    // the save extensions, and a filter index outside 1 to size uses the first extension.
    if (name.has_extension() || extensions.empty())
        return name;
    const std::size_t i =
        filterIndex >= 1 && static_cast<std::size_t>(filterIndex) <= extensions.size() ? filterIndex - 1 : 0;
    std::filesystem::path withExtension = name;
    withExtension += extensions[i];
    return withExtension;
}

bool SaveDialogCanClose(const std::filesystem::path& name, int filterIndex, const std::vector<std::string>& extensions,
                        bool nameInCp932)
{
    const std::filesystem::path target = WithFilterExtension(name, filterIndex, extensions);
    // Returning false keeps the save dialog open with the name the user gave.
    if (nameInCp932 && !SaveNameFitsCp932(target))
        return false;
    std::error_code ec;
    // When existence cannot be checked, exists reports false and the dialog closes without asking.
    if (!std::filesystem::exists(target, ec))
        return true;
    // Declining the overwrite keeps the dialog open.
    return ConfirmMessage(ShownPath(target.filename()) + " は既に存在します。\n上書きしますか?"_sj,
                          "保存するファイルの指定"_sj);
}

DocumentWindows::DocumentWindows(DocumentWindowHost& host, std::vector<std::string>& recentFiles)
    : host_(host), recentFiles_(recentFiles)
{
}

ScreenWait DocumentWindows::WaitState(const DocumentWindow& window) const
{
    // Checked first, by pointer comparison alone, so a window in gone_ is never asked about its
    // screen.
    if (std::find(gone_.begin(), gone_.end(), &window) != gone_.end())
        return ScreenWait::WindowGone;
    if (window.ScreenReady())
        return ScreenWait::Ready;
    if (window.RoutineFinished())
        return ScreenWait::RoutineFinished;
    return ScreenWait::Waiting;
}

DocumentWindow* DocumentWindows::OpenDocumentWindow(const std::filesystem::path& path)
{
    // Windows still being created count: a nested opening cannot pass ten.
    if (DocumentCount() + creating_ >= kMaxDocumentWindows) {
        MsgWarning("これ以上見積書は開けません."_sj, "見積書のオープン"_sj);
        return nullptr;
    }
    // A file whose header does not read ends the opening before any window exists; a new document
    // (empty path) skips the check.
    if (!path.empty() && !host_.ReadHeader(path))
        return nullptr;

    DocumentWindow* window = nullptr;
    ScreenWait state = ScreenWait::WindowGone;
    {
        const Hourglass hourglass;
        // opening_ blocks the file commands until OpeningIdle or the end of this call clears it.
        // creating_ counts the creations in progress, because the event loop below can start
        // another one.
        opening_ = true;
        ++creating_;
        window = host_.CreateDocumentWindow(path);
        if (window != nullptr) {
            // The host's event loop runs here, so removals, queued batches and nested openings can
            // happen before it returns.
            host_.RunEventsUntil([&] { return WaitState(*window) != ScreenWait::Waiting; });
            state = WaitState(*window);
        }
        --creating_;
        // The gone_ entry is removed once its wait is over, so gone_ holds only windows of
        // creations still waiting.
        if (window != nullptr && state == ScreenWait::WindowGone)
            gone_.erase(std::find(gone_.begin(), gone_.end(), window));
        // A window whose routine finished without a ready screen is still listed and counted.
        if (state != ScreenWait::WindowGone) {
            windows_.push_back(window);
            host_.WindowListChanged();
            if (!path.empty())
                AddRecentFile(path.string());
        }
    }
    // A ready screen leaves `Opening` to the idle turn; a window that will
    // never be ready must not keep it set.
    if (state != ScreenWait::Ready && creating_ == 0) {
        opening_ = false;
        DrainWaiting();
    }
    // A window removed during the wait gives null, as a failed creation does.
    return state == ScreenWait::WindowGone ? nullptr : window;
}

// Gives the index of the first listed window showing the same file by SameFile, or -1 when none
// does.
int DocumentWindows::FindDocumentWindow(const std::filesystem::path& path) const
{
    for (std::size_t i = 0; i < windows_.size(); ++i)
        if (SameFile(windows_[i]->FileName(), path))
            return static_cast<int>(i);
    return -1;
}

bool DocumentWindows::OpenFile(const std::filesystem::path& path)
{
    const std::filesystem::path exact = ExactPath(path);
    // An already open file is brought to the front instead of being opened twice, and counts as
    // success.
    if (const int i = FindDocumentWindow(exact); i >= 0) {
        windows_[i]->BringToFront();
        host_.WindowListChanged();
        return true;
    }
    return OpenDocumentWindow(exact) != nullptr;
}

// Stops at the first path that fails, leaving the batch's later paths unopened; only WarnForPath
// adds a message naming that path.
bool DocumentWindows::RunBatch(const Batch& batch)
{
    for (const std::filesystem::path& path : batch.paths) {
        if (!OpenFile(path)) {
            if (batch.failure == OpenFailure::WarnForPath)
                MsgWarning((ShownPath(path) + " がオープンできません."_sj).c_str(), sorvi::messages::kApplicationTitle);
            return false;
        }
    }
    return true;
}

void DocumentWindows::OpenFiles(std::vector<std::filesystem::path> paths, OpenFailure failure,
                                std::function<void(bool)> done)
{
    // Always queued first, so batches run in the order they came; while opening_ is set they wait
    // for OpeningIdle or for the end of the opening.
    waiting_.push_back({std::move(paths), failure, std::move(done)});
    if (!opening_)
        DrainWaiting();
}

void DocumentWindows::DrainWaiting()
{
    // Batch after batch in the order they came, each opening its windows one
    // after the other as a batch does; what arrives inside one of their
    // waits joins the end of the line.
    if (draining_ || creating_ > 0)
        return;
    // draining_ keeps a nested call, from a done callback or from an event loop inside RunBatch,
    // from starting a second drain.
    draining_ = true;
    while (!waiting_.empty()) {
        // Taken off the queue before it runs, so batches queued during RunBatch are appended
        // behind it undisturbed.
        const Batch batch = std::move(waiting_.front());
        waiting_.pop_front();
        const bool opened = RunBatch(batch);
        if (batch.done)
            batch.done(opened);
    }
    draining_ = false;
}

// Dropped names that do not exist, or whose existence cannot be checked, are skipped; the rest go
// to OpenFiles as one batch, with its default failure handling.
void DocumentWindows::DropFiles(const std::vector<std::filesystem::path>& names)
{
    std::vector<std::filesystem::path> kept;
    for (const std::filesystem::path& name : names) {
        const std::filesystem::path exact = ExactPath(name);
        std::error_code ec;
        if (std::filesystem::exists(exact, ec))
            kept.push_back(exact);
    }
    OpenFiles(std::move(kept));
}

void DocumentWindows::OpeningIdle()
{
    // Run from the idle turn: the opening ends only once no creation runs and the active window's
    // screen is ready; the batches that waited then run.
    if (!opening_ || creating_ > 0)
        return;
    const DocumentWindow* active = host_.ActiveWindow();
    if (active == nullptr || !active->ScreenReady())
        return;
    opening_ = false;
    DrainWaiting();
}

void DocumentWindows::EndOpeningIfReady()
{
    if (waiting_.empty())
        OpeningIdle();
}

// An entry already present is rotated to the front, keeping the order of the rest: [a, b, c] with
// c becomes [c, a, b]. A new path goes in at the front, an empty one is not added, and in every
// case the host is told. The list is not trimmed here.
void DocumentWindows::AddRecentFile(const std::string& path)
{
    if (const auto at = std::find(recentFiles_.begin(), recentFiles_.end(), path); at != recentFiles_.end())
        std::rotate(recentFiles_.begin(), at, at + 1);
    else if (!path.empty())
        recentFiles_.insert(recentFiles_.begin(), path);
    host_.RecentFilesChanged();
}

std::vector<std::string> DocumentWindows::RecentFileCaptions() const
{
    std::vector<std::string> captions;
    // Only the first kStoredRecentFiles entries get captions, numbered from 1 behind an
    // accelerator: "&1 " followed by the path.
    for (std::size_t i = 0; i < recentFiles_.size() && i < static_cast<std::size_t>(startup::kStoredRecentFiles); ++i)
        captions.push_back("&" + std::to_string(i + 1) + " " + recentFiles_[i]);
    return captions;
}

void DocumentWindows::OpendFileClick(int tag)
{
    // The tag is the index into recentFiles_, so caption "&1" is tag 0; a tag outside the list is
    // ignored.
    if (tag < 0 || static_cast<std::size_t>(tag) >= recentFiles_.size())
        return;
    OpenFiles({std::filesystem::path(recentFiles_[tag])}, OpenFailure::WarnForPath);
}

std::vector<WindowMenuItem> DocumentWindows::WindowMenu() const
{
    const DocumentWindow* active = host_.ActiveWindow();
    std::vector<WindowMenuItem> items;
    // Tags are indexes into windows_, which WindowSelectClick takes back.
    for (std::size_t i = 0; i < windows_.size(); ++i)
        items.push_back({windows_[i]->Caption(), static_cast<int>(i), windows_[i] == active});
    return items;
}

void DocumentWindows::WindowSelectClick(int tag)
{
    if (tag >= 0 && tag < DocumentCount())
        windows_[tag]->BringToFront();
}

// A window that is not listed is ignored, unless a creation is waiting, in which case WaitState
// will report it gone.
void DocumentWindows::RemoveDocumentWindow(const DocumentWindow* window)
{
    const auto at = std::find(windows_.begin(), windows_.end(), window);
    if (at == windows_.end()) {
        // A window closed while its opening still waits for it.
        if (creating_ > 0)
            gone_.push_back(window);
        return;
    }
    windows_.erase(at);
    host_.WindowListChanged();
}

void DocumentWindows::MenuW1Click()
{
    // Iterates over a copy and checks that each window is still listed, so removals during a Close
    // neither break the loop nor close a removed window again.
    const std::vector<DocumentWindow*> windows = windows_;
    for (DocumentWindow* window : windows)
        if (std::find(windows_.begin(), windows_.end(), window) != windows_.end())
            window->Close();
}

void DocumentWindows::ResetItemPickers()
{
    for (DocumentWindow* window : windows_)
        window->ResetItemPicker();
}

void DocumentWindows::CloseMasterLists()
{
    for (DocumentWindow* window : windows_)
        window->CloseMasterList();
}

void DocumentWindows::FileNewClick()
{
    // New and open do nothing while a window is opening.
    if (!opening_)
        OpenDocumentWindow({});
}

void DocumentWindows::FileOpenClick()
{
    if (!opening_)
        host_.ShowExplorer();
}

void DocumentWindows::FileCloseClick()
{
    if (opening_)
        return;
    if (DocumentWindow* active = host_.ActiveWindow())
        active->Close();
}

// A window that saves itself decides alone, and a value it returns is final. Otherwise a window
// without a document fails, a named document is saved under its name, and Save As or an untitled
// document asks for a name first.
bool DocumentWindows::SaveWindow(DocumentWindow& window, bool saveAs)
{
    if (const std::optional<bool> saved = window.SaveItself(saveAs)) {
        if (*saved)
            host_.WindowListChanged();
        return *saved;
    }
    if (!window.HasDocument())
        return false;
    const std::filesystem::path current = window.FileName();
    if (!saveAs && !current.empty())
        return window.SaveDocument(current);
    const std::optional<SaveChoice> choice = host_.AskSaveName(window);
    if (!choice)
        return false;
    // The chosen name gets the chosen filter's extension and is made exact before the save, so the
    // window list and the recent files see the same path.
    const std::filesystem::path target =
        ExactPath(WithFilterExtension(choice->path, choice->filterIndex, EstimateSaveExtensions()));
    if (!window.SaveDocument(target))
        return false;
    // Only a save under a newly chosen name enters the recent files; saving under the current name
    // does not.
    AddRecentFile(target.string());
    host_.WindowListChanged();
    return true;
}

bool DocumentWindows::FileSaveClick()
{
    if (opening_)
        return false;
    DocumentWindow* active = host_.ActiveWindow();
    return active != nullptr && SaveWindow(*active, false);
}

bool DocumentWindows::FileSaveAsClick()
{
    if (opening_)
        return false;
    DocumentWindow* active = host_.ActiveWindow();
    return active != nullptr && SaveWindow(*active, true);
}

} // namespace sorvi::commands
