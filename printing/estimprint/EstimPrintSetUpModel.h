#pragma once
// What the estimate print's set-up dialog (TEstimPrintSetUpForm) decides,
// without its window: the options record it keeps and stores, the states
// of its controls, the layout list and choice, the paper a chosen layout
// gives the printer, the closing rules and the output target.
//
// The record is read once, when the model is made, and stored at every
// close with a print, PDF or preview button; the controls are set from it
// by Prepare, so a cancelled dialog shows the stored options next time.
// Texts are CP932 except the printer's name (the device's own, UTF-8).
#include "common/text/SjisLiteral.h"
#include "printing/estimprint/EstimPrintParam.h"

#include <string>
#include <string_view>
#include <vector>

namespace sorvi::canvas {
class PrintDevice;
}

namespace sorvi::estimprint {

// The caption of the dialog's error boxes.
inline constexpr const char* kEstimPrintCaption = "Sorvimax 見積書の印刷"_sj;
// The help topic of the dialog.
inline constexpr int kEstimPrintHelpTopic = 903001;
// The setting that holds the layout name.
inline constexpr const char* kLayoutFileValue = "LayoutFile";
// The four items of each row-number combo box, by RowNumberStyle.
inline constexpr const char* kRowNumberItems[4] = {"A,B,C ...", "1,2,3 ...", "ⅠⅡⅢ ..."_sj, "(なし)"_sj};

// The buttons that close the dialog.
enum class SetUpButton { Print, Pdf, Preview, Cancel };

class EstimPrintSetUpModel {
public:
    // Reads the stored record (the defaults when there is none or it is
    // not 96 bytes).
    EstimPrintSetUpModel();

    // Readies the dialog on the printer device: its name, the layout list
    // with the stored layout selected (with none stored, the shipped layout
    // or else the first listed), the controls from the record. False
    // (the error shown) when the device gives no printer information. The
    // busy cursor is on meanwhile.
    bool Prepare(canvas::PrintDevice& device);

    // The layout names listed and the layout text (empty when none is
    // chosen).
    const std::vector<std::string>& LayoutNames() const { return layouts_; }
    const std::string& LayoutText() const { return layoutText_; }
    // The index of the layout text in the list, -1 when it is not there.
    int LayoutIndex() const;
    // A layout chosen in the list: a name that is not empty gives its paper
    // to the printer at once (ApplyLayoutPaper; its result is ignored).
    void ChooseLayout(std::string_view name);
    // Gives the printer the paper and orientation of the chosen layout.
    // False when no layout is chosen, its file cannot be read, is no layout
    // or names an unknown paper, or the printer gives no information.
    bool ApplyLayoutPaper();

    // The controls' states: check boxes 0 or 1, up-downs their position,
    // combo boxes their item (-1 none). Reserved values are not controls.
    int Control(int index) const { return controls_[index]; }
    // Sets a control, kept within its range (up-downs 1..7 and 1..5, combo
    // boxes -1..3, check boxes 0 or 1).
    void SetControl(int index, int value);
    // The style of a level's row numbers as the combo boxes show them.
    int RowNumberStyle(int level) const;
    const EstimPrintParam& Record() const { return record_; }

    const std::string& PrinterName() const { return printerName_; }
    // The printer button works only on a device with a printer.
    bool HasPrinter() const;
    // The printer dialog was confirmed: reads the printer's name again.
    // False (the error shown) when the device gives no information.
    bool PrinterChanged();

    // Closing with a button: true when the dialog closes. Cancel closes
    // and keeps everything as it was; the other buttons need a layout whose
    // paper the printer took and whose objects read whole (else the error
    // is shown and the dialog stays open), then store the layout name and the record, set the target (0
    // printer, 3 PDF file, 1 preview) and leave the choice for the print.
    bool Close(SetUpButton button);
    // The target of the last close with a print, PDF or preview button.
    int Target() const { return target_; }

private:
    bool ReadPrinter(bool showError);

    EstimPrintParam record_;
    EstimPrintParam controls_;
    canvas::PrintDevice* device_ = nullptr;
    std::vector<std::string> layouts_;
    std::string layoutText_;
    std::string printerName_;
    int target_ = 0;
};

} // namespace sorvi::estimprint
