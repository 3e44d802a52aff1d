#pragma once
// Settings every estimate-model test starts from: the validated fresh record
// (cost rate 80 %, adjust rate 100 %, tax 5 %, five labour-rate columns);
// the check of a load that could read only part of its file.
#include "estimate/document/KojiEstim.h"
#include "estimate/document/KojiEstimTag.h"
#include "estimate/document/ProcessFlags.h"
#include "platform/MessageBoxes.h"
#include "common/settings/GlobalInform.h"
#include "common/settings/Inform.h"
#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

#include <string>

namespace sorvi::estimate::test {

inline INFORM DefaultSettings()
{
    INFORM record = INFORM::Fresh();
    record.Validate();
    return record;
}

class EstimateTest : public testing::Test {
protected:
    void SetUp() override
    {
        LabourColumnCount = 5;
        ProgramClosing = 0;
        sorvi::settings::SetInform(DefaultSettings());
        // The process-wide block pool fixes its column count on the first
        // row: make sure that is five whichever test runs first.
        KojiEstim_Tag first;
    }
    void TearDown() override
    {
        LabourColumnCount = 5;
        ProgramClosing = 0;
        sorvi::settings::SetInform(DefaultSettings());
    }
    static void SetSettings(void (*change)(INFORM&))
    {
        INFORM record = DefaultSettings();
        change(record);
        sorvi::settings::SetInform(record);
    }
};

// What a load of part of a file leaves: one warning that says how many of
// the file's rows were read, those rows, and a changed document without a
// file name, so that the next save asks for a name. The boxes are cleared.
inline void ExpectLoadedInPart(sorvi::platform::RecordingMessageBoxes& boxes, const KojiEstim& doc, int held, int read)
{
    ASSERT_EQ(boxes.Count(), 1u);
    const sorvi::platform::MessageBoxRequest box = boxes.Shown()[0];
    EXPECT_EQ(box.icon, sorvi::platform::MessageIcon::Warning);
    EXPECT_EQ(box.caption, "Sorvi 見積書の読み込み"_sj);
    EXPECT_EQ(box.text, "見積書ファイルを最後まで読み込めませんでした.\n"_sj + std::to_string(held) + " 行中 "_sj +
                            std::to_string(read) + " 行を読み込みました."_sj);
    EXPECT_EQ(doc.UsedRowCount(), read);
    EXPECT_EQ(doc.changed, 1);
    EXPECT_EQ(doc.fileName, "");
    boxes.Clear();
}

} // namespace sorvi::estimate::test
