/*
 * Routes each information, warning, error and question box through the current platform
 * message-box service, sounding the current beeper first. A missing caption falls back to a title
 * kept under a mutex, so any thread may read or set it. C-text entries play fixed tones and treat
 * a null caption as missing; string entries play desktop sounds and treat an empty caption as
 * missing.
 */
#include "common/messages/MessageBox.h"

#include "platform/Services.h"

#include <mutex>

namespace sorvi::messages {

namespace {

std::mutex g_titleMutex;
std::string g_title = kApplicationTitle;

} // namespace

void SetApplicationTitle(std::string_view title)
{
    const std::lock_guard lock(g_titleMutex);
    g_title = title;
}

std::string ApplicationTitle()
{
    const std::lock_guard lock(g_titleMutex);
    // Returns a copy taken under the lock, so a concurrent SetApplicationTitle cannot change the
    // string while it is read.
    return g_title;
}

} // namespace sorvi::messages

namespace {

using sorvi::platform::MessageAnswer;
using sorvi::platform::MessageBoxRequest;
using sorvi::platform::MessageButtons;
using sorvi::platform::MessageIcon;
using sorvi::platform::SystemSound;

// Tone lengths in milliseconds, all played at kToneHz; the length grows from warning to error to
// alarm.
constexpr int kWarningToneMs = 100;
constexpr int kErrorToneMs = 200;
constexpr int kAlarmToneMs = 300;
constexpr int kToneHz = 400;

// Builds one request and returns the service's answer unchanged.
MessageAnswer Show(MessageIcon icon, MessageButtons buttons, std::string text, std::string caption)
{
    return sorvi::platform::CurrentMessageBoxes()->Show(
        MessageBoxRequest{icon, buttons, std::move(text), std::move(caption)});
}

int ShowCText(MessageIcon icon, const char* text, const char* caption)
{
    // A null text shows as empty; the answer enum is returned as its integer.
    return static_cast<int>(Show(icon, MessageButtons::Ok, text ? text : "",
                                 caption ? std::string(caption) : sorvi::messages::ApplicationTitle()));
}

std::string TitleOr(const std::string& caption)
{
    return caption.empty() ? sorvi::messages::ApplicationTitle() : caption;
}

int ShowString(SystemSound sound, MessageIcon icon, const std::string& text, const std::string& caption)
{
    sorvi::platform::CurrentBeeper()->Sound(sound);
    return static_cast<int>(Show(icon, MessageButtons::Ok, text, TitleOr(caption)));
}

} // namespace

int MsgInfo(const char* text, const char* caption)
{
    return ShowCText(MessageIcon::Information, text, caption);
}

int MsgWarning(const char* text, const char* caption)
{
    sorvi::platform::CurrentBeeper()->Tone(kToneHz, kWarningToneMs);
    return ShowCText(MessageIcon::Warning, text, caption);
}

int MsgError(const char* text, const char* caption)
{
    sorvi::platform::CurrentBeeper()->Tone(kToneHz, kErrorToneMs);
    return ShowCText(MessageIcon::Error, text, caption);
}

int MsgWarningBox(const char* text, const char* caption)
{
    // Same tone, icon and caption rules as MsgWarning.
    return MsgWarning(text, caption);
}

int MsgErrorBox(const char* text, const char* caption)
{
    return MsgError(text, caption);
}

int InfoMessage(const std::string& text, const std::string& caption)
{
    return ShowString(SystemSound::Information, MessageIcon::Information, text, caption);
}

int WarningMessage(const std::string& text, const std::string& caption)
{
    return ShowString(SystemSound::Warning, MessageIcon::Warning, text, caption);
}

int ErrorMessage(const std::string& text, const std::string& caption)
{
    // Errors sound SystemSound::Standard with the error icon.
    return ShowString(SystemSound::Standard, MessageIcon::Error, text, caption);
}

bool ConfirmMessage(const std::string& text, const std::string& caption)
{
    sorvi::platform::CurrentBeeper()->Sound(SystemSound::Question);
    // Any answer other than Yes gives false.
    return Show(MessageIcon::Question, MessageButtons::YesNo, text, TitleOr(caption)) == MessageAnswer::Yes;
}

void AlarmBeep()
{
    sorvi::platform::CurrentBeeper()->Tone(kToneHz, kAlarmToneMs);
}
