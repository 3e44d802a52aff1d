/*
 * Edits the field through the inherited EditText, passing 1 as its second argument.
 */
#include "screen/forms/InpStructKString.h"

int InpStructKString::Input(int row)
{
    return EditText(row, 1);
}
