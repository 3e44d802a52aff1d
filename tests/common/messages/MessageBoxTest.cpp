/*
 * Tests the message box helpers against recording services that capture each box and each beep
 * instead of showing or sounding them. A parameterised suite calls each helper once. It checks the
 * icon, the single OK button, the text, the caption and the sound of the resulting box. Further
 * tests cover yes/no confirmation with queued answers, a null text, the alarm beep that shows no
 * box, and a program title that replaces the default caption.
 */
#include "common/messages/MessageBox.h"

#include "platform/Services.h"
#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <optional>
#include <string>

using namespace sorvi::platform;

namespace {

// One table row: the helper to call, and the icon, caption and optional sound its box must
// produce.
struct BoxCase {
    const char* name;
    std::function<int()> call;
    MessageIcon icon;
    std::string caption;
    std::optional<RecordedBeep> beep; // none: silent
};

// Found by gtest through argument lookup, so failure messages name the case instead of dumping the
// bytes of the struct.
void PrintTo(const BoxCase& c, std::ostream* os)
{
    *os << c.name;
}

// Each parameterised test gets its own recorder, so boxes and beeps from one case never reach the
// next.
class MessageBoxFamilies : public testing::TestWithParam<BoxCase> {
protected:
    ScopedRecordingServices services_;
};

// Each instantiated test is named after its row, so every name must be unique and usable as a
// gtest name.
std::string CaseName(const testing::TestParamInfo<BoxCase>& info)
{
    return info.param.name;
}

} // namespace

TEST_P(MessageBoxFamilies, ShowIconCaptionAndSound)
{
    const BoxCase& c = GetParam();
    EXPECT_EQ(c.call(), static_cast<int>(MessageAnswer::Ok));

    const auto shown = services_.boxes->Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].icon, c.icon);
    EXPECT_EQ(shown[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(shown[0].text, "保存できません."_sj);
    EXPECT_EQ(shown[0].caption, c.caption);
    // A silent case expects an empty list, so an unexpected beep also fails.
    std::vector<RecordedBeep> expected;
    if (c.beep)
        expected.push_back(*c.beep);
    EXPECT_EQ(services_.beeper->Beeps(), expected);
}

namespace {

const char* const kText = "保存できません."_sj;
const char* const kCaption = "Sorvi 見積書の保存"_sj;
// Both tones are 400 Hz; the warning lasts 100 ms and the error 200 ms.
const RecordedBeep kWarningTone = RecordingBeeper::ToneOf(400, 100);
const RecordedBeep kErrorTone = RecordingBeeper::ToneOf(400, 200);

} // namespace

// Rows compare captions by content. A null caption expects the default title, Sorvimax, and an
// empty caption expects either an empty caption or the title, depending on the family.
INSTANTIATE_TEST_SUITE_P(
    Boxes, MessageBoxFamilies,
    testing::Values(
        // C-text boxes: a 400 Hz tone; a null caption is the default caption,
        // an empty one stays empty.
        BoxCase{"MsgInfoNullCaption", [] { return MsgInfo(kText); }, MessageIcon::Information, "Sorvimax",
                std::nullopt},
        BoxCase{"MsgInfoCaption", [] { return MsgInfo(kText, kCaption); }, MessageIcon::Information, kCaption,
                std::nullopt},
        BoxCase{"MsgWarningNullCaption", [] { return MsgWarning(kText, nullptr); }, MessageIcon::Warning, "Sorvimax",
                kWarningTone},
        BoxCase{"MsgWarningEmptyCaption", [] { return MsgWarning(kText, ""); }, MessageIcon::Warning, "", kWarningTone},
        BoxCase{"MsgWarningBox", [] { return MsgWarningBox(kText, kCaption); }, MessageIcon::Warning, kCaption,
                kWarningTone},
        BoxCase{"MsgError", [] { return MsgError(kText); }, MessageIcon::Error, "Sorvimax", kErrorTone},
        BoxCase{"MsgErrorBox", [] { return MsgErrorBox(kText, kCaption); }, MessageIcon::Error, kCaption, kErrorTone},
        // String boxes: the desktop's sound; an empty caption is the title.
        BoxCase{"InfoMessageEmptyCaption", [] { return InfoMessage(kText, ""); }, MessageIcon::Information, "Sorvimax",
                RecordingBeeper::SoundOf(SystemSound::Information)},
        BoxCase{"InfoMessageCaption", [] { return InfoMessage(kText, kCaption); }, MessageIcon::Information, kCaption,
                RecordingBeeper::SoundOf(SystemSound::Information)},
        BoxCase{"WarningMessage", [] { return WarningMessage(kText); }, MessageIcon::Warning, "Sorvimax",
                RecordingBeeper::SoundOf(SystemSound::Warning)},
        BoxCase{"ErrorMessage", [] { return ErrorMessage(kText); }, MessageIcon::Error, "Sorvimax",
                RecordingBeeper::SoundOf(SystemSound::Standard)}),
    CaseName);

TEST(MessageBox, ConfirmMessageIsTrueOnlyForYes)
{
    ScopedRecordingServices services;
    services.boxes->QueueAnswer(MessageAnswer::Yes);
    services.boxes->QueueAnswer(MessageAnswer::No);
    EXPECT_TRUE(ConfirmMessage("上書きしますか?"_sj));
    EXPECT_FALSE(ConfirmMessage("上書きしますか?"_sj, "Sorvi 見積書の保存"_sj));
    // No answer is queued for the third box, and it still counts as not yes.
    EXPECT_FALSE(ConfirmMessage("unanswered"));

    const auto shown = services.boxes->Shown();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].icon, MessageIcon::Question);
    EXPECT_EQ(shown[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(shown[0].caption, "Sorvimax");
    EXPECT_EQ(shown[1].caption, "Sorvi 見積書の保存"_sj);
    // Only the first box's sound is checked.
    EXPECT_EQ(services.beeper->Beeps().front(), RecordingBeeper::SoundOf(SystemSound::Question));
}

TEST(MessageBox, NullTextShowsAnEmptyBox)
{
    ScopedRecordingServices services;
    // Both text and caption are null, yet one box is still shown with empty text.
    MsgError(nullptr, nullptr);
    ASSERT_EQ(services.boxes->Count(), 1u);
    EXPECT_EQ(services.boxes->Shown()[0].text, "");
}

TEST(MessageBox, AlarmBeepIsA400HzToneOf300Ms)
{
    ScopedRecordingServices services;
    AlarmBeep();
    EXPECT_EQ(services.beeper->Beeps(), std::vector<RecordedBeep>{RecordingBeeper::ToneOf(400, 300)});
    // The alarm is only a sound, so no box is recorded.
    EXPECT_EQ(services.boxes->Count(), 0u);
}

// A program that sets its own title at start (the layout designer) shows it
// in every box given no caption; a caption given is kept.
TEST(MessageBoxTitle, ProgramTitleReplacesTheDefault)
{
    ScopedRecordingServices services;
    // The title is global state and is read by every later box that has no caption.
    sorvi::messages::SetApplicationTitle("QzLayout");
    MsgWarning(kText);
    WarningMessage(kText);
    InfoMessage(kText, kCaption);
    // Restores the default title before the last box and before other tests run, which the fourth
    // caption confirms.
    sorvi::messages::SetApplicationTitle(sorvi::messages::kApplicationTitle);
    MsgInfo(kText);

    const auto shown = services.boxes->Shown();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].caption, "QzLayout");
    EXPECT_EQ(shown[1].caption, "QzLayout");
    EXPECT_EQ(shown[2].caption, kCaption);
    EXPECT_EQ(shown[3].caption, "Sorvimax");
}
