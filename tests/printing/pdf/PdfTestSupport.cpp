/*
 * Helpers that search a PDF held as a string. ObjectBody cuts out one object's body, and MaskDates
 * zeroes the date digits so that two outputs can be compared byte for byte.
 */
#include "tests/printing/pdf/PdfTestSupport.h"

#include <cctype>

namespace pdftest {

std::string ObjectBody(const std::string& pdf, int n)
{
    // The leading newline keeps a search for object 1 from matching inside "11 0 obj".
    const std::string head = "\n" + std::to_string(n) + " 0 obj\n";
    const auto start = pdf.find(head);
    if (start == std::string::npos)
        return "<missing object " + std::to_string(n) + ">";
    const auto bodyStart = start + head.size();
    const auto end = pdf.find("endobj\n", bodyStart);
    return pdf.substr(bodyStart, end - bodyStart);
}

std::string MaskDates(std::string pdf)
{
    std::size_t pos = 0;
    while ((pos = pdf.find("(D:", pos)) != std::string::npos) {
        pos += 3;
        for (std::size_t i = 0; i < 14 && pos + i < pdf.size(); ++i) {
            if (std::isdigit(static_cast<unsigned char>(pdf[pos + i])))
                pdf[pos + i] = '0';
        }
    }
    return pdf;
}

} // namespace pdftest
