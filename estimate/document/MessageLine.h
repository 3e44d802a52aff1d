#pragma once
// The message line of a document's character-cell screen, as the estimate
// model uses it for its progress texts. The screen implements it; tests use
// the recording form.
#include <string>
#include <vector>

namespace sorvi::estimate {

class MessageLine {
public:
    virtual ~MessageLine() = default;
    // Shows a Shift-JIS text on the message line.
    virtual void ShowMessage(const char* text) = 0;
    // Empties the message line.
    virtual void ClearMessage() = 0;
};

// Keeps every text shown, and an empty entry for each clear.
class RecordingMessageLine : public MessageLine {
public:
    void ShowMessage(const char* text) override { events.emplace_back(text != nullptr ? text : ""); }
    void ClearMessage() override { events.emplace_back(); }
    std::vector<std::string> events;
};

} // namespace sorvi::estimate
