// The explorer's list print offscreen, on the GUI thread through the
// program's print requests (the dialogs answered from timers): clicks,
// folder changes and another print meanwhile change nothing that is
// printed; and the list on a Qt printer writing PDF.
#include "explorer/core/ExplorerListPrint.h"
#include "explorer/qt/SelectEstimFileForm.h"

#include "common/canvas/RecordingCanvas.h"
#include "common/io/InputFile.h"
#include "common/settings/Registry.h"
#include "common/text/SjisLiteral.h"
#include "platform/Services.h"
#include "platform/qt/GuiThread.h"
#include "platform/qt/print/QtPrintDevice.h"
#include "platform/qt/ModulePrinter.h"
#include "printing/engine/PrintEngine.h"
#include "printing/engine/PrintJobGuard.h"
#include "printing/engine/PrinterManager.h"
#include "printing/ui/PreviewForm.h"
#include "printing/ui/PrintSetUpForm.h"
#include "printing/ui/PrintingInformationForm.h"
#include "shell/commands/MainWindowRequests.h"
#include "shell/qt/MainWindowPrintUi.h"
#include "shell/qt/QtMainWindowRequests.h"
#include "tests/explorer/core/ExplorerTestSupport.h"
#include "tests/shell/startup/StartupTestSupport.h"
#include "tests/support/ExternalTool.h"
#include "tests/support/FakePrintDevice.h"
#include "tests/support/ScriptedPrintUi.h"
#include "tests/support/qt/ModalWidgets.h"

#include <QApplication>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <regex>
#include <thread>

namespace {

namespace fs = std::filesystem;
using sorvi::explorer::test::Header;
using sorvi::explorer::test::WriteEstimate;

// Writes an estimate whose customer and totals are filled in, so the printed list has amounts in
// it. The customer is copied into the header's fixed character field.
void WriteListedEstimate(const fs::path& file, const char* project)
{
    KojiInformation h = Header(project);
    std::strcpy(h.customer, "山田商事"_sj);
    // The budget is 1,000,000 and the submitted total 1,200,000, so each row shows a margin
    // between the two.
    h.budgetTotal = sorvi::money::Amount::FromUnits(1000000);
    h.submittedTotal = sorvi::money::Amount::FromUnits(1200000);
    WriteEstimate(file, h);
}

// The texts of the preview's page files.
std::string PreviewTexts(PrinterManager& job)
{
    // Each preview page file is read, at most 1 << 26 (67,108,864) bytes of it, and turned back
    // into a display list. Every text item is collected, one per line.
    std::string texts;
    for (int i = 0; i < job.Pages(); ++i) {
        const auto bytes = sorvi::io::ReadWholeFileBounded(job.PreviewPagePath(i), std::size_t{1} << 26);
        sorvi::canvas::DisplayList items;
        // A page that could not be read leaves items empty and adds no text.
        if (bytes)
            sorvi::canvas::DeserialiseDisplayList({reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()},
                                                  items);
        for (const auto& item : items)
            if (const auto* text = std::get_if<sorvi::canvas::TextItem>(&item))
                texts += text->text + "\n";
    }
    return texts;
}

// Returns the first progress window that is visible, or nullptr. Hidden instances are skipped,
// since a closed window can stay among the top-level widgets.
TPrintingInformationForm* ShownProgressWindow()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* progress = qobject_cast<TPrintingInformationForm*>(window);
            progress != nullptr && window->isVisible())
            return progress;
    return nullptr;
}

bool ProgressWindowShown()
{
    return ShownProgressWindow() != nullptr;
}

// Each test gets three estimates in the remembered folder, a print UI wired to the main window's
// requests, a fake print device and a printer manager. The destructor takes them down in reverse
// order.
class ExplorerListPrintWindowTest : public sorvi::test::StartupTest {
protected:
    ExplorerListPrintWindowTest()
    {
        WriteListedEstimate(folder / "a.qzDat", "倉庫新築工事"_sj);
        WriteListedEstimate(folder / "b.qzDat", "本社ビル改修工事"_sj);
        WriteListedEstimate(folder / "c.qzDat", "店舗内装工事"_sj);
        RegWriteString("SelectEstimFileFormDirectory", folder.native());
        // Gives the print UI the request queue and the windows it opens its dialogs through.
        printUi_->Attach(&requests_, &windows_);
        sorvi::printing::InstallPrintUi(printUi_);
        sorvi::printing::InstallPrintDevice(std::make_shared<sorvi::test::FakePrintDevice>());
        CreatePrinterManager();
    }
    ~ExplorerListPrintWindowTest() override
    {
        // The manager goes first, before the UI and the device it was created with.
        DestroyPrinterManager();
        sorvi::printing::InstallPrintUi(nullptr);
        sorvi::printing::InstallPrintDevice(nullptr);
        printUi_->Attach(nullptr, nullptr);
    }

    fs::path folder = Made(root_ / "estimates");
    QWidget owner_;
    // Windows are parented on owner_, and the bar lookup gives no bar for any request.
    sorvi::shellqt::QtMainWindowRequests windows_{&owner_, [](sorvi::commands::Bar) { return nullptr; }};
    // Requests are run one at a time on the GUI thread through OnGuiThread.
    sorvi::commands::SerializedRequests requests_{windows_, sorvi::platform::qt::OnGuiThread};
    // Held shared because InstallPrintUi keeps its own reference.
    std::shared_ptr<sorvi::shellqt::MainWindowPrintUi> printUi_ = std::make_shared<sorvi::shellqt::MainWindowPrintUi>();
};

TEST_F(ExplorerListPrintWindowTest, WhatHappensWhileThePrintRunsChangesNothingPrinted)
{
    TSelectEstimFileForm form;
    form.ShowExplorer();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.ListView1->model()->rowCount() == 3; }, sorvi::test::Wait));
    // The rows by project name: 倉庫 (a), 店舗 (c), 本社 (b); the first two.
    form.ListView1->selectionModel()->select(form.ListView1->model()->index(0, 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
    form.ListView1->selectionModel()->select(form.ListView1->model()->index(1, 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The logic sees both rows before the print starts, so these two are what should be printed.
    ASSERT_EQ(form.Logic().SelectedFiles().size(), 2u);

    // When the print setup dialog opens modally, it is answered with Preview and OK.
    sorvi::test::WhenModalShown<TPrintSetUp>([](TPrintSetUp& dialog) {
        dialog.PreviewRadioButton->setChecked(true);
        dialog.OkBitBtn->click();
    });
    // Once the progress window is up: a click that selects the third row
    // only, a new file in the folder, idle turns, and a document's print.
    bool acted = false;
    int rowsMeanwhile = -1;
    QTimer meanwhile;
    // A 0 ms timer fires on each pass of the event loops that run while FilePrintClick waits. The
    // `acted` flag lets it act only once, after the progress window shows.
    QObject::connect(&meanwhile, &QTimer::timeout, [&] {
        if (acted || !ProgressWindowShown())
            return;
        acted = true;
        // The selection moves to row 2 (本社) alone while the print runs; the printed rows must not
        // follow it.
        form.ListView1->selectionModel()->select(form.ListView1->model()->index(2, 0),
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        WriteListedEstimate(folder / "d.qzDat", "事務所新築工事"_sj);
        // Five idle turns while printing; rowsMeanwhile then shows that the new file is not listed
        // yet.
        for (int i = 0; i < 5; ++i)
            form.IdleUpdate();
        rowsMeanwhile = form.ListView1->model()->rowCount();
        // Another thread tries to start a document's print while the list print holds the job. The
        // join makes the check finish inside this timer call.
        std::thread document([] {
            const sorvi::printing::PrintJobGuard guard(*sorvi::screen::CurrentPrinterManager(), "Sorvi 見積書"_sj);
            EXPECT_FALSE(guard.Held());
        });
        document.join();
    });
    meanwhile.start(0);
    std::string printed;
    // The preview's texts are read before it is closed, while its page files still exist.
    sorvi::test::WhenModalShown<TPreviewForm>([&printed](TPreviewForm& preview) {
        printed = PreviewTexts(*sorvi::screen::CurrentPrinterManager());
        preview.CloseButton->click();
    });
    // FilePrintClick returns only when the print has ended; the timers run in its modal loops
    // meanwhile.
    form.FilePrintClick();
    meanwhile.stop();

    EXPECT_TRUE(acted);
    // Still 3 rows during the print, though d.qzDat was already written.
    EXPECT_EQ(rowsMeanwhile, 3);
    EXPECT_FALSE(form.Logic().Busy());
    // The printed rows are a and c, selected before the print, not b, selected during it, and not
    // d.
    EXPECT_NE(printed.find("倉庫新築工事"_sj), std::string::npos) << printed;
    EXPECT_NE(printed.find("店舗内装工事"_sj), std::string::npos) << printed;
    EXPECT_EQ(printed.find("本社ビル改修工事"_sj), std::string::npos) << printed;
    EXPECT_EQ(printed.find("事務所新築工事"_sj), std::string::npos) << printed;
    const auto boxes = services_.boxes->Shown();
    ASSERT_FALSE(boxes.empty());
    // The last box is the one the refused document print showed.
    EXPECT_EQ(boxes.back().text, "他の印刷が終わってから実行して下さい."_sj);
    // The change is listed once the print has ended, on an idle turn of
    // the explorer as the active window.
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // The comma operator runs an idle turn and then reads the count; the fourth row is d.qzDat.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (form.IdleUpdate(), form.ListView1->model()->rowCount()) == 4; },
                                sorvi::test::Wait));
}

TEST_F(ExplorerListPrintWindowTest, TheProgressWindowsAbortStopsThePrintOnTheGuiThread)
{
    TSelectEstimFileForm form;
    form.ShowExplorer();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.ListView1->model()->rowCount() == 3; }, sorvi::test::Wait));
    // All three rows, so the print has work under way when it is aborted.
    form.ListView1->selectAll();
    sorvi::test::WhenModalShown<TPrintSetUp>([](TPrintSetUp& dialog) {
        dialog.PreviewRadioButton->setChecked(true);
        dialog.OkBitBtn->click();
    });
    // Abort, and Yes to its question, as soon as the progress window is up;
    // a preview that comes all the same is closed and counted.
    bool aborted = false;
    int previews = 0;
    QTimer person;
    QObject::connect(&person, &QTimer::timeout, [&] {
        // Yes is queued before the click, since the abort asks a question before it stops.
        if (TPrintingInformationForm* progress = ShownProgressWindow(); progress != nullptr && !aborted) {
            aborted = true;
            services_.boxes->QueueAnswer(sorvi::platform::MessageAnswer::Yes);
            progress->BitBtn1->click();
        }
        // A preview that shows all the same is counted and closed, so the test cannot hang on it.
        if (auto* preview = qobject_cast<TPreviewForm*>(QApplication::activeModalWidget())) {
            ++previews;
            preview->CloseButton->click();
        }
    });
    person.start(0);
    form.FilePrintClick();
    person.stop();
    EXPECT_TRUE(aborted);
    EXPECT_EQ(previews, 0);
    // The abort leaves the printer manager closed and the form no longer busy.
    EXPECT_TRUE(sorvi::screen::CurrentPrinterManager()->Closed());
    EXPECT_FALSE(form.Logic().Busy());
}

TEST_F(ExplorerListPrintWindowTest, TheListOnAPdfPrinterIsAValidDocumentWithItsTexts)
{
    const fs::path pdf = root_ / "list.pdf";
    // A real Qt printer writing a PDF file, driven by an engine built here directly rather than
    // through the form.
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(QString::fromStdString(pdf.string()));
    auto device = std::make_shared<sorvi::platform::qt::QtPrintDevice>(std::move(printer),
                                                                       sorvi::platform::qt::PainterPrintHost());
    auto ui = std::make_shared<sorvi::test::ScriptedPrintUi>();
    PrinterManager engine(ui, device);
    engine.Conditions.OutputTarget = 0;
    // Scripted answers stand in for the printer dialogs, so the print runs without any window.
    ui->AnswerSelectPrinter(1);
    // Two of the three estimates are printed, their headers read by ProjectHeaderReader.
    sorvi::explorer::PrintExplorerList(engine, {folder / "a.qzDat", folder / "b.qzDat"},
                                       sorvi::explorer::ProjectHeaderReader());
    // No message boxes were raised, and the PDF exists.
    ASSERT_TRUE(ui->Boxes().empty());
    ASSERT_TRUE(fs::exists(pdf));

    // The tools are optional, so the test is skipped only after the PDF has been written and
    // checked for existence.
    const std::string qpdf = sorvi::test::FindTool("qpdf");
    const std::string pdftotext = sorvi::test::FindTool("pdftotext");
    if (qpdf.empty() || pdftotext.empty())
        GTEST_SKIP() << "qpdf or pdftotext is not installed";
    // `qpdf --check` exits with 0 only for a structurally valid file.
    const auto check = sorvi::test::RunTool(qpdf, {"--check", pdf.string()});
    EXPECT_EQ(check.exitCode, 0) << check.output;
    // `-layout` keeps the columns in place, and "-" writes the text to standard output.
    const auto text = sorvi::test::RunTool(pdftotext, {"-layout", pdf.string(), "-"});
    // pdftotext writes UTF-8.
    for (const char8_t* utf8 :
         {u8"見積書一覧表", u8"見積書No", u8"見積分類", u8"利益率", u8"倉庫新築工事", u8"本社ビル改修工事"}) {
        // The UTF-8 literal is seen as plain chars so it can be searched for in the tool's output.
        const std::string expected(reinterpret_cast<const char*>(utf8));
        EXPECT_NE(text.output.find(expected), std::string::npos) << expected << "\n" << text.output;
    }
    // pdftotext spaces the words by where they stand: the page number's
    // blanks may come out more or fewer.
    EXPECT_TRUE(std::regex_search(text.output, std::regex("PAGE +1\n"))) << text.output;
}

} // namespace
