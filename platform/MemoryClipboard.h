#pragma once
// A clipboard held in memory, with a stand-in for another program that holds
// the clipboard open, for tests and headless runs.
#include "platform/Clipboard.h"

#include <map>
#include <mutex>
#include <string>

namespace sorvi::platform {

class MemoryClipboard final : public Clipboard {
public:
    bool Open() override;
    void Close() override;
    FormatId RegisterFormat(std::string_view name) override;
    bool BeginCopy() override;
    bool SetData(FormatId format, std::string_view bytes) override;
    std::optional<std::string> GetData(FormatId format) override;
    bool HasFormat(FormatId format) override;

    // Another program holds the clipboard open for the next `attempts` calls
    // of Open, which fail.
    void HoldOpenByOtherProgram(int attempts);

    // Clears every format, as a copy in another program would.
    void Empty();

    // How often Open was called (failed calls included), and whether the
    // clipboard is open now.
    int OpenCalls() const;
    bool IsOpen() const;

private:
    mutable std::mutex mutex_;
    bool open_ = false;
    int heldAttempts_ = 0;
    int openCalls_ = 0;
    std::map<std::string, FormatId> registered_;
    FormatId nextRegistered_ = 0xC000; // registered formats start here, clear of built-in ones
    std::map<FormatId, std::string> data_;
};

} // namespace sorvi::platform
