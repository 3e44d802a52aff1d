/*
 * Implements the program's clipboard on Qt's desktop clipboard, sending every QClipboard access to
 * the GUI thread. Open and Close bracket a session marked by open_. Writes gather in copy_ and go
 * out as one QMimeData only when Close runs. Text, file lists and the cut mark map to Qt's text,
 * URL and file-manager formats, while other formats become application/x- MIME types numbered by
 * RegisterFormat. mutex_ guards open_, copy_, ids_ and nextId_ and is always released before a
 * call to the GUI thread, so the GUI thread never waits on it while a document thread waits for
 * the GUI thread.
 */
#include "platform/qt/QtClipboard.h"

#include "platform/FileCutMark.h"
#include "platform/qt/GuiThread.h"
#include "platform/qt/QtText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <filesystem>
#include <system_error>
#include <vector>

namespace sorvi::platform::qt {

namespace {

// Dereferenced without a check; every use in this file runs inside a call sent to the GUI thread.
QClipboard& Desktop()
{
    return *QGuiApplication::clipboard();
}

// The local files of a URL list; other addresses are no files.
std::vector<std::filesystem::path> LocalFiles(const QList<QUrl>& urls)
{
    std::vector<std::filesystem::path> files;
    // Non-local URLs and paths PathFromQString cannot convert are skipped, so a list holding only
    // those gives an empty vector, which callers treat as no file list.
    for (const QUrl& url : urls)
        if (url.isLocalFile())
            if (std::optional<std::filesystem::path> path = PathFromQString(url.toLocalFile()))
                files.push_back(std::move(*path));
    return files;
}

// The file list format's bytes as URLs: the paths, each followed by a zero
// byte, made absolute. Nothing when a path is not UTF-8 or there is none.
std::optional<QList<QUrl>> UrlsOf(std::string_view bytes)
{
    QList<QUrl> urls;
    while (!bytes.empty()) {
        // For the last piece, which has no zero byte, find gives npos and min turns that into the
        // rest. Example: "a\0\0b" gives "a", then an empty piece that is skipped, then "b";
        // remove_prefix never drops more than is left.
        const std::size_t end = std::min(bytes.find('\0'), bytes.size());
        const std::string_view piece = bytes.substr(0, end);
        bytes.remove_prefix(std::min(end + 1, bytes.size()));
        if (piece.empty())
            continue;
        std::error_code ec;
        // Relative paths are made absolute against the current directory. A failure here, or a
        // path PathToQString cannot convert, rejects the whole list rather than just that path.
        const std::filesystem::path absolute = std::filesystem::absolute(std::filesystem::path(piece), ec);
        const std::optional<QString> path = ec ? std::nullopt : PathToQString(absolute);
        if (!path)
            return std::nullopt;
        urls << QUrl::fromLocalFile(*path);
    }
    if (urls.isEmpty())
        return std::nullopt;
    return urls;
}

const QString kGnomeCopiedFiles = QStringLiteral("x-special/gnome-copied-files");
const QString kKdeCutSelection = QStringLiteral("application/x-kde-cutselection");

// The cut mark of the files on the clipboard, in either file manager's
// convention; nothing when neither is there.
std::optional<bool> CutOf(const QMimeData& data)
{
    // The GNOME form is preferred when it parses; when it is present but unreadable, the KDE form
    // is still tried.
    if (data.hasFormat(kGnomeCopiedFiles))
        if (const std::optional<bool> cut = GnomeCopiedFilesCut(data.data(kGnomeCopiedFiles).toStdString()))
            return cut;
    if (data.hasFormat(kKdeCutSelection))
        return KdeCutSelectionCut(data.data(kKdeCutSelection).toStdString());
    return std::nullopt;
}

// The file list's cut mark in both conventions; the kde one only for a
// cut, as its file manager writes it.
void PutCutMark(QMimeData& data, const QList<QUrl>& files, bool cut)
{
    std::vector<std::string> urls;
    for (const QUrl& url : files)
        urls.push_back(url.toEncoded().toStdString());
    const std::string gnome = GnomeCopiedFiles(cut, urls);
    data.setData(kGnomeCopiedFiles, QByteArray(gnome.data(), static_cast<qsizetype>(gnome.size())));
    if (cut)
        data.setData(kKdeCutSelection, QByteArray("1"));
}

} // namespace

// Example: "RichTextFormat" gives application/x-rich-text-format, and "HTML" gives
// application/x-html because a capital after a capital gets no hyphen. An empty name, or any
// character outside A–Z, a–z and 0–9, gives an empty QString, which RegisterFormat treats as no
// format.
QString QtClipboard::MimeTypeOf(std::string_view name)
{
    if (name.empty())
        return {};
    QString subtype;
    bool afterCapital = true;
    for (const char c : name) {
        const bool capital = c >= 'A' && c <= 'Z';
        if (!capital && !(c >= 'a' && c <= 'z') && !(c >= '0' && c <= '9'))
            return {};
        if (capital && !afterCapital)
            subtype += QLatin1Char('-');
        subtype += QLatin1Char(capital ? static_cast<char>(c - 'A' + 'a') : c);
        afterCapital = capital;
    }
    return QStringLiteral("application/x-") + subtype;
}

std::optional<QString> QtClipboard::TypeOf(FormatId format) const
{
    const std::lock_guard lock(mutex_);
    // The three built-in formats have no MIME type of their own: an empty QString marks them as
    // known, while an unregistered id gives nothing.
    if (format == kTextFormat || format == kFileListFormat || format == kFileCutMarkFormat)
        return QString();
    // A linear search, since ids_ is keyed by MIME type rather than by id.
    for (const auto& [mime, id] : ids_)
        if (id == format)
            return mime;
    return std::nullopt;
}

std::optional<QString> QtClipboard::TypeWhileOpen(FormatId format) const
{
    {
        const std::lock_guard lock(mutex_);
        // TypeOf takes mutex_ itself, so the lock is released before calling it.
        if (!open_)
            return std::nullopt;
    }
    return TypeOf(format);
}

bool QtClipboard::Open()
{
    const std::lock_guard lock(mutex_);
    // open_ records no owner: a second Open fails whichever thread asks, and a Close from any
    // thread ends the session.
    if (open_)
        return false;
    open_ = true;
    copy_.reset();
    return true;
}

void QtClipboard::Close()
{
    std::optional<Content> copy;
    {
        const std::lock_guard lock(mutex_);
        if (!open_)
            return;
        // The pending content is moved out so the lock is free during the GUI-thread call. After
        // BeginCopy with no SetData, the content is empty and the desktop clipboard is emptied; a
        // session with no write at all leaves the clipboard untouched.
        copy = std::move(copy_);
        copy_.reset();
    }
    // Still open for this thread while the copy goes out, so no other thread
    // reads the clipboard half written.
    if (copy) {
        RunOnGuiThread([&copy] {
            // setMimeData hands ownership of this object to the clipboard.
            auto* data = new QMimeData;
            if (copy->text)
                data->setText(*copy->text);
            if (copy->files) {
                data->setUrls(*copy->files);
                // The cut mark goes out only beside a file list; a mark without files in the same
                // content is dropped.
                if (copy->cut)
                    PutCutMark(*data, *copy->files, *copy->cut);
            }
            for (const auto& [mime, bytes] : copy->registered)
                data->setData(mime, bytes);
            Desktop().setMimeData(data);
        });
    }
    const std::lock_guard lock(mutex_);
    open_ = false;
}

Clipboard::FormatId QtClipboard::RegisterFormat(std::string_view name)
{
    const QString mime = MimeTypeOf(name);
    if (mime.isEmpty())
        return kNoFormat;
    const std::lock_guard lock(mutex_);
    // try_emplace leaves an existing entry untouched, so the same name twice, or two names giving
    // one MIME type ("AB" and "Ab"), returns the first id.
    const auto [it, added] = ids_.try_emplace(mime, nextId_);
    if (added)
        ++nextId_;
    return it->second;
}

bool QtClipboard::BeginCopy()
{
    const std::lock_guard lock(mutex_);
    if (!open_)
        return false;
    // Replaces any earlier pending content with an empty one, so formats put before BeginCopy in
    // the session are discarded and the desktop's other formats are not kept.
    copy_.emplace();
    return true;
}

bool QtClipboard::SetData(FormatId format, std::string_view bytes)
{
    // Fails when the clipboard is not open or the format is unknown; the MIME type is used only
    // for registered formats.
    const std::optional<QString> mime = TypeWhileOpen(format);
    if (!mime)
        return false;

    Content put;
    if (format == kTextFormat) {
        // The text ends at its first zero byte.
        put.text = TryToQString(bytes.substr(0, std::min(bytes.find('\0'), bytes.size())));
        // A text that does not convert fails the write before anything is stored.
        if (!put.text)
            return false;
    } else if (format == kFileListFormat) {
        put.files = UrlsOf(bytes);
        if (!put.files)
            return false;
    } else if (format == kFileCutMarkFormat) {
        put.cut = IsCutMark(bytes);
    } else {
        put.registered[*mime] = QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
    }

    // Without BeginCopy the formats this program knows that are on the
    // clipboard stay beside the one put.
    std::optional<Content> kept;
    std::vector<QString> registeredTypes;
    {
        const std::lock_guard lock(mutex_);
        // Only the first SetData of a session without BeginCopy reads the desktop clipboard; later
        // ones find copy_ already made and add to it.
        if (!copy_) {
            kept.emplace();
            // The registered types are copied out under the lock, because the GUI-thread call
            // below holds no lock and must not read ids_.
            for (const auto& [type, id] : ids_)
                registeredTypes.push_back(type);
        }
    }
    if (kept) {
        // For example, putting text keeps a file list that is already there; an empty clipboard,
        // with null data, keeps nothing.
        RunOnGuiThread([&kept, &registeredTypes] {
            const QMimeData* data = Desktop().mimeData();
            if (data == nullptr)
                return;
            if (data->hasText())
                kept->text = data->text();
            if (data->hasUrls())
                kept->files = data->urls();
            kept->cut = CutOf(*data);
            for (const QString& type : registeredTypes)
                if (data->hasFormat(type))
                    kept->registered[type] = data->data(type);
        });
    }

    const std::lock_guard lock(mutex_);
    // Checked again because the lock was free during the GUI-thread call: if another thread closed
    // the clipboard, the write is dropped. If another SetData made copy_ meanwhile, its content is
    // kept instead of kept.
    if (!open_)
        return false;
    if (!copy_)
        copy_ = std::move(kept).value_or(Content{});
    // Only the fields this call set replace pending ones; the rest, read from the desktop or put
    // earlier, stay.
    if (put.text)
        copy_->text = std::move(put.text);
    if (put.files)
        copy_->files = std::move(put.files);
    if (put.cut)
        copy_->cut = put.cut;
    for (auto& [type, data] : put.registered)
        copy_->registered[type] = std::move(data);
    return true;
}

std::optional<std::string> QtClipboard::GetData(FormatId format)
{
    const std::optional<QString> mime = TypeWhileOpen(format);
    if (!mime)
        return std::nullopt;
    if (format == kTextFormat) {
        const std::optional<QString> text = CallOnGuiThread([]() -> std::optional<QString> {
            const QMimeData* data = Desktop().mimeData();
            return data != nullptr && data->hasText() ? std::optional<QString>(data->text()) : std::nullopt;
        });
        std::optional<std::string> bytes = text ? FromQString(*text) : std::nullopt;
        // The text comes back with exactly one terminating zero byte; an empty text gives a single
        // zero.
        if (bytes && (bytes->empty() || bytes->back() != '\0'))
            bytes->push_back('\0');
        return bytes;
    }
    if (format == kFileListFormat) {
        const QList<QUrl> urls = CallOnGuiThread([] {
            const QMimeData* data = Desktop().mimeData();
            return data != nullptr && data->hasUrls() ? data->urls() : QList<QUrl>();
        });
        const std::vector<std::filesystem::path> files = LocalFiles(urls);
        // A URL list with no local file gives nothing rather than an empty list.
        if (files.empty())
            return std::nullopt;
        std::string bytes;
        for (const std::filesystem::path& file : files) {
            // Each path's native bytes followed by a zero byte, the same layout that UrlsOf reads.
            bytes += file.native();
            bytes += '\0';
        }
        return bytes;
    }
    if (format == kFileCutMarkFormat) {
        const std::optional<bool> cut = CallOnGuiThread([]() -> std::optional<bool> {
            const QMimeData* data = Desktop().mimeData();
            return data != nullptr ? CutOf(*data) : std::nullopt;
        });
        if (!cut)
            return std::nullopt;
        return std::string(FileCutMark(*cut));
    }
    return CallOnGuiThread([&mime]() -> std::optional<std::string> {
        const QMimeData* data = Desktop().mimeData();
        if (data == nullptr || !data->hasFormat(*mime))
            return std::nullopt;
        return data->data(*mime).toStdString();
    });
}

bool QtClipboard::HasFormat(FormatId format)
{
    // Uses TypeOf rather than TypeWhileOpen, so it answers whether or not the clipboard is open.
    const std::optional<QString> mime = TypeOf(format);
    if (!mime)
        return false;
    return CallOnGuiThread([format, &mime] {
        const QMimeData* data = Desktop().mimeData();
        if (data == nullptr)
            return false;
        if (format == kTextFormat)
            return data->hasText();
        // A URL list without a local file counts as no file list, which matches GetData giving
        // nothing then.
        if (format == kFileListFormat)
            return data->hasUrls() && !LocalFiles(data->urls()).empty();
        if (format == kFileCutMarkFormat)
            return CutOf(*data).has_value();
        return data->hasFormat(*mime);
    });
}

} // namespace sorvi::platform::qt
