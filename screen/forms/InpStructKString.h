#pragma once
// A text field typed with the input method open (Japanese text).
#include "screen/forms/InpStructString.h"

class InpStructKString : public InpStructString {
public:
    using InpStructString::InpStructString;

    int Input(int row) override;
};
