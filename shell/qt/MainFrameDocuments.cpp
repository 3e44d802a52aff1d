// The main window's document windows, recent files, window menu and dropped
// files: its handlers hand them to the document windows' host.
#include "shell/qt/MainFrame.h"

#include "shell/qt/DocumentWindowsHost.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>

void TQzMainFrame::OpenFiles(std::vector<std::filesystem::path> paths)
{
    // In front of the window that asked (the explorer), so that the
    // opened documents are seen.
    if (!isVisible())
        show();
    raise();
    activateWindow();
    documents_->List().OpenFiles(std::move(paths));
}

void TQzMainFrame::AddRecentFile(const std::string& path)
{
    documents_->List().AddRecentFile(path);
}

void TQzMainFrame::FileNewClick()
{
    documents_->List().FileNewClick();
}

void TQzMainFrame::FileOpenClick()
{
    documents_->List().FileOpenClick();
}

void TQzMainFrame::FileCloseClick()
{
    documents_->List().FileCloseClick();
}

void TQzMainFrame::FileSaveClick()
{
    documents_->List().FileSaveClick();
}

void TQzMainFrame::FileSaveAsClick()
{
    documents_->List().FileSaveAsClick();
}

void TQzMainFrame::FileExitClick()
{
    close();
}

void TQzMainFrame::OpendFileClick(int tag)
{
    documents_->List().OpendFileClick(tag);
}

void TQzMainFrame::WindowSelectClick(int tag)
{
    documents_->List().WindowSelectClick(tag);
}

void TQzMainFrame::MenuW1Click()
{
    documents_->List().MenuW1Click();
}

void TQzMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TQzMainFrame::dropEvent(QDropEvent* event)
{
    // Local files only; each in its on-disk spelling when it exists.
    std::vector<std::filesystem::path> names;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            names.emplace_back(QFile::encodeName(url.toLocalFile()).toStdString());
    event->acceptProposedAction();
    activateWindow();
    documents_->List().DropFiles(names);
}
