#pragma once
// The texts of the progress window of a running print job: its caption and
// three lines. The first two lines drop a leading "Sorvi " of the program's
// job titles; the caption and the third line show their text as it is.
// Abort asks first and then tells the job to cancel, which it does at its
// next check.
#include "common/text/SjisLiteral.h"

#include <string>
#include <string_view>

class PrinterManager;

namespace sorvi::printing {

inline constexpr const char* kAbortQuestion = "中止しますか?"_sj;
inline constexpr const char* kAbortCaption = "印刷中止の確認"_sj;

// The text without a leading "Sorvi " (only when it begins with those six
// bytes).
std::string_view WithoutProgramPrefix(std::string_view text);

class ProgressModel {
public:
    // The job whose progress is shown (not owned; null: none).
    void Attach(PrinterManager* job) { job_ = job; }
    PrinterManager* Job() const { return job_; }

    void SetCaption(std::string_view text) { caption_ = text; }
    void SetTitle(std::string_view text) { line1_ = WithoutProgramPrefix(text); }
    void SetText(std::string_view text) { line2_ = WithoutProgramPrefix(text); }
    void SetText3(std::string_view text) { line3_ = text; }

    const std::string& Caption() const { return caption_; }
    const std::string& Line1() const { return line1_; }
    const std::string& Line2() const { return line2_; }
    const std::string& Line3() const { return line3_; }

    // The Abort button: asks "中止しますか?"; Yes tells the job to cancel.
    // True when the window is to close (Yes).
    bool Abort();

private:
    PrinterManager* job_ = nullptr;
    std::string caption_;
    std::string line1_;
    std::string line2_;
    std::string line3_;
};

} // namespace sorvi::printing
