#include "platform/qt/QtClipboard.h"

#include "common/text/SjisLiteral.h"
#include "tests/support/TempFolder.h"
#include "tests/support/qt/ModalWidgets.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;
using sorvi::platform::Clipboard;
using sorvi::platform::qt::QtClipboard;
using sorvi::test::CallOnWorkerThread;
using sorvi::test::TempFolder;

// The MIME type that "SorviEstimData" registers under, as MimeTypeOf shows further down; the tests
// read that format's raw bytes by it.
const QString kEstimType = QStringLiteral("application/x-sorvi-estim-data");

QClipboard& Desktop()
{
    return *QGuiApplication::clipboard();
}

// Another program's copy.
void PutFromAnotherProgram(const QString& text, const std::map<QString, QByteArray>& formats = {},
                           const QList<QUrl>& urls = {})
{
    // QClipboard takes ownership of the QMimeData it is given, so it is allocated and never
    // deleted here; a null text is skipped so that files can be put with no text format at all.
    auto* data = new QMimeData;
    if (!text.isNull())
        data->setText(text);
    if (!urls.isEmpty())
        data->setUrls(urls);
    for (const auto& [type, bytes] : formats)
        data->setData(type, bytes);
    Desktop().setMimeData(data);
}

std::string WithZero(std::string text)
{
    // Clipboard text ends with a zero, and each path of a file list ends with its own zero, so two
    // paths give "a\0b\0".
    return text + '\0';
}

TEST(QtClipboard, ACopyFromADocumentThreadReplacesTheClipboardWithAllItsFormatsAtOnce)
{
    TempFolder temp("sorvi-qt-clipboard");
    const fs::path file = temp / "a b.qzDat";
    // The file name carries a space, which later appears percent-encoded on the desktop clipboard.
    const fs::path folder = temp / fs::path(u8"d\u00E9p\u00F4t"); // CP932 cannot hold it: paths stay native
    const std::string files = WithZero(file.string()) + WithZero(folder.string());
    const std::string text = "見積書 C:\\data ソ\n"_sj;
    const std::string rows = WithZero("1\t"_sj + std::string("見積\\"_sj)) + "\x81\x5C\xFF";
    PutFromAnotherProgram(QStringLiteral("old"), {{QStringLiteral("image/png"), "PNG"}});

    QtClipboard clipboard;
    const Clipboard::FormatId estim = clipboard.RegisterFormat("SorviEstimData");
    std::optional<std::string> seenWhileCopying;
    CallOnWorkerThread([&] {
        ASSERT_TRUE(clipboard.Open());
        EXPECT_TRUE(clipboard.BeginCopy());
        // Bytes after the text's zero are dropped: the text is read back ending at its first zero.
        EXPECT_TRUE(clipboard.SetData(Clipboard::kTextFormat, WithZero(text) + "after the end"));
        EXPECT_TRUE(clipboard.SetData(estim, rows));
        EXPECT_TRUE(clipboard.SetData(Clipboard::kFileListFormat, files));
        seenWhileCopying = clipboard.GetData(Clipboard::kTextFormat);
        clipboard.Close();
    });

    // While the copy is open the old clipboard is still read, zero-terminated; the new formats
    // only appear at Close.
    EXPECT_EQ(seenWhileCopying, WithZero("old"));
    const QMimeData* data = Desktop().mimeData();
    ASSERT_NE(data, nullptr);
    // A backslash in the CP932 text reaches other programs as the yen sign.
    EXPECT_EQ(data->text(), QString::fromUtf16(u"見積書 C:¥data ソ\n"));
    EXPECT_EQ(data->data(kEstimType), QByteArray(rows.data(), static_cast<qsizetype>(rows.size())));
    EXPECT_EQ(data->urls(), QList<QUrl>({QUrl::fromLocalFile(QString::fromStdString(file.string())),
                                         QUrl::fromLocalFile(QString::fromStdString(folder.string()))}));
    // The copy replaced the whole clipboard, so another program's format does not survive it.
    EXPECT_FALSE(data->hasFormat(QStringLiteral("image/png")));

    CallOnWorkerThread([&] {
        ASSERT_TRUE(clipboard.Open());
        for (const Clipboard::FormatId format : {Clipboard::kTextFormat, estim, Clipboard::kFileListFormat})
            EXPECT_TRUE(clipboard.HasFormat(format)) << format;
        EXPECT_EQ(clipboard.GetData(Clipboard::kTextFormat), WithZero(text));
        EXPECT_EQ(clipboard.GetData(estim), rows);
        EXPECT_EQ(clipboard.GetData(Clipboard::kFileListFormat), files);
        clipboard.Close();
    });
}

TEST(QtClipboard, AnotherProgramsTextIsReadAsCP932AndRefusedWhenCP932CannotHoldIt)
{
    QtClipboard clipboard;
    const Clipboard::FormatId estim = clipboard.RegisterFormat("SorviEstimData");
    ASSERT_TRUE(clipboard.Open());

    PutFromAnotherProgram(QString::fromUtf16(u"¥100 \\ ソ"), {{kEstimType, "rows"}},
                          {QUrl(QStringLiteral("https://example.com/a"))});
    // Both the yen sign and the backslash become the CP932 backslash byte; the registered format's
    // bytes come back as they were put.
    EXPECT_EQ(clipboard.GetData(Clipboard::kTextFormat), WithZero("\\100 \\ ソ"_sj));
    EXPECT_EQ(clipboard.GetData(estim), std::optional<std::string>("rows"));
    // An address is no file.
    EXPECT_FALSE(clipboard.HasFormat(Clipboard::kFileListFormat));
    EXPECT_EQ(clipboard.GetData(Clipboard::kFileListFormat), std::nullopt);

    PutFromAnotherProgram(QString::fromUtf16(u"見積\U0001F600"));
    EXPECT_TRUE(clipboard.HasFormat(Clipboard::kTextFormat));
    // The format is offered, but text that CP932 cannot hold is refused when read.
    EXPECT_EQ(clipboard.GetData(Clipboard::kTextFormat), std::nullopt);
    EXPECT_FALSE(clipboard.HasFormat(estim));
    clipboard.Close();
}

TEST(QtClipboard, OneUserAtATimeAndDataPutWithoutACopyKeepsTheOtherFormats)
{
    QtClipboard clipboard;
    const Clipboard::FormatId estim = clipboard.RegisterFormat("SorviEstimData");
    // Registering a name twice gives the same id; names that are empty, hold a space or a slash
    // give kNoFormat.
    EXPECT_EQ(clipboard.RegisterFormat("SorviEstimData"), estim);
    EXPECT_NE(clipboard.RegisterFormat("SorviCalcData"), estim);
    for (const char* bad : {"", "Bad Name", "x/y"})
        EXPECT_EQ(clipboard.RegisterFormat(bad), Clipboard::kNoFormat) << bad;
    // Writing or reading while the clipboard is not open fails.
    EXPECT_FALSE(clipboard.SetData(Clipboard::kTextFormat, "closed"));
    EXPECT_EQ(clipboard.GetData(Clipboard::kTextFormat), std::nullopt);

    PutFromAnotherProgram(QStringLiteral("keep"), {{kEstimType, "E"}});
    ASSERT_TRUE(clipboard.Open());
    // While this thread holds the clipboard, an Open from another thread fails instead of waiting.
    EXPECT_FALSE(CallOnWorkerThread([&] { return clipboard.Open(); }));
    EXPECT_TRUE(clipboard.SetData(estim, "F"));
    // Refused: text that is no CP932, formats never registered, no files.
    EXPECT_FALSE(clipboard.SetData(Clipboard::kTextFormat, "a\x81"));
    EXPECT_FALSE(clipboard.SetData(0xBEEF, "x"));
    EXPECT_FALSE(clipboard.SetData(Clipboard::kNoFormat, "x"));
    EXPECT_FALSE(clipboard.SetData(Clipboard::kFileListFormat, std::string(2, '\0')));
    clipboard.Close();

    // With no BeginCopy, SetData replaced only its own format: the other program's text stays, and
    // the estim data becomes "F".
    EXPECT_EQ(Desktop().text(), QStringLiteral("keep"));
    EXPECT_EQ(Desktop().mimeData()->data(kEstimType), QByteArray("F"));
    // Close lets any thread open again.
    EXPECT_TRUE(CallOnWorkerThread([&] {
        const bool opened = clipboard.Open();
        if (opened)
            clipboard.Close();
        return opened;
    }));
}

TEST(QtClipboard, RegisteredFormatsAreNamedByTheWordsOfTheirNames)
{
    // A registered name is split into its capitalised words, which are lowercased and joined by
    // hyphens under "application/x-": "SorviCalcData" becomes "application/x-sorvi-calc-data".
    EXPECT_EQ(QtClipboard::MimeTypeOf("SorviEstimData"), kEstimType);
    EXPECT_EQ(QtClipboard::MimeTypeOf("SorviCalcData"), QStringLiteral("application/x-sorvi-calc-data"));
}

} // namespace

namespace {

// A copy or a cut of files, as the explorer puts them.
void PutFiles(QtClipboard& clipboard, const std::string& list, const char* mark)
{
    // Mark "0" puts a copy and "1" a cut; the list is zero-separated native paths.
    ASSERT_TRUE(clipboard.Open());
    EXPECT_TRUE(clipboard.BeginCopy());
    EXPECT_TRUE(clipboard.SetData(Clipboard::kFileListFormat, list));
    EXPECT_TRUE(clipboard.SetData(Clipboard::kFileCutMarkFormat, mark));
    clipboard.Close();
}

std::optional<std::string> CutMarkOf(QtClipboard& clipboard)
{
    clipboard.Open();
    std::optional<std::string> mark = clipboard.GetData(Clipboard::kFileCutMarkFormat);
    clipboard.Close();
    return mark;
}

} // namespace

TEST(QtClipboard, CopiedAndCutFilesCarryTheFileManagersMarks)
{
    QtClipboard clipboard;
    const std::u8string japanese = u8"/tmp/見 積.qzDat";
    PutFiles(clipboard, std::string(japanese.begin(), japanese.end()) + '\0' + "/tmp/b%.qzDat" + std::string(1, '\0'),
             "0");
    const QMimeData* data = Desktop().mimeData();
    ASSERT_NE(data, nullptr);
    // The URI list has one percent-encoded URL per line, each ending in CRLF, with % itself
    // written as %25.
    EXPECT_EQ(data->data("text/uri-list").toStdString(),
              "file:///tmp/%E8%A6%8B%20%E7%A9%8D.qzDat\r\nfile:///tmp/b%25.qzDat\r\n");
    // The GNOME format opens with "copy" or "cut", then the URLs on lines joined by LF with no
    // newline after the last one.
    EXPECT_EQ(data->data("x-special/gnome-copied-files").toStdString(),
              "copy\nfile:///tmp/%E8%A6%8B%20%E7%A9%8D.qzDat\nfile:///tmp/b%25.qzDat");
    // The KDE cut selection is only put for a cut.
    EXPECT_FALSE(data->hasFormat("application/x-kde-cutselection"));
    EXPECT_EQ(CutMarkOf(clipboard), "0");

    PutFiles(clipboard, "/tmp/a.qzDat" + std::string(1, '\0'), "1");
    data = Desktop().mimeData();
    EXPECT_EQ(data->data("x-special/gnome-copied-files").toStdString(), "cut\nfile:///tmp/a.qzDat");
    EXPECT_EQ(data->data("application/x-kde-cutselection").toStdString(), "1");
    EXPECT_EQ(CutMarkOf(clipboard), "1");
}

TEST(QtClipboard, ACutIsReadFromEitherConventionAndFilesWhateverTheOrderOfFormats)
{
    QtClipboard clipboard;
    const QList<QUrl> files{QUrl::fromLocalFile("/tmp/a.qzDat")};
    // The KDE mark alone is read as a cut, and the text put ahead of the files does not hide the
    // file list.
    PutFromAnotherProgram("text first", {{"application/x-kde-cutselection", "1"}}, files);
    EXPECT_EQ(CutMarkOf(clipboard), "1");
    ASSERT_TRUE(clipboard.Open());
    EXPECT_TRUE(clipboard.HasFormat(Clipboard::kFileListFormat)) << "text before the files";
    clipboard.Close();

    // The GNOME format is read as a cut even when its lines end with CRLF.
    PutFromAnotherProgram({}, {{"x-special/gnome-copied-files", "cut\r\nfile:///tmp/a.qzDat"}}, files);
    EXPECT_EQ(CutMarkOf(clipboard), "1");
    PutFromAnotherProgram({}, {}, files);
    EXPECT_EQ(CutMarkOf(clipboard), std::nullopt) << "no mark: a copy";

    // An address that is no local file is no file.
    PutFromAnotherProgram({}, {}, {QUrl("http://example.invalid/a.qzDat")});
    ASSERT_TRUE(clipboard.Open());
    EXPECT_FALSE(clipboard.HasFormat(Clipboard::kFileListFormat));
    EXPECT_EQ(clipboard.GetData(Clipboard::kFileListFormat), std::nullopt);
    clipboard.Close();
}
