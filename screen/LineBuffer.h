#pragma once
// The text of one edited field without the screen: the caller's buffer, the
// caret, insert or overwrite, and the edits the line editor makes, none of
// which ever splits a double-byte character.
#include <string_view>

namespace sorvi::screen {

// What a field edits. The values are the mode numbers the editor has always
// taken.
enum class EditMode : int {
    Text = 0,        // left-aligned text
    TextWithIme = 1, // as Text, with the input method opened
    Number = 3,      // whole number, right-aligned; "," types "000"
    Decimal = 4,     // as Number with one "."; "," is not special
    Whole = 5,       // as Number
};

// Number modes keep the caret at the end and show the text right-aligned.
constexpr bool IsNumberMode(EditMode mode)
{
    return mode == EditMode::Number || mode == EditMode::Decimal || mode == EditMode::Whole;
}

// Whether bytes end in the lead byte of a double-byte character whose trail
// byte is missing.
bool EndsInHalfCharacter(std::string_view bytes);

// What became of a typed character.
enum class TypeResult {
    Taken,       // it stands in the text
    Refused,     // the field does not take it, or it has no room for it
    NoCharacter, // a control byte, half a character, or no text to edit
};

class LineBuffer {
public:
    // Edits the C string in text, whose buffer holds at least width + 1
    // bytes or the text's own length + 1 when that is longer; the caret
    // starts at 0. insert: typed characters are inserted and the text does
    // not grow beyond width bytes; else they replace the characters under
    // the caret. extra (may be null): the bytes a filtered field also takes.
    // With no text or a width of 0 the buffer holds nothing and every edit
    // does nothing.
    LineBuffer(char* text, int width, EditMode mode, bool insert, const char* extra);

    std::string_view Text() const { return {text_, static_cast<std::size_t>(length_)}; }
    int Length() const { return length_; }
    int Caret() const { return caret_; }
    // Counts the edits; it changes whenever the text may have changed.
    int Revision() const { return revision_; }

    // Puts the caret at the first character boundary at or after caret,
    // at most at the end.
    void SetCaret(int caret);
    // Moves the caret one character back; false at the start.
    bool Left();
    // Moves the caret one character forward; false at the end.
    bool Right();

    // Number modes drop the last character; text modes delete the one at
    // the caret.
    void Delete();
    // Number modes empty the text; text modes delete the character before
    // the caret. Nothing happens with the caret at 0.
    void BackSpace();
    // Cuts the text at the caret.
    void CutAtCaret();
    // Deletes the text before the caret.
    void DeleteBeforeCaret();
    // Empties the text.
    void Clear();
    // Pads the text with blanks up to column (at most the width) and puts
    // the caret on the first boundary at or after column, at most at the
    // end. False, and nothing changes, for column 0, in a number mode, or
    // when the caret is already at or past both the end and the column.
    bool TabTo(int column);

    // Types the character (one byte, or the two bytes of a double-byte
    // character) at the caret when the mode and the extra set accept it and
    // it fits; a character refused is refused whole. Text modes without an
    // extra set take every byte of 32 and above; number modes and filtered
    // text take digits (a lone leading zero gives way), "-" at the start
    // (over a lone zero), one "." in Decimal, and the bytes of the extra set.
    // A blank at the end of the text behind the caret makes room.
    TypeResult Type(std::string_view character);

    // A text that ends in half a double-byte character ends in a blank
    // instead, so that half a character is never shown.
    void BlankHalfCharacter();

private:
    bool Filtered() const { return IsNumberMode(mode_) || extra_ != nullptr; }
    bool InExtra(unsigned char b) const;
    bool Accepts(std::string_view character);
    void SetLength(int length);

    char* text_ = nullptr;
    int width_ = 0;
    EditMode mode_;
    bool insert_;
    const char* extra_;
    int length_ = 0;
    int caret_ = 0;
    int revision_ = 0;
};

} // namespace sorvi::screen
