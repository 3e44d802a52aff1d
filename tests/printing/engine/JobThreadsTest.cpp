// A job on a worker thread, with the cancel request and a second job coming
// from another thread while it runs.
#include "printing/engine/PrintJobGuard.h"
#include "tests/printing/engine/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <thread>

using namespace sorvi::sjis_literal;
using sorvi::printing::BoxKind;
using sorvi::printing::PrintJobGuard;
using sorvi::test::EngineTest;
using sorvi::test::ScriptedPrintUi;

// Two promises form a handshake. The worker signals after page 2 and then waits, so the second
// guard and the cancel request both happen while the job is still in progress.
TEST_F(EngineTest, ACancelFromAnotherThreadStopsTheJobAndASecondJobIsRefusedMeanwhile)
{
    std::promise<void> running;
    std::promise<void> goOn;
    std::shared_future<void> goOnSignal = goOn.get_future().share();
    int pagesWhenCancelled = -1;
    bool closedAfterCancel = false;

    std::thread job([&] {
        const PrintJobGuard guard(*engine_, "Sorvi 予算書"_sj);
        // The first guard is taken on the worker thread and is held until the lambda returns.
        ASSERT_TRUE(guard.Held());
        engine_->Conditions.OutputTarget = 1;
        ui_->AnswerSelectPrinter(1);
        ASSERT_EQ(engine_->BeginJob("Sorvi 予算書"_sj, 180, sorvi::printing::kSelectPrinter), 1);
        for (int page = 0; page < 1000; ++page) {
            engine_->PrintText(1, 0, "page " + std::to_string(page));
            engine_->EndPage();
            if (page == 2) {
                running.set_value();
                goOnSignal.wait();
            }
            // The cancel was requested during the wait, so CheckCancel first fails at page 2 and
            // the loop stops there.
            if (engine_->CheckCancel() != 0) {
                pagesWhenCancelled = page;
                break;
            }
        }
        // Closed is read before EndJob, which shows that the cancel itself closed the job.
        closedAfterCancel = engine_->Closed();
        engine_->EndJob();
        // The preview that follows a cancelled job is never shown, and its page files are already
        // gone.
        engine_->ShowPrintPreview();
    });

    running.get_future().wait();
    {
        // The worker holds the guard, so this one is refused. Its warning box takes this guard's
        // title as caption.
        const PrintJobGuard second(*engine_, "Sorvi 業者別"_sj);
        EXPECT_FALSE(second.Held());
    }
    engine_->RequestCancel();
    goOn.set_value();
    job.join();

    EXPECT_EQ(pagesWhenCancelled, 2);
    EXPECT_TRUE(closedAfterCancel);
    EXPECT_EQ(ui_->Previews(), 0);
    EXPECT_TRUE(sorvi::test::PageFiles(engine_->PageFolder()).empty());
    const std::vector<ScriptedPrintUi::Box> expected = {
        {BoxKind::Warning, "他の印刷が終わってから実行して下さい."_sj, "Sorvi 業者別"_sj}};
    EXPECT_EQ(ui_->Boxes(), expected);
    // The job's guard has gone with it.
    const PrintJobGuard after(*engine_, "Sorvi 業者別"_sj);
    EXPECT_TRUE(after.Held());
}
