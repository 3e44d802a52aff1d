#pragma once
// Settings every estimate-model test starts from: the validated fresh record
// (cost rate 80 %, adjust rate 100 %, tax 5 %, five labour-rate columns).
#include "estimate/KojiEstimTag.h"
#include "estimate/ProcessFlags.h"
#include "settings/GlobalInform.h"
#include "settings/Inform.h"

#include <gtest/gtest.h>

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

} // namespace sorvi::estimate::test
