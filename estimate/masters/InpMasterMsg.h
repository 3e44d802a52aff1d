#pragma once
// The prompt of a master code field: the prompt text followed by the hint
// that the list is offered on the End key, "(一覧:End)". The vendor and the
// work-type master each keep one; the code-entry step shows its text on the
// message line while a code is typed.
#include <string>

class InpMasterMsg {
public:
    explicit InpMasterMsg(const char* prompt);

    // The built text, owned by this object and valid while it lives.
    const char* Text() const { return text_.c_str(); }

private:
    std::string text_;
};
