#pragma once
// The one print job of the process. Each report and the estimate print take
// a guard before their first request and keep it until the preview has
// closed. Taking it never waits: while another job holds the engine the
// guard is refused at once with a warning captioned with the job's title, so
// that a list print on the GUI thread can never wait for a document thread
// that waits for the GUI thread.
#include <string_view>

class PrinterManager;

namespace sorvi::printing {

class PrintJobGuard {
public:
    PrintJobGuard(PrinterManager& engine, std::string_view title);
    ~PrintJobGuard();
    PrintJobGuard(const PrintJobGuard&) = delete;
    PrintJobGuard& operator=(const PrintJobGuard&) = delete;

    // True when this guard holds the engine; false when it was refused.
    bool Held() const { return held_; }
    explicit operator bool() const { return held_; }

private:
    PrinterManager& engine_;
    bool held_;
};

} // namespace sorvi::printing
