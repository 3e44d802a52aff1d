#pragma once
// The desktop clipboard, as the program uses it.
//
// Data is kept per format. The text format carries the program's own text,
// Shift-JIS (CP932) bytes; the file-list format native paths; registered
// formats carry the bytes the program put in them, unchanged. A desktop
// implementation converts the text format to and from UTF-8 (MIME type
// text/plain), the file list to and from text/uri-list, and maps a registered
// format such as "SorviEstimData" to application/x-sorvi-estim-data (the
// words of the name in lower case, joined by '-'); nothing else converts.
//
// The clipboard is shared with other programs: it is opened before use and
// closed after, and opening fails while another program holds it open.
// A copy replaces the whole clipboard: it begins with BeginCopy, which
// empties it of every format, and puts each of its formats with SetData
// before Close. Implementations are safe to call from any thread.
#include <optional>
#include <string>
#include <string_view>

namespace sorvi::platform {

class Clipboard {
public:
    using FormatId = int;

    // The text format (the system's plain-text format). Its data is CP932
    // text; what GetData gives for it always ends with a zero byte (one is
    // added when the text on the clipboard has none).
    static constexpr FormatId kTextFormat = 1;
    // The file-list format (the system's list of files): native paths, each
    // followed by a zero byte.
    static constexpr FormatId kFileListFormat = 15;
    // Beside a file list: whether its files were cut ("1") or copied ("0"),
    // see platform/FileCutMark.h. A desktop clipboard keeps it in the file
    // managers' own conventions.
    static constexpr FormatId kFileCutMarkFormat = 0x8001;
    // No format: what RegisterFormat gives when it fails.
    static constexpr FormatId kNoFormat = 0;

    virtual ~Clipboard() = default;

    // Opens the clipboard for this program; false while another program holds
    // it open. Every successful Open is followed by one Close.
    virtual bool Open() = 0;
    virtual void Close() = 0;

    // The identifier of a format registered by name (ASCII). The same name
    // gives the same identifier to every program for as long as the
    // clipboard lives. kNoFormat when the format cannot be registered.
    virtual FormatId RegisterFormat(std::string_view name) = 0;

    // The following need the clipboard open.

    // Begins one copy of this program: the clipboard is emptied of every
    // format, this program's and other programs', so that only the formats
    // put from now until Close make up its content. False when it could not
    // be emptied.
    virtual bool BeginCopy() = 0;

    // Puts bytes on the clipboard in one format, replacing what that format
    // held; the data of other formats stays. False when it was not taken.
    virtual bool SetData(FormatId format, std::string_view bytes) = 0;

    // The bytes of one format; nothing when the clipboard holds none.
    virtual std::optional<std::string> GetData(FormatId format) = 0;

    // True when the clipboard holds data in that format. Asked open or
    // closed: it looks at the clipboard as it stands and does not open it,
    // so the menus' frequent checks never keep a copy or a paste out.
    virtual bool HasFormat(FormatId format) = 0;
};

// The clipboard the program uses: the one installed with SetClipboard, else a
// process-wide in-memory clipboard (used by the tests and by headless runs).
Clipboard& CurrentClipboard();

// Installs the clipboard of the desktop at start-up (nullptr goes back to the
// in-memory one). The clipboard must outlive every use.
void SetClipboard(Clipboard* clipboard);

} // namespace sorvi::platform
