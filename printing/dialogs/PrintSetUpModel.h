#pragma once
// What the output-target dialogs of the list prints decide, without their
// windows: the conditions they load and the paper they give the printer,
// the printer's name and paper label, the target chosen, the margins in
// whole millimetres, the total level of the dialog that has one, and what
// OK stores. The windows (printing/ui) show this model.
//
// The model works on the job that asked for the dialog: its Conditions,
// its device and its Level. Texts are CP932 except the printer's name,
// which is the device's own (UTF-8).
#include "common/text/SjisLiteral.h"
#include "printing/engine/PrintOutCondition.h"

#include <string>

class PrinterManager;

namespace sorvi::printing {

// The caption of the dialogs' error boxes.
inline constexpr const char* kPrintSetUpCaption = "Sorvimax 見積書データの印刷"_sj;
// The help topic of the dialogs.
inline constexpr int kPrintSetUpHelpTopic = 903002;

// The paper's name by its code (8 "A3", 9 "A4", 12 "B4", 13 "B5", any other
// "その他"), then "縦" for portrait (1) and "横" for any other orientation.
std::string PaperTypeLabel(int paperCode, int orientation);

class PrintSetUpModel {
public:
    // The margins' range in millimetres.
    static constexpr int kMaxMarginMm = 100;

    // Readies the dialog for job: loads its conditions from the settings,
    // gives the device their paper and orientation, selects their target
    // and reads the labels (UpdateLabels). 1 when the dialog may be shown,
    // 0 when the printer could not be read (the error was shown). The busy
    // cursor is on meanwhile.
    int Execute(PrinterManager& job);
    // Reads the printer's name and paper into the labels, and fills a
    // paper or orientation of the conditions that is -1 from the device. 0
    // (with the error shown) when the device gives no metrics.
    int UpdateLabels();

    // The output target selected: 0 printer, 1 preview, 2 clipboard text,
    // -1 none.
    int Target() const { return target_; }
    void SelectTarget(int target);

    const std::string& PrinterName() const { return printerName_; }
    const std::string& PaperLabel() const { return paperLabel_; }
    // The printer and paper buttons work only where there is a printer.
    bool HasPrinter() const;

    // The margins as the margin dialog shows them: whole millimetres.
    int TopMarginMm() const;
    int LeftMarginMm() const;
    // The margin dialog's OK: its two positions (0 to kMaxMarginMm) become
    // the conditions' margins, kept in memory until OK stores them.
    void SetMarginsMm(int top, int left);

    // The level of the dialog with a total level: the job's, as its
    // report set it before the request.
    const std::string& LevelLabel() const;
    int LevelPosition() const { return levelPosition_; }
    void SetLevelPosition(int position);

    // OK: the target selected becomes the conditions' and the conditions
    // are stored; the level chosen goes back to the job.
    void Accept();
    // The printer set-up dialog failed: the conditions go back to their
    // defaults and are stored.
    void PrinterSetUpFailed();

private:
    PrinterManager* job_ = nullptr;
    int target_ = -1;
    int levelPosition_ = PrintLevel::kLowest;
    std::string printerName_;
    std::string paperLabel_;
};

} // namespace sorvi::printing
