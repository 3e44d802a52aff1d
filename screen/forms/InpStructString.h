#pragma once
// A text field: a Shift-JIS text inside the record, edited in length bytes
// and shown left-aligned in length columns.
#include "screen/forms/InpStruct.h"
#include "screen/forms/RecordBinding.h"

class InpStructString : public InpStruct {
public:
    // length: bytes the user may type, cut to what the bound text can hold;
    // prompt: the message-line text while editing; displayWidth: columns the
    // field occupies for mouse hits (-1: length). A longer length than
    // displayWidth edits over the neighbouring cells.
    InpStructString(int column, int rowOffset, int length, const int* exitKeys, RecordText textField,
                    const char* prompt, int displayWidth = -1);

    // Cuts length at the screen's right edge (for good), then points text at
    // the bound record's text (a per-record field only).
    void Bind() override;
    void DrawFrame() override;
    void Clear(int row) override;
    int GetWidth() override { return displayWidth; }
    int Input(int row) override;
    void Display(int row) override;
    int HasValue() override;

    char* text = nullptr; // the bound text, at least length + 1 bytes
    RecordText textField;
    int length;
    const char* prompt;
    int displayWidth;

protected:
    // The text edit, with the input method open when ime is set.
    int EditText(int row, int ime);
};
