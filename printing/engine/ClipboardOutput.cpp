#include "printing/engine/PrintOutputs.h"

#include "printing/engine/PrinterManager.h"

#include <string>

namespace sorvi::printing {

int ClipboardOutput::Mode() const
{
    return kClipboardMode;
}

const char* ClipboardOutput::ProgressLabel() const
{
    return "ﾃｷｽﾄ出力中..."_sj;
}

bool ClipboardOutput::Open()
{
    collector_.clear();
    collectorLines_ = 0;
    linesWritten_ = 0;
    ClearLine();
    return true;
}

void ClipboardOutput::ClearLine()
{
    line_.clear();
    fieldCount_ = 0;
}

void ClipboardOutput::AddField(std::string_view text)
{
    text.remove_prefix(static_cast<std::size_t>(LeadingBlanks(text)));
    line_ += text;
    if (!text.empty()) {
        ++fieldCount_;
        // A trailing blank byte is never the second byte of a character
        // (those are 0x40 and above), so cutting blank bytes from the end
        // never splits one; a double-byte blank is no blank byte.
        const std::size_t keep = line_.find_last_not_of(' ');
        line_.resize(keep == std::string::npos ? 0 : keep + 1);
    }
    line_ += '\t';
}

void ClipboardOutput::FlushLine()
{
    if (line_.empty() || fieldCount_ == 0)
        return;
    std::string_view line(line_);
    if (line.ends_with('\t'))
        line.remove_suffix(1);
    collector_ += line;
    collector_ += "\r\n";
    ++collectorLines_;
    ++linesWritten_;
}

// A grid line or page ends: its fields become a line of the text. The field
// count stays, as a line of empty fields after a line with text is still
// written.
void ClipboardOutput::EndLine()
{
    FlushLine();
    line_.clear();
}

bool ClipboardOutput::Finish(bool)
{
    // A clipboard that refused the text (held by another program) holds
    // none of it: that is reported instead of the lines written.
    const bool taken = job_.ui_->SetClipboardText(collector_);
    if (taken) {
        const std::string text = "ｸﾘｯﾌﾟﾎﾞｰﾄﾞに "_sj + std::to_string(linesWritten_) + "行 "_sj +
                                 std::to_string(collectorLines_) + "ﾃﾞｰﾀ書き込みました"_sj;
        job_.ShowBox(BoxKind::Information, text, job_.title_);
    } else {
        job_.ShowBox(BoxKind::Error, "クリップボードに書き込めませんでした."_sj, job_.title_);
    }
    collector_.clear();
    collectorLines_ = 0;
    return taken;
}

void ClipboardOutput::Abort()
{
    collector_.clear();
    collectorLines_ = 0;
}

} // namespace sorvi::printing
