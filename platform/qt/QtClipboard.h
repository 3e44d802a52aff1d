#pragma once
// The desktop clipboard through QClipboard, with the MIME types other
// programs read: the text format as text/plain (UTF-8, the byte 0x5C as the
// yen sign), the file list as text/uri-list and each registered format under
// its own type, application/x-sorvi-estim-data for "SorviEstimData".
//
// Opening is exclusive within the program (one thread at a time uses the
// clipboard; the desktop has no lock across programs). A copy is gathered
// while the clipboard is open and put on the desktop's clipboard at Close,
// all its formats at once, so that no program ever sees half of a copy; what
// GetData and HasFormat read is what the desktop's clipboard holds. Text from
// another program that CP932 cannot hold is refused (GetData gives nothing),
// never turned into other characters. Names of registered formats are ASCII
// letters and digits; the words of a name are its runs that begin with a
// capital letter, so names that differ only in case are different formats.
//
// Every call is safe from any thread; a call that touches the desktop's
// clipboard runs on the GUI thread and waits for it.
#include "platform/Clipboard.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <map>
#include <mutex>
#include <optional>

namespace sorvi::platform::qt {

class QtClipboard final : public Clipboard {
public:
    bool Open() override;
    void Close() override;
    FormatId RegisterFormat(std::string_view name) override;
    bool BeginCopy() override;
    bool SetData(FormatId format, std::string_view bytes) override;
    std::optional<std::string> GetData(FormatId format) override;
    bool HasFormat(FormatId format) override;

    // The MIME type of a registered format's name; empty for a name that is
    // not made of ASCII letters and digits.
    static QString MimeTypeOf(std::string_view name);

private:
    // The formats of one copy, as the desktop's clipboard holds them.
    struct Content {
        std::optional<QString> text;
        std::optional<QList<QUrl>> files;
        std::optional<bool> cut;                  // the file list's cut mark
        std::map<QString, QByteArray> registered; // by MIME type
    };

    // The MIME type a registered format is kept under, empty for the text and
    // file-list formats; nothing for a format never registered, and from
    // TypeWhileOpen also nothing while the clipboard is closed.
    std::optional<QString> TypeOf(FormatId format) const;
    std::optional<QString> TypeWhileOpen(FormatId format) const;

    mutable std::mutex mutex_;
    bool open_ = false;
    std::map<QString, FormatId> ids_; // by MIME type
    FormatId nextId_ = 0xC000;        // registered formats start here, clear of built-in ones
    std::optional<Content> copy_;     // the copy being gathered while open
};

} // namespace sorvi::platform::qt
