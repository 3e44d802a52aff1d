#include "printing/pdf/PdfOutput.h"

#include "common/io/AtomicFile.h"

namespace sorvi::pdf {

void PdfOutput::Write(std::string_view bytes)
{
    buffer_.append(bytes);
    if (file_ != nullptr && buffer_.size() >= kChunk)
        Flush();
}

bool PdfOutput::Flush()
{
    if (file_ == nullptr)
        return !failed_;
    if (!buffer_.empty()) {
        if (!failed_ && !file_->Write(buffer_))
            failed_ = true;
        passedOn_ += buffer_.size();
        buffer_.clear();
    }
    return !failed_;
}

} // namespace sorvi::pdf
