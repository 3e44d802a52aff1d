#pragma once
// The two check boxes of the PDF notice (「メーラーを起動する」 and
// 「AcrobatReaderを起動する」): the state the user left them in, which the
// estimate print reads after the notice was closed with OK, and their
// setting "PDFWriteEndFormParams" (8 bytes: int32 mailer, int32 reader,
// each 0 or 1). Safe from any thread.
#include <string_view>

namespace sorvi::estimprint {

inline constexpr std::string_view kPdfWriteEndSetting = "PDFWriteEndFormParams";

struct PdfWriteEndParams {
    bool mailer = true; // mail the file after OK
    bool reader = true; // open the file after OK
    friend bool operator==(const PdfWriteEndParams&, const PdfWriteEndParams&) = default;
};

// The setting; both boxes checked when it is missing or of another size.
PdfWriteEndParams LoadPdfWriteEndParams();
// Writes the setting; true when the store was written.
bool StorePdfWriteEndParams(const PdfWriteEndParams& params);

// The boxes as the notice last left them (both checked until it sets them).
void SetPdfWriteEndParams(const PdfWriteEndParams& params);
PdfWriteEndParams CurrentPdfWriteEndParams();

} // namespace sorvi::estimprint
