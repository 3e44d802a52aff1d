#include "platform/qt/DeferredPrintDevice.h"

#include "tests/support/FakePrintDevice.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

using sorvi::platform::qt::DeferredPrintDevice;
using sorvi::test::FakePrintDevice;

// A maker that counts its runs and notes whether they ran on the GUI thread.
struct CountingMaker {
    std::shared_ptr<FakePrintDevice> device = std::make_shared<FakePrintDevice>();
    int runs = 0;
    bool onGui = true;
    DeferredPrintDevice::Maker Maker()
    {
        return [this] {
            ++runs;
            onGui = onGui && QThread::currentThread() == QCoreApplication::instance()->thread();
            return device;
        };
    }
};

TEST(DeferredPrintDevice, TheDeviceIsMadeOnceAtItsFirstUseAndTakesEveryCall)
{
    CountingMaker maker;
    DeferredPrintDevice deferred(maker.Maker());
    EXPECT_EQ(maker.runs, 0);

    deferred.SetPaperCode(sorvi::canvas::kPaperB4);
    deferred.SetOrientation(sorvi::canvas::kPortrait);
    deferred.SetDocumentTitle("title");
    EXPECT_EQ(maker.runs, 1);
    EXPECT_EQ(maker.device->PaperCode(), sorvi::canvas::kPaperB4);
    EXPECT_EQ(deferred.Orientation(), sorvi::canvas::kPortrait);
    EXPECT_EQ(maker.device->documentTitle, "title");
    EXPECT_TRUE(deferred.HasPrinter());
    EXPECT_EQ(deferred.PrinterName(), "fake");
    EXPECT_EQ(deferred.Metrics()->horzRes, FakePrintDevice::GridMetrics().horzRes);
    ASSERT_NE(deferred.BeginDocument(), nullptr);
    ASSERT_NE(deferred.NewPage(), nullptr);
    EXPECT_TRUE(deferred.EndDocument());
    EXPECT_EQ(maker.device->pages.size(), 2u);
    EXPECT_EQ(maker.device->endedDocuments, 1);
    EXPECT_EQ(maker.runs, 1);
}

// A print job runs on a document thread: the first use there still makes
// the device on the GUI thread, once, also when the GUI thread asks at the
// same time.
TEST(DeferredPrintDevice, AFirstUseOnAnotherThreadMakesTheDeviceOnTheGuiThread)
{
    CountingMaker maker;
    DeferredPrintDevice deferred(maker.Maker());
    std::atomic<bool> done{false};
    std::atomic<bool> printer{false};
    std::thread job([&] {
        printer = deferred.HasPrinter();
        done = true;
    });
    EXPECT_EQ(deferred.PaperCode(), sorvi::canvas::kPaperA4);
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    job.join();
    EXPECT_TRUE(printer);
    EXPECT_EQ(maker.runs, 1);
    EXPECT_TRUE(maker.onGui);
}

} // namespace
