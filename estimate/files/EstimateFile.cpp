// The estimate file (".qzDat", and ".qzItm" for item masters): the line
// "QzDat300", the project header line, one row line per row in tree order
// (levels absolute, each row followed by its descendants) and one item-name
// line per item-name record. Lines end with CR LF; readers accept LF too.
// The same row and item-name lines, without the first two lines, are the
// rows copied to the clipboard.
#include "common/clipboard/ClipboardStream.h"
#include "estimate/files/FileFields.h"
#include "estimate/document/KojiEstim.h"
#include "common/io/AtomicFile.h"
#include "common/io/InputFile.h"
#include "common/io/MemoryStream.h"
#include "common/messages/MessageBox.h"
#include "common/system/LastError.h"
#include "common/text/Sjis.h"
#include "common/text/SjisLiteral.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_set>

namespace {

constexpr const char* kLoadingText = "データ読込中..."_sj;
constexpr const char* kSavingText = "データ保存中..."_sj;
constexpr const char* kSaveCaption = "Sorvi 見積書の保存"_sj;
constexpr const char* kLoadCaption = "Sorvi 見積書の読み込み"_sj;
constexpr const char* kNotReadWhole = "見積書ファイルを最後まで読み込めませんでした.\n"_sj;
constexpr const char* kItemMasterLoadCaption = "Sorvi 項目マスターの読み込み"_sj;
constexpr const char* kItemMasterFile = "項目マスターファイル "_sj;
constexpr const char* kItemMasterNotReadWhole = " を最後まで読み込めませんでした.\n"_sj;
constexpr const char* kRowsOf = " 行中 "_sj;
constexpr const char* kRowsRead = " 行を読み込みました."_sj;
constexpr const char* kLineEnd = "\r\n";

// Room made before the rows read at the base level: later siblings move up
// by at least this much, and always by more than the number of rows read.
constexpr int kPasteRoom = 10000;
// Item-name records taken by one read; a file holds one per named item
// level, far fewer than this.
constexpr int kMaxItemNameRecords = KojiEstim::kMaxRows;

// Lines of a text in memory, up to its first NUL.
class TextLines {
public:
    explicit TextLines(std::string_view text) : text_(text.substr(0, text.find('\0'))) {}

    // The next line without its line end (cut at its first CR). False at the
    // end of the text. A line longer than KojiEstim::kMaxFileLine comes
    // back empty with overLong set.
    bool Next(std::string_view& line, bool& overLong)
    {
        if (pos_ >= text_.size())
            return false;
        const std::size_t lf = text_.find('\n', pos_);
        const std::size_t end = lf == std::string_view::npos ? text_.size() : lf;
        line = text_.substr(pos_, end - pos_);
        pos_ = lf == std::string_view::npos ? text_.size() : lf + 1;
        overLong = line.size() > KojiEstim::kMaxFileLine;
        if (overLong)
            line = {};
        line = sorvi::estimate::CutAtLineEnd(line);
        return true;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// Lines of the rest of an open file, read in blocks; a NUL ends the text.
// Only one line is held at a time, so memory stays bounded by the longest
// line taken (KojiEstim::kMaxFileLine); longer lines are passed over.
class FileLines {
public:
    explicit FileLines(std::FILE* file) : file_(file) {}

    bool Next(std::string_view& line, bool& overLong)
    {
        line_.clear();
        overLong = false;
        // A whole line within the block is taken where it lies.
        if (pos_ < size_) {
            const char* start = block_.get() + pos_;
            const std::size_t available = std::min(size_ - pos_, KojiEstim::kMaxFileLine + 1);
            if (const void* lf = std::memchr(start, '\n', available)) {
                const auto take = static_cast<std::size_t>(static_cast<const char*>(lf) - start);
                pos_ += take + 1;
                line = sorvi::estimate::CutAtLineEnd(std::string_view(start, take));
                return true;
            }
        }
        bool any = false;
        for (;;) {
            if (pos_ == size_ && !Refill())
                break;
            any = true;
            const char* start = block_.get() + pos_;
            const std::size_t available = size_ - pos_;
            const void* lf = std::memchr(start, '\n', available);
            const std::size_t take =
                lf != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lf) - start) : available;
            if (!overLong) {
                if (line_.size() + take > KojiEstim::kMaxFileLine) {
                    overLong = true;
                    line_.clear();
                } else {
                    line_.append(start, take);
                }
            }
            pos_ += take;
            if (lf != nullptr) {
                ++pos_;
                break;
            }
        }
        if (!any)
            return false;
        line = sorvi::estimate::CutAtLineEnd(line_);
        return true;
    }

private:
    bool Refill()
    {
        if (ended_)
            return false;
        const std::size_t n = std::fread(block_.get(), 1, kBlock, file_);
        size_ = n;
        pos_ = 0;
        if (n == 0) {
            ended_ = true;
            return false;
        }
        if (const void* nul = std::memchr(block_.get(), '\0', n)) {
            size_ = static_cast<std::size_t>(static_cast<const char*>(nul) - block_.get());
            ended_ = true;
        }
        return size_ > 0;
    }

    static constexpr std::size_t kBlock = 1 << 16;
    std::FILE* file_;
    std::unique_ptr<char[]> block_ = std::make_unique_for_overwrite<char[]>(kBlock);
    std::size_t size_ = 0; // bytes of the block read
    std::size_t pos_ = 0;
    bool ended_ = false;
    std::string line_;
};

int ClampSequence(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

std::string CodeOf(const char* code, std::size_t width)
{
    return std::string(code, strnlen(code, width));
}

// What a read of row lines passed over, for a load to tell whether it took
// the whole file.
struct RowLineCounts {
    int skipped = 0;         // damaged row lines passed over one by one
    int notRead = 0;         // row lines after the point where the rows ended early
    bool endedEarly = false; // the rows ended before the rows of the file did
    bool poolFull = false;   // a row was left unread for want of a free row
};

// Why the row lines ended.
enum class RowsEnd { Text, Blank, NotRow, Full };

template <class Lines>
int ReadRowLines(KojiEstim& doc, Lines& lines, int baseLevel, int parentId, int insertBefore, int changedValue,
                 std::vector<int>* newRows, RowLineCounts* counts = nullptr)
{
    // The siblings that the read rows go before; they are moved up once the
    // number of rows read is known.
    std::vector<int> later;
    for (int id = 0; id < doc.RowCount(); ++id) {
        const KojiEstim_Tag* row = doc.Row(id);
        if (row->inUse && row->parentId == parentId && row->sequence >= insertBefore)
            later.push_back(id);
    }

    int level = baseLevel;
    int parent = parentId;
    long long sequence = insertBefore;
    bool shiftFixed = false;
    int shift = 0;
    int pending = -1;
    int last = -1;
    struct Saved {
        int parent;
        long long sequence;
    };
    std::vector<Saved> stack;
    int count = 0;
    int skipped = 0;
    RowsEnd end = RowsEnd::Text;

    std::string_view line;
    bool overLong = false;
    bool have = lines.Next(line, overLong);
    for (; have; have = lines.Next(line, overLong)) {
        if (overLong) {
            ++skipped; // a damaged line: passed over like a row with a bad level
            continue;
        }
        if (line.empty()) {
            end = RowsEnd::Blank;
            break;
        }
        if (pending < 0) {
            pending = doc.NewRowId();
            if (pending < 0) {
                end = RowsEnd::Full;
                break;
            }
        }
        KojiEstim_Tag* row = doc.Row(pending);
        if (row->ParseLine(line) == 0) {
            row->Clear();
            end = RowsEnd::NotRow;
            break;
        }
        row->changed = changedValue;
        if (row->level < 0 || row->level > KojiEstim::kMaxLevel + 1 || row->kind < RowItem || row->kind > RowTax) {
            row->Clear();
            ++skipped;
            continue;
        }
        if (!shiftFixed) {
            shift = baseLevel - row->level;
            shiftFixed = true;
        }
        row->level += shift;
        // A row that would land above the base level has no parent among
        // the read rows: skipped like any other damaged row.
        if (row->level < baseLevel || row->level > KojiEstim::kMaxLevel || row->level > level + 1) {
            row->Clear();
            ++skipped;
            continue;
        }
        if (row->level == level + 1) {
            stack.push_back(Saved{parent, sequence});
            parent = last;
        } else {
            for (int k = row->level; k < level && !stack.empty(); ++k) {
                parent = stack.back().parent;
                sequence = stack.back().sequence;
                stack.pop_back();
            }
        }
        level = row->level;
        row->parentId = parent;
        ++sequence;
        row->sequence = ClampSequence(sequence);
        last = pending;
        if (newRows != nullptr)
            newRows->push_back(pending);
        pending = -1;
        ++count;
    }

    const long long room = std::max<long long>(kPasteRoom, static_cast<long long>(count) + 1);
    for (const int id : later) {
        KojiEstim_Tag* row = doc.Row(id);
        row->sequence = ClampSequence(row->sequence + room);
    }
    doc.NoteRowEdit();

    // Item-name lines follow the rows; the first other line ends them.
    std::unordered_set<std::string> codes;
    for (int i = 0; i < doc.itemParents.Count(); ++i) {
        const ItemParent_Tag* record = doc.itemParents.Item(i);
        if (record->code[0] != '\0')
            codes.insert(CodeOf(record->code, sizeof record->code));
    }
    int taken = 0;
    bool namesRead = false;
    for (; have && !overLong && !line.empty() && taken < kMaxItemNameRecords; have = lines.Next(line, overLong)) {
        ItemParent_Tag record;
        if (record.ParseLine(line) == 0)
            break;
        namesRead = true;
        if (record.code[0] == '\0' || !codes.insert(CodeOf(record.code, sizeof record.code)).second)
            continue; // a record with that code is kept already
        doc.itemParents.Add(record);
        ++taken;
    }

    if (counts != nullptr) {
        counts->skipped = skipped;
        // Rows that ended at a line that is neither a row nor an item name
        // (or for want of room) while the file goes on: the row lines that
        // follow are counted, as rows of the file that were not read.
        if (have && !namesRead && end != RowsEnd::Text) {
            KojiEstim_Tag scratch;
            int following = end == RowsEnd::Full && !overLong && scratch.ParseLine(line) != 0 ? 1 : 0;
            bool more = false;
            while (lines.Next(line, overLong)) {
                more = more || overLong || !line.empty();
                if (!overLong && scratch.ParseLine(line) != 0)
                    ++following;
            }
            counts->notRead = following;
            counts->endedEarly = end == RowsEnd::Full ? following > 0 : more;
            counts->poolFull = end == RowsEnd::Full && following > 0;
        }
    }
    return count;
}

// Writes through an atomic file in large pieces.
class BufferedWriter {
public:
    // The buffer is taken once at its full size: a piece to flush and room
    // for one more row line, written straight into it.
    explicit BufferedWriter(sorvi::io::AtomicFile& file)
        : file_(file), size_(kFlushAt + KojiEstim_Tag::MaxLineBytes() + kLineEndBytes),
          buffer_(std::make_unique_for_overwrite<char[]>(size_))
    {
    }

    void Line(std::string_view text)
    {
        if (text.size() + kLineEndBytes > size_ - used_)
            Flush();
        if (text.size() + kLineEndBytes > size_) {
            if (!file_.Failed())
                file_.Write(text);
        } else {
            std::memcpy(buffer_.get() + used_, text.data(), text.size());
            used_ += text.size();
        }
        EndLine();
    }
    // A row line, formatted straight into the buffer (room for one is
    // always left by the flush at the end of the line before).
    void Line(const KojiEstim_Tag& row)
    {
        used_ = static_cast<std::size_t>(row.WriteLine(buffer_.get() + used_) - buffer_.get());
        EndLine();
    }
    bool Flush()
    {
        if (used_ > 0 && !file_.Failed())
            file_.Write(buffer_.get(), used_);
        used_ = 0;
        return !file_.Failed();
    }

private:
    void EndLine()
    {
        std::memcpy(buffer_.get() + used_, kLineEnd, kLineEndBytes);
        used_ += kLineEndBytes;
        if (used_ >= kFlushAt)
            Flush();
    }

    static constexpr std::size_t kFlushAt = 1 << 18;
    static constexpr std::size_t kLineEndBytes = 2;
    sorvi::io::AtomicFile& file_;
    const std::size_t size_;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0; // bytes of the buffer not yet written
};

} // namespace

int KojiEstim::ReadRows(std::FILE* file, int baseLevel, int parentId, int insertBefore, int changedValue,
                        std::vector<int>* newRows, bool* poolFull)
{
    if (newRows != nullptr)
        newRows->clear();
    if (poolFull != nullptr)
        *poolFull = false;
    RowLineCounts counts;
    int read = 0;
    if (file == nullptr) {
        sorvi::io::MemoryStream stream;
        if (!ClipboardGetStream(stream, sorvi::clip::kEstimDataFormat))
            return 0;
        TextLines lines(stream.View());
        read = ReadRowLines(*this, lines, baseLevel, parentId, insertBefore, changedValue, newRows, &counts);
    } else {
        FileLines lines(file);
        read = ReadRowLines(*this, lines, baseLevel, parentId, insertBefore, changedValue, newRows, &counts);
    }
    if (poolFull != nullptr)
        *poolFull = counts.poolFull;
    return read;
}

int KojiEstim::ReadRowsFromText(std::string_view text, int baseLevel, int parentId, int insertBefore, int changedValue,
                                std::vector<int>* newRows)
{
    if (newRows != nullptr)
        newRows->clear();
    TextLines lines(text);
    return ReadRowLines(*this, lines, baseLevel, parentId, insertBefore, changedValue, newRows);
}

int KojiEstim::Load(const std::filesystem::path& path, LoadedFile kind, LoadWarning* heldWarning)
{
    if (screen != nullptr)
        screen->ShowMessage(kLoadingText);
    auto finish = [this](int result) {
        if (screen != nullptr)
            screen->ClearMessage();
        return result;
    };

    sorvi::io::InputFile file = sorvi::io::OpenInputFile(path);
    if (file == nullptr) {
        const bool missing = errno == ENOENT;
        Clear();
        if (!missing)
            return finish(0); // there is a file, but it cannot be read
        fileName.clear();
        return finish(1);
    }
    return finish(LoadOpenFile(file.get(), path, kind, heldWarning));
}

int KojiEstim::Load(std::FILE* file, const std::filesystem::path& path, LoadedFile kind, LoadWarning* heldWarning)
{
    if (screen != nullptr)
        screen->ShowMessage(kLoadingText);
    const int result = LoadOpenFile(file, path, kind, heldWarning);
    if (screen != nullptr)
        screen->ClearMessage();
    return result;
}

int KojiEstim::LoadOpenFile(std::FILE* file, const std::filesystem::path& path, LoadedFile kind,
                            LoadWarning* heldWarning)
{
    if (heldWarning != nullptr)
        *heldWarning = {};
    changed = 0;
    ClearRows();
    IndexIterator::Clear();
    if (rows.Count == 0)
        GrowPool(kSpareRows);
    BuildFullOrder();

    RowsRead read;
    switch (header.Read(path, file)) {
    case KojiInformation::kCurrentFile: {
        const int stored = header.rowCount;
        KeepSpareIdsAhead(stored);
        FileLines lines(file);
        RowLineCounts counts;
        read.read = ReadRowLines(*this, lines, 0, -1, 0, 0, nullptr, &counts);
        // A read error is no end of the file: the error flag tells them apart.
        const bool failed = std::ferror(file) != 0;
        read.held = std::max(stored, read.read + counts.skipped + counts.notRead);
        read.whole = !failed && counts.skipped == 0 && !counts.endedEarly && read.read >= stored;
        break;
    }
    case KojiInformation::kLegacyFile:
        // The legacy reader reads the file again from its start.
        if (LoadLegacy(path, &read) == 0)
            return 0;
        break;
    default:
        // No estimate file.
        return 0;
    }

    fileName = path.string();
    header.SetHasTaxRow(HasTaxRow());
    RepairLinks();
    BuildFullOrder();
    RecalculateSubtree(-1, nullptr, nullptr, 1);
    UpdateHeaderTotals();
    changed = 0;

    std::unordered_set<std::string> codes;
    for (int i = 0; i < itemParents.Count(); ++i) {
        const ItemParent_Tag* record = itemParents.Item(i);
        if (record->code[0] != '\0')
            codes.insert(CodeOf(record->code, sizeof record->code));
    }
    for (int id = 0; id < rows.Count; ++id) {
        KojiEstim_Tag* row = Row(id);
        if (row->inUse && row->itemPathCode[0] != '\0' && codes.count(std::string(row->itemPathCode.View())) == 0)
            row->itemPathCode.Clear();
    }

    if (!read.whole) {
        // The document holds only part of the file: it is no copy of the
        // file, and a save under the file's name would replace the whole
        // file with the part. Marked changed and without a name, the next
        // save asks where to write.
        changed = 1;
        fileName.clear();
        const bool itemMaster = kind == LoadedFile::ItemMaster;
        std::string text = kNotReadWhole;
        if (itemMaster)
            text = kItemMasterFile + sorvi::sjis::PathToSjis(path).value_or(path.string()) + kItemMasterNotReadWhole;
        text += std::to_string(read.held) + kRowsOf + std::to_string(read.read) + kRowsRead;
        const char* caption = itemMaster ? kItemMasterLoadCaption : kLoadCaption;
        if (heldWarning != nullptr)
            *heldWarning = {std::move(text), caption};
        else
            MsgWarning(text.c_str(), caption);
    }
    return 1;
}

int KojiEstim::Save(const std::filesystem::path& path)
{
    sorvi::io::AtomicFile file(path);
    if (!file.Open())
        return 0;

    // A vendor filter is lifted for the save and put back afterwards, with
    // the sequences the rows had under it.
    const bool filtered = VendorFilterActive();
    char filterCode[sizeof vendorFilterCode];
    std::memcpy(filterCode, vendorFilterCode, sizeof filterCode);
    std::vector<int> filteredSequences;
    if (filtered) {
        filteredSequences.resize(static_cast<std::size_t>(rows.Count));
        for (int id = 0; id < rows.Count; ++id)
            filteredSequences[static_cast<std::size_t>(id)] = Row(id)->sequence;
        RestoreSequences();
        SetHiddenAll(0);
    }
    auto refilter = [&]() {
        if (!filtered)
            return;
        for (int id = 0; id < rows.Count && static_cast<std::size_t>(id) < filteredSequences.size(); ++id)
            Row(id)->sequence = filteredSequences[static_cast<std::size_t>(id)];
        NoteRowEdit();
        FilterViewByVendor(filterCode);
    };

    BuildFullOrder();
    RecalculateSubtree(-1, nullptr, nullptr, 1);
    UpdateHeaderTotals();

    BufferedWriter out(file);
    out.Line(KojiInformation::kFileMark);
    BuildChildOrder(-1, 1);
    BuildTreeOrder(1, 1);
    if (screen != nullptr)
        screen->ShowMessage(kSavingText);
    header.rowCount = Used;
    out.Line(header.Write());
    for (int pos = 0; pos < Used; ++pos)
        out.Line(*Row(Items[pos]));
    for (int i = 0; i < itemParents.Count(); ++i) {
        const ItemParent_Tag* record = itemParents.Item(i);
        if (record->code[0] != '\0')
            out.Line(record->FormatLine());
    }

    const bool written = out.Flush() && file.Commit();
    if (!written) {
        errno = file.Error();
        MsgErrorBox(GetLastErrorText(), kSaveCaption);
        file.Discard();
        refilter();
        if (screen != nullptr)
            screen->ClearMessage();
        return 0;
    }
    fileName = path.string();
    changed = 0;
    refilter();
    if (screen != nullptr)
        screen->ClearMessage();
    return 1;
}
