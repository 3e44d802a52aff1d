/*
 * Implements the text field. Bind cuts the edit length at the screen's right edge and, for a
 * per-record field, points text at the bound record's text. Display, HasValue and EditText each
 * bind first, so they work on whichever record is bound at that moment. An edit goes through the
 * screen's line editor, on a private copy when the binding hands out a copy, and that copy is
 * stored back afterwards.
 */
#include "screen/forms/InpStructString.h"

#include "screen/WinManager.h"

#include <algorithm>
#include <vector>

// displayWidth defaults to length_ before the capacity cut, so the mouse-hit width stays as given;
// for example, length 20 over a char[9] member edits 8 bytes but still covers 20 columns.
InpStructString::InpStructString(int column_, int rowOffset_, int length_, const int* exitKeys_, RecordText textField_,
                                 const char* prompt_, int displayWidth_)
    : InpStruct(column_, rowOffset_, exitKeys_, 0), textField(std::move(textField_)), length(length_), prompt(prompt_),
      displayWidth(displayWidth_ == -1 ? length_ : displayWidth_)
{
    // The line editor writes up to length bytes and a zero into the text.
    if (textField.Capacity() > 0)
        length = std::min(length, textField.Capacity() - 1);
}

void InpStructString::Bind()
{
    // The cut is lasting: column 75 with length 10 on an 80-column screen leaves length 5 for
    // every later bind.
    if (screen != nullptr && column + length > screen->TextXLength)
        length = screen->TextXLength - column;
    // Standalone fields keep whatever text their owner pointed them at.
    if (id == 0)
        text = textField.In(record);
}

void InpStructString::DrawFrame()
{
    DrawSunkenBox(length);
}

void InpStructString::Clear(int row)
{
    // Blanks only up to the right edge, without shortening length the way Bind does.
    const int cells = column + length >= screen->TextXLength ? screen->TextXLength - column : length;
    screen->BlankField(column, row + rowOffset, cells);
}

int InpStructString::EditText(int row, int ime)
{
    Bind();
    // The wide-edit flag is set for this edit only and is cleared again before returning.
    const bool wide = length != displayWidth;
    if (wide)
        screen->WideEdit = 1;
    int key = 0;
    if (text != nullptr && textField.Copies()) {
        // The edit works on a copy of its own, written back when it ends.
        void* const edited = record;
        // The copy spans the binding's whole capacity, which matches the size of the buffer that
        // In hands out.
        std::vector<char> copy(text, text + textField.Capacity());
        key = screen->InputText(column, row + rowOffset, length, exitKeys, copy.data(), prompt, ime, nullptr);
        textField.Store(edited, copy.data());
    } else {
        key = screen->InputText(column, row + rowOffset, length, exitKeys, text, prompt, ime, nullptr);
    }
    screen->WideEdit = 0;
    return key;
}

int InpStructString::Input(int row)
{
    return EditText(row, 0);
}

void InpStructString::Display(int row)
{
    Bind();
    screen->PutField(column, row + rowOffset, -length, text);
}

int InpStructString::HasValue()
{
    Bind();
    // A null text (no record, or an empty binding) counts as having no value.
    return text != nullptr && text[0] != '\0' ? 1 : 0;
}
