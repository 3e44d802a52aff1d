// The designer's dialogs offscreen: the paint dialog's radio buttons, the
// style dialog's buttons, the paper dialog's title and margin edits, the
// version dialog's line, the help buttons, the font dialog's size, the
// custom colours through the colour dialog, and a layout printed to a PDF
// file through the designer's printer.
#include "common/text/SjisLiteral.h"
#include "layout/designer-core/DesignerController.h"
#include "layout/designer-core/DesignerUi.h"
#include "layout/designer-core/LayoutVersion.h"
#include "layout/designer/ArrangeInsertDataForm.h"
#include "layout/designer/ArrangeLineForm.h"
#include "layout/designer/LayoutColorChoice.h"
#include "layout/designer/LayoutFontDialog.h"
#include "layout/designer/LayoutVersionInfoForm.h"
#include "layout/designer/MoveAllDataForm.h"
#include "layout/designer/SetLineStyleForm.h"
#include "layout/designer/SetLineWidthForm.h"
#include "layout/designer/SetPaintColorForm.h"
#include "layout/designer/SetPaperInformForm.h"
#include "layout/model/PaperType.h"
#include "platform/Help.h"
#include "platform/Services.h"
#include "platform/qt/QPainterCanvas.h"
#include "platform/qt/print/QtPrintDevice.h"
#include "platform/qt/ModulePrinter.h"
#include "platform/qt/QtText.h"
#include "sorvi/Version.h"
#include "tests/support/ExternalTool.h"
#include "tests/support/TempFolder.h"

#include <QApplication>
#include <QColorDialog>
#include <QInputMethodEvent>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <regex>

namespace {

using sorvi::platform::qt::ToQString;

// Saves a grab of the widget as name.png in the artefact folder's qt subfolder. mkpath comes first
// because saving an image does not create the folder.
void KeepDialog(QWidget& widget, const char* name)
{
    const QString folder = QStringLiteral(SORVI_ARTEFACT_DIR "/qt");
    QDir().mkpath(folder);
    widget.grab().save(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

// Text as the input method commits it.
void Commit(QWidget* edit, const QString& text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    // sendEvent delivers at once, so the edit has already handled the text when Commit returns.
    QApplication::sendEvent(edit, &event);
}

// Looks the button up by object name; callers dereference the result without a null check.
QPushButton* ButtonNamed(QWidget& dialog, const char* name)
{
    return dialog.findChild<QPushButton*>(QString::fromLatin1(name));
}

TEST(DesignerDialogs, PaintDialogOnAnUnpaintedObjectAndYesGivesItsColour)
{
    int chooserCalls = 0;
    // The chooser counts its calls and never gives a colour, so the test can show that picking the
    // radio button alone does not open it.
    TSetPaintColorForm form([&](std::uint32_t) {
        ++chooserCalls;
        return std::optional<std::uint32_t>();
    });
    // Mode 0 is no paint, yet a colour comes with it; the dialog keeps that colour for when
    // painting is switched on.
    form.SetTarget({0, 0x123456});
    form.show();
    EXPECT_TRUE(form.RadioButtonNoPaint->isChecked());
    EXPECT_FALSE(form.SetColorButton->isEnabled());
    const QImage hollow = form.PaintBoxSampleColor->grab().toImage();
    // With no paint, the sample shows the button colour of the form's palette.
    EXPECT_EQ(hollow.pixelColor(10, 10), form.palette().button().color());

    QTest::mouseClick(form.RadioButtonColorPaint, Qt::LeftButton);
    EXPECT_TRUE(form.SetColorButton->isEnabled());
    const QImage painted = form.PaintBoxSampleColor->grab().toImage();
    // The stored colour has red in its lowest byte: 0x123456 shows as red 0x56, green 0x34, blue
    // 0x12.
    EXPECT_EQ(painted.pixelColor(10, 10), QColor(0x56, 0x34, 0x12));
    KeepDialog(form, "designer-paint-dialog");
    EXPECT_EQ(form.Target(), (PaintChoice{1, 0x123456}));
    EXPECT_EQ(chooserCalls, 0);
    // Mode 1 checks the colour-paint button.
    form.SetTarget({1, 0xFF});
    EXPECT_TRUE(form.RadioButtonColorPaint->isChecked());
}

TEST(DesignerDialogs, StyleDialogChecksTheStyleItIsGiven)
{
    TSetLineStyleForm form;
    form.show();
    // Style 7 is out of range and leaves no style chosen, while a later -1 keeps the style already
    // chosen.
    form.SetStyle(7);
    EXPECT_EQ(form.Style(), -1);
    form.SetStyle(3);
    EXPECT_TRUE(form.RadioButtons[3]->isChecked());
    EXPECT_EQ(form.Style(), 3);
    form.SetStyle(-1);
    EXPECT_EQ(form.Style(), 3);
    // The sample lines: a line of ink at y = 8 + 16 i, none between.
    const QImage samples = form.PaintBox1->grab().toImage();
    // Counts the pure black pixels across one row of the sample image.
    const auto inkOnRow = [&](int y) {
        int ink = 0;
        for (int x = 0; x < samples.width(); ++x)
            ink += samples.pixelColor(x, y) == QColor(Qt::black) ? 1 : 0;
        return ink;
    };
    // The five sample lines lie on rows 8, 24, 40, 56 and 72; row 16 lies between the first two.
    for (int i = 0; i < 5; ++i)
        EXPECT_GT(inkOnRow(8 + 16 * i), 20) << i;
    EXPECT_EQ(inkOnRow(16), 0);
    KeepDialog(form, "designer-style-dialog");
    form.ClearStyle();
    EXPECT_EQ(form.Style(), -1);

    TSetLineWidthForm width;
    EXPECT_EQ(width.Position(), 1);
    width.SetPosition(6);
    EXPECT_EQ(width.MaskEdit1->text(), QStringLiteral("4"));
    KeepDialog(width, "designer-width-dialog");
}

TEST(DesignerDialogs, PaperTitlesTakeThirtyBytesAndMarginsFiveCharacters)
{
    TSetPaperInformForm form;
    // Paper index 1 is shown in the combo box as A4 portrait.
    form.SetPaper({1, "12.5", "0", {"", "", "", ""}});
    form.show();
    EXPECT_EQ(form.PaperTypeComboBox->currentText(), ToQString("A4縦"_sj));
    QLineEdit* title = form.TitleEdits[1];
    title->setFocus();
    // Fifteen double-byte characters fill the title's 30 bytes exactly.
    Commit(title, ToQString("総括明細書総括明細書総括明細書"_sj));
    EXPECT_EQ(form.Paper().titles[1], "総括明細書総括明細書総括明細書"_sj);
    // With all 30 bytes taken, a typed letter, a further double-byte character and an emoji are
    // all refused.
    QTest::keyClicks(title, QStringLiteral("A"));
    Commit(title, ToQString("書"_sj));
    Commit(title, QString::fromUtf8("\xF0\x9F\x98\x80"));
    EXPECT_EQ(form.Paper().titles[1], "総括明細書総括明細書総括明細書"_sj);
    // 29 bytes: a double-byte character would end at byte 31.
    title->setText(ToQString("総括明細書総括明細書総括明細A"_sj));
    title->end(false);
    Commit(title, ToQString("書"_sj));
    // From 29 bytes, a double-byte character would need two more bytes and is refused whole, not
    // cut in half.
    EXPECT_EQ(form.Paper().titles[1], "総括明細書総括明細書総括明細A"_sj);
    Commit(title, QString::fromUtf8("\xF0\x9F\x98\x80"));
    EXPECT_EQ(form.Paper().titles[1], "総括明細書総括明細書総括明細A"_sj);

    form.LeftMarginEdit->clear();
    QTest::keyClicks(form.LeftMarginEdit, QStringLiteral("12.345"));
    // Typing stops at five characters, so "12.345" keeps "12.34".
    EXPECT_EQ(form.Paper().leftMargin, "12.34");
    KeepDialog(form, "designer-paper-dialog");
}

TEST(DesignerDialogs, PaperDialogLabelsStandClearOfTheirBoxes)
{
    TSetPaperInformForm form;
    form.SetPaper({0, "10", "10", {"総  括  書"_sj, "総括明細書"_sj, "内  訳  書"_sj, "代  価  表"_sj}});
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    int labels = 0;
    for (const QLabel* label : form.findChildren<QLabel*>()) {
        // Only captions with a buddy box are measured; the gap runs from the caption text's right
        // end to the box's left side, both in form coordinates.
        const QWidget* box = label->buddy();
        if (box == nullptr)
            continue;
        ++labels;
        SCOPED_TRACE(label->text().toStdString());
        // The caption's text ends well before its box: at least three
        // quarters of a full-width character.
        const int textRight = label->mapTo(&form, label->contentsRect().topLeft()).x() +
                              label->fontMetrics().horizontalAdvance(label->text());
        const int gap = box->mapTo(&form, QPoint(0, 0)).x() - textRight;
        // The floor is three quarters of the advance of U+3000, the full-width space.
        EXPECT_GE(gap, label->fontMetrics().horizontalAdvance(QChar(0x3000)) * 3 / 4);
    }
    EXPECT_EQ(labels, 7);
    KeepDialog(form, "designer-paper-dialog-labels");
}

TEST(DesignerDialogs, VersionLineAndHelpButtons)
{
    // Help calls and message boxes go to recorders that the test reads back.
    sorvi::platform::ScopedRecordingServices services;
    sorvi::designer::TVersionInfoForm version{TExeFileVersion(LayoutVersionBlock())};
    EXPECT_EQ(version.Label1->text(),
              QStringLiteral("QzLayout   Ver.") + QString::fromLatin1(sorvi::version::kProductVersion));
    EXPECT_EQ(version.windowTitle(), ToQString("QzLayoutのﾊﾞｰｼﾞｮﾝ情報"_sj));
    EXPECT_TRUE(version.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    version.show();
    KeepDialog(version, "designer-version-dialog");

    TSetPaperInformForm paper;
    TArrangeInsertDataForm insert;
    TArrangeLineForm line;
    TMoveAllDataForm move;
    // With help found, each dialog's BitBtn3 asks for topic 15 with its own context number, 901001
    // to 904001, in the order clicked, and shows no box.
    services.help->SetOutcome(sorvi::platform::HelpOutcome::Done);
    for (QDialog* dialog : std::initializer_list<QDialog*>{&paper, &insert, &line, &move})
        ButtonNamed(*dialog, "BitBtn3")->click();
    const std::vector<sorvi::platform::RecordingHelpViewer::Call> expected = {
        {15, 901001}, {15, 902001}, {15, 903001}, {15, 904001}};
    EXPECT_EQ(services.help->Calls(), expected);
    EXPECT_TRUE(services.boxes->Shown().empty());

    // When the topic is missing, one box names the context number, here the line dialog's 903001.
    services.help->SetOutcome(sorvi::platform::HelpOutcome::NotFound);
    ButtonNamed(line, "BitBtn3")->click();
    const auto boxes = services.boxes->Shown();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "ヘルプトピックが見つかりません.(903001)"_sj);
    EXPECT_EQ(boxes[0].caption, "QzLayoutHelp");

    insert.SetArrange({{"[項目名称１]"_sj, "[実行金額]"_sj}, 1, "10", "50", "0", true});
    insert.show();
    KeepDialog(insert, "designer-arrange-insert-dialog");
    EXPECT_EQ(insert.Arrange().chosen, 1);
    line.SetArrange({"30", "40", "0", "100"});
    line.show();
    KeepDialog(line, "designer-arrange-line-dialog");
    move.SetMove({"0", "0"});
    move.show();
    KeepDialog(move, "designer-move-dialog");
}

TEST(DesignerDialogs, FontDialogGivesBackTheSizeItWasGiven)
{
    const std::vector<std::string> faces = {"ＭＳ 明朝"_sj, "ＭＳ ゴシック"_sj};
    // The colour chooser hands back the colour it is given.
    TLayoutFontDialog dialog(faces, [](std::uint32_t c) { return std::optional<std::uint32_t>(c); });
    // The sizes are in tenths of a point, as 10.5 reads as 105 below; each one must come back
    // unchanged, including 105 and 320.
    for (const std::int32_t size : {110, 105, 80, 320}) {
        SCOPED_TRACE(size);
        dialog.SetChoice({"ＭＳ ゴシック"_sj, size, true, false, true, 0x0000FF});
        const FontChoice back = dialog.Choice();
        EXPECT_EQ(back, (FontChoice{"ＭＳ ゴシック"_sj, size, true, false, true, 0x0000FF}));
    }
    dialog.show();
    KeepDialog(dialog, "designer-font-dialog");
    dialog.SizeComboBox->setEditText(QStringLiteral("10.5"));
    EXPECT_EQ(dialog.Choice().size, 105);
    dialog.SizeComboBox->setEditText(QString());
    // The box is emptied after 10.5 was typed, yet the size goes back to 320, the last one set
    // through SetChoice.
    EXPECT_EQ(dialog.Choice().size, 320); // an empty box keeps the size
}

TEST(DesignerDialogs, CustomColoursOfTheColourDialogRoundTrip)
{
    sorvi::test::TempFolder folder("designer-colours");
    const std::filesystem::path file = folder.Path() / "CColor.dat";
    // Sixteen distinct colours are saved; overwriting them with white before the load proves that
    // the values come from the file.
    for (int i = 0; i < 16; ++i)
        QColorDialog::setCustomColor(i, QColor(i * 16, 255 - i * 8, i * 3));
    ASSERT_TRUE(sorvi::designer::SaveDialogCustomColours(file));
    for (int i = 0; i < 16; ++i)
        QColorDialog::setCustomColor(i, Qt::white);
    sorvi::designer::LoadDialogCustomColours(file);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(QColorDialog::customColor(i), QColor(i * 16, 255 - i * 8, i * 3)) << i;
}

TEST(DesignerDialogs, AB5LandscapeLayoutPrintsOnePdfPageWithItsText)
{
    const std::string qpdf = sorvi::test::FindTool("qpdf");
    const std::string pdfinfo = sorvi::test::FindTool("pdfinfo");
    const std::string pdftotext = sorvi::test::FindTool("pdftotext");
    // FindTool gives an empty path for a missing tool, and the test is skipped.
    if (qpdf.empty() || pdfinfo.empty() || pdftotext.empty())
        GTEST_SKIP() << "qpdf or poppler-utils is not installed";
    sorvi::platform::ScopedRecordingServices services;
    sorvi::test::TempFolder folder("designer-print");
    const std::filesystem::path pdf = folder.Path() / "layout.pdf";

    // A full-page, high-resolution PDF printer writes into the temporary folder.
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setFullPage(true);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(QString::fromStdString(pdf.string()));
    sorvi::platform::qt::QtPrintDevice device(std::move(printer), sorvi::platform::qt::PainterPrintHost());

    // A 1 by 1 image gives the controller a canvas to measure text on, apart from the printer.
    QImage measure(1, 1, QImage::Format_RGB32);
    QPainter measurePainter(&measure);
    sorvi::platform::qt::QPainterCanvas measureCanvas(measurePainter);
    ScriptedDesignerUi ui;
    ui.printer = &device;
    DesignerController controller(ui, measureCanvas, sorvi::platform::qt::DesignerFaceNames());
    LayoutDocument& doc = controller.Document();
    doc.header.paperType = B5Landscape;
    EstimFormData& text = *doc.Object(doc.NewObject());
    text.kind = LayoutObjectKind::FreeString;
    text.SetBounds({300, 300, 1200, 400});
    text.SetText("見積書"_sj);
    text.SetFontName("ＭＳ 明朝"_sj);
    text.fontSize = 240;
    EstimFormData& line = *doc.Object(doc.NewObject());
    line.kind = LayoutObjectKind::Line;
    line.SetBounds({300, 450, 2000, 450});
    // The scripted print dialog takes the choice it is shown and turns on all pages.
    ui.printPages.push_back([](const PrintPagesChoice& shown) {
        PrintPagesChoice all = shown;
        all.allPages = true;
        return std::optional<PrintPagesChoice>(all);
    });
    controller.FilePrintClick();
    measurePainter.end();
    EXPECT_TRUE(services.boxes->Shown().empty());

    EXPECT_EQ(sorvi::test::RunTool(qpdf, {"--check", pdf.string()}).exitCode, 0);
    const std::string info = sorvi::test::RunTool(pdfinfo, {pdf.string()}).output;
    EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
    std::smatch size;
    ASSERT_TRUE(std::regex_search(info, size, std::regex(R"(Page size:\s+([0-9.]+) x ([0-9.]+) pts)"))) << info;
    // B5 landscape is 257 by 182 mm: 257 / 25.4 * 72 is about 728.5 points and 182 / 25.4 * 72
    // about 515.9, each allowed 1 point of error.
    EXPECT_NEAR(std::stod(size[1]), 257 / 25.4 * 72, 1.0);
    EXPECT_NEAR(std::stod(size[2]), 182 / 25.4 * 72, 1.0);
    const std::string words = sorvi::test::RunTool(pdftotext, {pdf.string(), "-"}).output;
    // The heading is looked for as UTF-8 bytes in the text extracted from the PDF.
    const std::u8string expected = u8"見積書";
    EXPECT_NE(words.find(std::string(expected.begin(), expected.end())), std::string::npos) << words;
}

} // namespace
