// The main window's update and web-page commands: the update check of the
// help menu and the version window, the home page, the support page, the
// maker's site and the reset of every setting. Their logic is the update
// command's and the start-up maintenance's (shell/startup); here they get
// the windows, the document count and the HTTP client of this window.
#include "shell/qt/MainFrame.h"

#include "shell/qt/DocumentWindowsHost.h"
#include "shell/qt/QtMainActions.h"
#include "shell/qt/UpdateForms.h"
#include "shell/startup/Maintenance.h"
#include "shell/startup/WebLinks.h"
#include "platform/DataFolder.h"
#include "platform/qt/ModuleHttpClient.h"

#include <QPointer>

namespace {

// The update host of a main window; once the window is gone it has no
// documents and closes nothing.
class MainFrameUpdateHost final : public sorvi::update::UpdateHost {
public:
    explicit MainFrameUpdateHost(TQzMainFrame& frame) : frame_(&frame) {}

    sorvi::platform::HttpClient& Http() override { return http_; }
    int DocumentCount() override { return frame_ ? frame_->Documents().List().DocumentCount() : 0; }
    void CloseMainWindow() override
    {
        if (frame_)
            QMetaObject::invokeMethod(frame_.data(), &QWidget::close, Qt::QueuedConnection);
    }
    sorvi::update::NewMajorChoice ShowNewMajorNotice(int /*major*/) override
    {
        TFoundNewMajorVersionForm form(frame_.data());
        form.exec();
        return form.Choice();
    }
    std::unique_ptr<sorvi::update::DownloadProgress> OpenProgress() override
    {
        return std::make_unique<TDownLoadUpdateForm>(frame_.data());
    }
    std::filesystem::path ProgramFolder() override { return sorvi::platform::DataFolder(); }

private:
    QPointer<TQzMainFrame> frame_;
    sorvi::platform::qt::ModuleHttpClient http_;
};

} // namespace

void TQzMainFrame::ConnectUpdateActions()
{
    using sorvi::commands::Action;
    // The version window's links reach the same commands; the host goes
    // with this window, while the application still runs.
    sorvi::startup::InstallUpdateHost(std::make_shared<MainFrameUpdateHost>(*this));
    connect(this, &QObject::destroyed, [] { sorvi::startup::InstallUpdateHost(nullptr); });

    auto& a = *actions_;
    a.OnTriggered(Action::DLUpdate, [] { sorvi::startup::CheckForUpdate(); });
    a.OnTriggered(Action::Support, [] { sorvi::startup::OpenSupportPage(); });
    a.OnHomePage([] { sorvi::startup::OpenMakerSite(); });
    a.OnTriggered(Action::DeleteRegistries, [this] {
        sorvi::startup::ResetSettings(1, documents_->List().DocumentCount(), [this] {
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        });
    });
}
