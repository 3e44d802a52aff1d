/*
 * Collects the writer's bytes as an ordered list of pieces and hands them to the file in one
 * vectored write per Flush. Buffer pieces record offsets rather than pointers, so appends that
 * move the buffer leave them valid. In-place pieces point at the caller's memory, which must
 * outlive the next Flush.
 */
#include "printing/pdf/PdfOutput.h"

#include "common/io/AtomicFile.h"

namespace sorvi::pdf {

void PdfOutput::Write(std::string_view bytes)
{
    buffer_.append(bytes);
    if (file_ != nullptr && Waiting() >= kChunk)
        Flush();
}

void PdfOutput::CloseBufferRun()
{
    if (buffer_.size() > buffered_) {
        pieces_.push_back({nullptr, buffered_, buffer_.size() - buffered_});
        buffered_ = buffer_.size();
    }
}

void PdfOutput::WriteInPlace(std::string_view bytes)
{
    if (file_ == nullptr) {
        buffer_.append(bytes);
        return;
    }
    CloseBufferRun();
    pieces_.push_back({bytes.data(), 0, bytes.size()});
    waitingInPlace_ += bytes.size();
    if (Waiting() >= kChunk || pieces_.size() >= kMostPieces)
        Flush();
}

bool PdfOutput::Flush()
{
    if (file_ == nullptr)
        return !failed_;
    CloseBufferRun();
    if (!pieces_.empty()) {
        std::vector<std::string_view> views;
        views.reserve(pieces_.size());
        for (const Piece& piece : pieces_)
            views.emplace_back(piece.data != nullptr ? piece.data : buffer_.data() + piece.offset, piece.size);
        if (!failed_ && !file_->Write(views))
            failed_ = true;
        // Counted even after a failed write, so Position keeps advancing by everything written.
        passedOn_ += Waiting();
        pieces_.clear();
        buffer_.clear();
        buffered_ = 0;
        waitingInPlace_ = 0;
    }
    return !failed_;
}

} // namespace sorvi::pdf
