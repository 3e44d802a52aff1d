#pragma once
// The choice of the pages the preview sends to the printer: the page on
// display, or a range of pages. Which of the two was chosen last is kept
// in the settings ("SetPrintPageFormSelect", a 4-byte integer: 1 the page
// on display, also when the value is missing; 0 a range).
namespace sorvi::printing {

inline constexpr const char* kSetPrintPageSelectValue = "SetPrintPageFormSelect";

// Pages counted from 1; {0, 0} stands for the page on display.
struct PageRange {
    int first = 0;
    int last = 0;
    bool operator==(const PageRange&) const = default;
};

class SetPrintPageModel {
public:
    // Readies the choice for a preview of pageCount pages: the stored
    // choice, and a range of 1 to pageCount.
    void Prepare(int pageCount);

    // The radio buttons: the page on display (true) or the range (false);
    // the range's fields are enabled only with the range chosen.
    void SelectDisplayedPage(bool displayedPage) { displayedPage_ = displayedPage; }
    bool DisplayedPage() const { return displayedPage_; }
    bool RangeEnabled() const { return !displayedPage_; }

    int PageCount() const { return pageCount_; }
    int First() const { return first_; }
    int Last() const { return last_; }
    // Each field keeps to 1 .. PageCount. A first page after the last is
    // kept as it is.
    void SetFirst(int page);
    void SetLast(int page);

    // OK: stores the choice.
    void Accept() const;
    // {0, 0} for the page on display, else the range.
    PageRange GetRange() const;

private:
    int Clamp(int page) const;

    bool displayedPage_ = true;
    int pageCount_ = 1;
    int first_ = 1;
    int last_ = 1;
};

} // namespace sorvi::printing
