#include "shell/qt/DocumentWindowsHost.h"

#include "common/messages/MessageBox.h"
#include "common/settings/GlobalInform.h"
#include "common/settings/Registry.h"
#include "common/text/Sjis.h"
#include "common/text/SjisLiteral.h"
#include "estimate/document/KojiEstim.h"
#include "platform/Services.h"
#include "platform/qt/QtText.h"
#include "shell/qt/AppForm.h"
#include "shell/qt/SaveDialog.h"
#include "shell/startup/Placement.h"
#include "common/io/PathNames.h"
#include "common/io/TestWitness.h"

#include <QAction>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

#include <algorithm>
#include <cstdlib>
#include <utility>

using sorvi::commands::DocumentWindow;
using sorvi::platform::qt::ToQString;

namespace sorvi::shellqt {

namespace {

// Between two looks at a new window's screen, and at `Opening`.
constexpr int kLookMs = 100;

// The journeys' stand-in for a busy machine, where the wait for a new
// window notices its ready screen late: with SORVIMAX_TEST_OPENING_WAIT_MS
// set, the wait lasts at least that many milliseconds. Zero otherwise.
int OpeningWaitAtLeastMs()
{
    const char* value = std::getenv("SORVIMAX_TEST_OPENING_WAIT_MS");
    return value != nullptr ? std::max(0, std::atoi(value)) : 0;
}

void RemoveItems(QMenu* menu, std::vector<QPointer<QAction>>& items)
{
    // An item may be the one whose click is running: it goes later.
    for (const QPointer<QAction>& item : items) {
        if (item.isNull())
            continue;
        if (menu != nullptr)
            menu->removeAction(item);
        item->deleteLater();
    }
    items.clear();
}

} // namespace

void FitIntoArea(QMdiArea& area, QMdiSubWindow& sub)
{
    const QRect view = area.viewport()->rect();
    if (sub.isMaximized() || sub.isMinimized() || view.isEmpty())
        return;
    const QRect now = sub.geometry();
    const sorvi::startup::WindowRect fitted =
        sorvi::startup::FitInside({now.x(), now.y(), now.width(), now.height()}, {0, 0, view.width(), view.height()});
    sub.setGeometry(fitted.left, fitted.top, fitted.width, fitted.height);
    // The end-to-end tests read where the window lies from this line.
    const QRect g = sub.geometry();
    sorvi::io::WriteTestWitness("document window " + std::to_string(g.x()) + ' ' + std::to_string(g.y()) + ' ' +
                                std::to_string(g.width()) + ' ' + std::to_string(g.height()) + " in " +
                                std::to_string(view.width()) + ' ' + std::to_string(view.height()) + ": " +
                                sub.windowTitle().toStdString());
}

// An estimate window as the list sees it. Its document is the one its
// routine keeps in the window's slot; saving is the window's own.
class AppFormDocumentWindow final : public DocumentWindow {
public:
    AppFormDocumentWindow(QMdiArea& area, TMDICEstim* form)
        : area_(area), form_(form), rawForm_(form), slot_(form->Core().Slot()), file_(form->Core().FileName()),
          caption_(form->Core().Caption().text)
    {
    }

    const TAppForm* RawForm() const { return rawForm_; }
    const std::shared_ptr<sorvi::editor::EstimateDocumentSlot>& Slot() const { return slot_; }

    std::filesystem::path FileName() const override { return form_.isNull() ? file_ : form_->Core().FileName(); }
    std::string Caption() const override { return form_.isNull() ? caption_ : form_->Core().Caption().text; }
    bool ScreenReady() const override { return !form_.isNull() && form_->ThreadReady(); }
    bool RoutineFinished() const override { return !form_.isNull() && form_->RoutineFinished(); }

    void BringToFront() override
    {
        if (form_.isNull())
            return;
        QMdiSubWindow* sub = form_->SubWindow();
        if (sub == nullptr) {
            form_->show();
            form_->raise();
            return;
        }
        if (sub->isMinimized()) {
            const QMdiSubWindow* active = area_.currentSubWindow();
            if (active != nullptr && active != sub && active->isMaximized()) {
                sub->showMaximized();
            } else {
                sub->showNormal();
                // The area may have become smaller while it lay minimised.
                FitIntoArea(area_, *sub);
            }
        }
        sub->show();
        area_.setActiveSubWindow(sub);
        sub->raise();
    }

    void Close() override
    {
        if (!form_.isNull())
            form_->RequestClose();
    }

    // The window's core asks the editor's picker (through the document
    // slot) and the screen's pick list.
    void ResetItemPicker() override
    {
        if (!form_.isNull())
            form_->Core().ResetItemPicker();
    }

    void CloseMasterList() override
    {
        if (!form_.isNull())
            form_->Core().CloseMasterList();
    }

    bool HasDocument() const override
    {
        const sorvi::editor::DocumentAccess access(*slot_);
        return access.Busy() || access.Document() != nullptr;
    }

    std::optional<sorvi::commands::DocumentWords> Words(bool menuPopsUp)
    {
        using sorvi::editor::DocumentAccess;
        const DocumentAccess access =
            menuPopsUp ? DocumentAccess(*slot_, DocumentAccess::ForCommand{}) : DocumentAccess(*slot_);
        if (access.Busy()) {
            // The routine is at work: on a command, or on a key (a Ctrl
            // pressed alone wakes it too). Only a command refuses others;
            // taking a key must not turn off the shortcut of the key that
            // follows (Ctrl+C would be lost).
            if (!lastWords_)
                return std::nullopt;
            sorvi::commands::DocumentWords busy = *lastWords_;
            busy.commandsAllowed = slot_->commandRunning.load() != 0 ? 0 : 1;
            return busy;
        }
        if (access.Document() == nullptr)
            return std::nullopt;
        lastWords_ = sorvi::commands::ReadDocumentWords(*access.Document());
        return lastWords_;
    }

    bool SaveDocument(const std::filesystem::path& path) override
    {
        // Only reached for a window that does not save itself; an estimate
        // window always does.
        (void)path;
        return false;
    }

    std::optional<bool> SaveItself(bool saveAs) override
    {
        if (form_.isNull())
            return false;
        return saveAs ? form_->Core().SaveAs() : form_->Core().Save();
    }

private:
    QMdiArea& area_;
    QPointer<TMDICEstim> form_;
    const TAppForm* rawForm_; // to find the window while its form is destroyed
    std::shared_ptr<sorvi::editor::EstimateDocumentSlot> slot_;
    std::filesystem::path file_; // kept for the window's last moments
    std::string caption_;
    std::optional<sorvi::commands::DocumentWords> lastWords_;
};

DocumentWindowsHost::DocumentWindowsHost(QMdiArea& area, std::vector<std::string>& recentFiles)
    : QObject(&area), area_(area), list_(*this, recentFiles)
{
    openingTimer_.setInterval(kLookMs);
    connect(&openingTimer_, &QTimer::timeout, this, &DocumentWindowsHost::OpeningTick);
    closeTimer_.setInterval(kLookMs);
    connect(&closeTimer_, &QTimer::timeout, this, &DocumentWindowsHost::CloseTick);
    connect(&area_, &QMdiArea::subWindowActivated, this, [this] { WindowListChanged(); });
}

DocumentWindowsHost::~DocumentWindowsHost() = default;

void DocumentWindowsHost::AttachRecentMenu(QMenu* menu, int position)
{
    recentMenus_.push_back({menu, position, {}});
    RecentFilesChanged();
}

void DocumentWindowsHost::AttachWindowMenu(QMenu* menu)
{
    RemoveItems(windowMenu_, windowItems_);
    windowMenu_ = menu;
    WindowListChanged();
}

bool DocumentWindowsHost::CloseAll(std::function<void()> closed, bool askDocuments)
{
    // A window still out of sight closes with the others, unseen.
    if (!prepared_.isNull())
        TakePrepared(false)->Core().Slot()->shown.Dismiss();
    if (!askDocuments)
        for (QMdiSubWindow* sub : area_.subWindowList())
            if (auto* form = qobject_cast<TAppForm*>(sub->widget()))
                form->RequestClose(false);
    area_.closeAllSubWindows();
    if (area_.subWindowList().isEmpty())
        return true;
    closed_ = std::move(closed);
    closeTimer_.start();
    return false;
}

void DocumentWindowsHost::CloseTick()
{
    if (area_.subWindowList().isEmpty()) {
        closeTimer_.stop();
        if (auto closed = std::exchange(closed_, nullptr))
            closed();
        return;
    }
    // A window whose close is under way is disabled until it has gone.
    for (const QMdiSubWindow* sub : area_.subWindowList())
        if (sub->widget() != nullptr && sub->widget()->isEnabled()) {
            closeTimer_.stop();
            closed_ = nullptr;
            return;
        }
}

AppFormDocumentWindow* DocumentWindowsHost::WindowOf(const TAppForm* form) const
{
    for (const auto& window : windows_)
        if (window->RawForm() == form)
            return window.get();
    return nullptr;
}

std::shared_ptr<sorvi::editor::EstimateDocumentSlot> DocumentWindowsHost::SlotOf(const TAppForm* form) const
{
    AppFormDocumentWindow* window = WindowOf(form);
    return window != nullptr ? window->Slot() : nullptr;
}

std::optional<sorvi::commands::DocumentWords> DocumentWindowsHost::DocumentWordsOf(const TAppForm* form,
                                                                                   bool menuPopsUp) const
{
    AppFormDocumentWindow* window = WindowOf(form);
    return window != nullptr ? window->Words(menuPopsUp) : std::nullopt;
}

TMDICEstim* DocumentWindowsHost::MakeForm(QWidget* owner, const std::filesystem::path& path)
{
    // 100 columns, the rows and the font size of the settings.
    const INFORM inform = sorvi::settings::CurrentInform();
    const int rows = inform.screenRows >= 17 && inform.screenRows <= 38 ? inform.screenRows : 23;
    const int fontSize = inform.fontSize >= 6 && inform.fontSize <= 14 ? inform.fontSize : 8;
    auto* form = new TMDICEstim(owner, path, rows, fontSize, factory_);
    form->SetMainWindowRequests(requests_);
    form->SetRecentFileSink([this](const std::filesystem::path& saved) { list_.AddRecentFile(saved.string()); });
    windows_.push_back(std::make_unique<AppFormDocumentWindow>(area_, form));
    connect(form, &TAppForm::closing, this, [this, form] { Forget(WindowOf(form)); });
    connect(form, &QObject::destroyed, this, [this, form] { Forget(WindowOf(form)); });
    return form;
}

DocumentWindow* DocumentWindowsHost::CreateDocumentWindow(const std::filesystem::path& path)
{
    TMDICEstim* form = nullptr;
    const bool prepared = !prepared_.isNull() && sorvi::commands::SameFile(preparedPath_, path);
    if (prepared)
        form = TakePrepared(true);
    else
        form = MakeForm(&area_, path);
    if (QMdiSubWindow* sub = form->SubWindow()) {
        // The area placed the window before it took its full size.
        FitIntoArea(area_, *sub);
        area_.setActiveSubWindow(sub);
    }
    // The routine read and drew while out of sight; what it held back
    // follows the window now.
    if (prepared)
        form->Core().Slot()->shown.Open();
    return WindowOf(form);
}

void DocumentWindowsHost::PrepareWindow(const std::filesystem::path& path)
{
    if (!prepared_.isNull() || !ReadHeader(path))
        return;
    // Named as the opening names it.
    std::filesystem::path exact;
    GetExactPathName(path, exact);
    TMDICEstim* form = MakeForm(nullptr, exact);
    form->Core().Slot()->shown.Hold();
    form->StartOutOfSight();
    prepared_ = form;
    preparedPath_ = exact;
}

TMDICEstim* DocumentWindowsHost::TakePrepared(bool show)
{
    TMDICEstim* form = std::exchange(prepared_, nullptr);
    form->PlaceInArea(area_, show);
    return form;
}

void DocumentWindowsHost::AreaClosing()
{
    if (!prepared_.isNull())
        TakePrepared(false)->Core().Slot()->shown.Dismiss();
    areaClosing_ = true;
}

void DocumentWindowsHost::DropPreparedWindow()
{
    if (prepared_.isNull())
        return;
    // Its document was only read: nothing to ask, nothing to warn of.
    TMDICEstim* form = TakePrepared(false);
    form->Core().Slot()->shown.Dismiss();
    form->RequestClose(false);
}

void DocumentWindowsHost::Forget(AppFormDocumentWindow* window)
{
    if (window == nullptr)
        return;
    list_.RemoveDocumentWindow(window);
    const auto at = std::find_if(windows_.begin(), windows_.end(), [&](const auto& w) { return w.get() == window; });
    if (at != windows_.end())
        windows_.erase(at);
}

void DocumentWindowsHost::RunEventsUntil(const std::function<bool()>& done)
{
    // The event loop runs meanwhile: other handlers run inside the wait,
    // and `Opening` keeps the file commands from starting another window.
    // The user's keys and clicks wait until the wait ends: the screen of the
    // new window shows itself ready up to a look (longer on a busy machine)
    // before the wait notices, and a menu opened in that moment would show
    // the file and document commands still off, so that the keys meant for
    // its items picked others. Held, they reach the program, in order, once
    // the window is in the list.
    openingTimer_.start();
    QElapsedTimer waited;
    waited.start();
    const int atLeastMs = OpeningWaitAtLeastMs();
    const auto over = [&] { return done() && waited.elapsed() >= atLeastMs; };
    if (over())
        return;
    QEventLoop loop;
    QTimer look;
    look.setInterval(kLookMs);
    connect(&look, &QTimer::timeout, &loop, [&] {
        if (over())
            loop.quit();
    });
    look.start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

DocumentWindow* DocumentWindowsHost::ActiveWindow() const
{
    if (areaClosing_)
        return nullptr;
    const QMdiSubWindow* sub = area_.currentSubWindow();
    return sub != nullptr ? WindowOf(qobject_cast<const TAppForm*>(sub->widget())) : nullptr;
}

bool DocumentWindowsHost::ReadHeader(const std::filesystem::path& path)
{
    return sorvi::commands::ReadEstimateHeader(path);
}

void DocumentWindowsHost::OpeningTick()
{
    list_.OpeningIdle();
    if (!list_.Opening())
        openingTimer_.stop();
}

void DocumentWindowsHost::WindowListChanged()
{
    if (windowMenu_.isNull())
        return;
    RemoveItems(windowMenu_, windowItems_);
    // The end-to-end tests read the window menu from this line.
    std::string witness = "window menu:";
    for (const sorvi::commands::WindowMenuItem& item : list_.WindowMenu()) {
        auto* action = new QAction(ToQString(item.caption), windowMenu_);
        action->setData(item.tag);
        action->setCheckable(true);
        action->setChecked(item.checked);
        connect(action, &QAction::triggered, this, [this, tag = item.tag] { list_.WindowSelectClick(tag); });
        windowMenu_->addAction(action);
        windowItems_.emplace_back(action);
        witness += ' ' + action->text().toStdString();
    }
    sorvi::io::WriteTestWitness(witness);
}

void DocumentWindowsHost::RecentFilesChanged()
{
    const std::vector<std::string> captions = list_.RecentFileCaptions();
    for (RecentMenu& recent : recentMenus_) {
        RemoveItems(recent.menu, recent.items);
        if (recent.menu.isNull())
            continue;
        for (std::size_t i = 0; i < captions.size(); ++i) {
            auto* action = new QAction(QFile::decodeName(captions[i].c_str()), recent.menu);
            action->setData(static_cast<int>(i));
            connect(action, &QAction::triggered, this, [this, i] { list_.OpendFileClick(static_cast<int>(i)); });
            const QList<QAction*> present = recent.menu->actions();
            const qsizetype at = recent.position + static_cast<qsizetype>(i);
            recent.menu->insertAction(at < present.size() ? present[at] : nullptr, action);
            recent.items.emplace_back(action);
        }
    }
}

void DocumentWindowsHost::ShowExplorer()
{
    if (explorer_) {
        explorer_();
        return;
    }
    sorvi::platform::FileDialogRequest request;
    request.title = "既存の見積書を開く"_sj;
    request.filter = "Sorvi見積書データファイル|*.qzDat|Sorvi見積書項目マスターファイル|*.qzItm"_sj;
    request.initialFolder = RegReadString("dataFolder");
    if (const std::optional<std::filesystem::path> path = sorvi::platform::CurrentFileDialogs()->OpenFile(request))
        list_.OpenFiles({*path});
}

std::optional<sorvi::commands::SaveChoice> DocumentWindowsHost::AskSaveName(const DocumentWindow& window)
{
    const std::filesystem::path file = window.FileName();
    SaveDialogRequest request;
    request.title = "Sorvi見積書データファイル名を付けて保存"_sj;
    request.filters = {"Sorvi見積書データファイル (*.qzDat)"_sj, "Sorvi見積書項目マスターファイル (*.qzItm)"_sj};
    request.extensions = sorvi::commands::EstimateSaveExtensions();
    request.initialFolder = RegReadString("dataFolder");
    request.fileName = sorvi::sjis::PathToSjis(file.stem()).value_or(std::string());
    request.filterIndex = file.extension() == ".qzItm" ? 2 : 1;
    request.nameInCp932 = true;
    return TSaveDialog::Ask(area_.window(), request);
}

} // namespace sorvi::shellqt
