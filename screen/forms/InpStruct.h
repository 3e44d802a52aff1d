#pragma once
// An input field of the character-cell screen: one typed, editable group of
// cells at a fixed column of a record's screen rows, bound to a value inside
// that record. The input form that receives a field sets its screen and binds
// it to the record it shows.
//
// The virtual operations stand in this order: destructor, Bind, GetColumn,
// GetRowOffset, DrawFrame, Clear, CanInput, AcceptsValue, GetWidth, Input,
// Display, HasValue, then CanLeave. Derived cells override any of them.
// Every row argument is the screen row of the record; a field adds its
// rowOffset.

class WinManager;

class InpStruct {
public:
    // exitKeys: ScreenKeyCode values ending with -1 that end an edit; the
    // list must live as long as the field.
    InpStruct(int column, int rowOffset, const int* exitKeys, int required);
    virtual ~InpStruct() = default;
    InpStruct(const InpStruct&) = delete;
    InpStruct& operator=(const InpStruct&) = delete;

    // Points the field at its value in record (a per-record field only).
    virtual void Bind() {}
    virtual int GetColumn() { return column; }
    virtual int GetRowOffset() { return rowOffset; }
    // A sunken white box around the field's cells on screen row rowOffset.
    virtual void DrawFrame() {}
    virtual void Clear(int row) { (void)row; }
    // Whether the field takes input now; the input form asks before every
    // input.
    virtual int CanInput() { return 1; }
    // Whether the field accepts a value for the bound record.
    virtual int AcceptsValue() { return 1; }
    // Columns the field occupies (for mouse hits).
    virtual int GetWidth() = 0;
    // Edits the value; returns the exit key that ended the edit. The
    // screen's FieldChanged tells whether the value changed.
    virtual int Input(int row) = 0;
    virtual void Display(int row) = 0;
    virtual int HasValue() = 0;
    // Whether the cursor may leave the field; asked by the screens built on
    // the input form, never by the form itself.
    virtual int CanLeave() { return 1; }

    // For a field that cannot be edited now: waits at the field's cell until
    // one of its exit keys comes and returns it.
    int WaitKey(int row);

    WinManager* screen = nullptr; // set by the input form that receives the field
    void* record = nullptr;       // the record the field is bound to
    int column;
    int rowOffset;
    const int* exitKeys;
    // 0: a per-record field, drawn on every record row and bound to the
    // current record. Non-zero: a standalone field whose owner points it at
    // its value; the input form can ask for it by this id.
    int id = 0;
    int required;
    int requiredOnEntry; // the input form refuses to leave it empty when it asks for it by its id

protected:
    // Draws the sunken white box around cells column .. column + cells - 1
    // of screen row rowOffset, without adding it to the line history.
    void DrawSunkenBox(int cells);
};
