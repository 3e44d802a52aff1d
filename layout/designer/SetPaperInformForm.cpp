/*
 * Edits a PaperChoice: a combo of three paper types, left and top margin edits, and four title
 * edits limited to 30 CP932 bytes each. SetPaper fills the widgets from a choice and Paper reads
 * them back in the same shape, converting the texts to CP932. The combo's row number is the stored
 * paper type. TitleEdits is filled in the same order as the captions, which is the order of the
 * choice's titles.
 */
#include "layout/designer/SetPaperInformForm.h"

#include "common/text/SjisLiteral.h"
#include "layout/designer/DesignerDialogParts.h"
#include "layout/model/PaperType.h"
#include "platform/qt/DialogControls.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using sorvi::designer::Shown;
using sorvi::shellqt::Cp932Of;

namespace {

// The topic number handed to HelpOn for the dialog's buttons.
constexpr long kPaperHelpTopic = 901001;

} // namespace

TSetPaperInformForm::TSetPaperInformForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("SetPaperInformForm");
    setWindowTitle(Shown("用紙の設定"_sj));
    auto* layout = new QVBoxLayout(this);
    // A full-width character between each caption and its box, which
    // would otherwise all but touch (the captions have no colon).
    const int captionGap = fontMetrics().horizontalAdvance(QChar(0x3000));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(captionGap);
    PaperTypeComboBox = new QComboBox(this);
    PaperTypeComboBox->setObjectName("PaperTypeComboBox");
    // The combo row is the stored paper type, so the order of this list decides which paper each
    // stored number selects.
    for (const std::int32_t type : {B5Landscape, A4Portrait, A4Landscape})
        PaperTypeComboBox->addItem(Shown(FindPaperType(type)->comboText));
    auto* paperLabel = new QLabel(Shown("用紙サイズ"_sj), this);
    paperLabel->setBuddy(PaperTypeComboBox);
    grid->addWidget(paperLabel, 0, 0);
    grid->addWidget(PaperTypeComboBox, 0, 1, Qt::AlignLeft);
    layout->addLayout(grid);

    auto* margins = new QGroupBox(Shown("用紙余白"_sj), this);
    auto* marginGrid = new QGridLayout(margins);
    marginGrid->setHorizontalSpacing(captionGap);
    LeftMarginEdit = sorvi::designer::MakeLengthEdit(margins, "LeftMarginEdit");
    TopMarginEdit = sorvi::designer::MakeLengthEdit(margins, "TopMarginEdit");
    // QLineEdit counts characters, not bytes, so a margin holds at most five characters of any
    // kind.
    for (QLineEdit* edit : {LeftMarginEdit, TopMarginEdit})
        edit->setMaxLength(kMarginLength);
    sorvi::designer::AddLengthRow(*marginGrid, 0, "左"_sj, LeftMarginEdit);
    sorvi::designer::AddLengthRow(*marginGrid, 1, "上"_sj, TopMarginEdit);
    layout->addWidget(margins);

    auto* titles = new QGridLayout;
    titles->setHorizontalSpacing(captionGap);
    const char* const captions[] = {"総括書タイトル"_sj, "総括明細書タイトル"_sj, "内訳書タイトル"_sj,
                                    "代価表タイトル"_sj};
    const char* const names[] = {"SokatuTitleEdit", "SokatuMeisaiTitleEdit", "UtiwakeTitleEdit", "DaikaTitleEdit"};
    for (int i = 0; i < 4; ++i) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(names[i]);
        // The validator counts CP932 bytes, so 30 bytes allow 15 double-byte characters or 30
        // single-byte ones; a refused key beeps.
        edit->setValidator(new sorvi::shellqt::ByteLimitValidator(kTitleBytes, edit));
        sorvi::shellqt::BeepOnRefusal(*edit);
        // Turns the input method on for these edits, so Japanese can be typed without switching it
        // on first.
        sorvi::shellqt::SetInputMethodOpen(*edit, true);
        // Wide enough for 15 'あ', the double-byte characters that fill the 30-byte limit, plus 12
        // pixels.
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QString(15, QChar(0x3042))) + 12);
        auto* label = new QLabel(Shown(captions[i]), this);
        label->setBuddy(edit);
        titles->addWidget(label, i, 0);
        titles->addWidget(edit, i, 1);
        TitleEdits[static_cast<std::size_t>(i)] = edit;
    }
    layout->addLayout(titles);
    layout->addLayout(sorvi::shellqt::MakeDialogButtons(*this, sorvi::designer::HelpOn(kPaperHelpTopic)).row);
}

void TSetPaperInformForm::SetPaper(const PaperChoice& paper)
{
    // An out-of-range type selects nothing: with three rows, a stored 3 or -2 becomes -1, which
    // Paper then returns as the type.
    PaperTypeComboBox->setCurrentIndex(
        paper.paperType >= 0 && paper.paperType < PaperTypeComboBox->count() ? paper.paperType : -1);
    LeftMarginEdit->setText(Shown(paper.leftMargin));
    TopMarginEdit->setText(Shown(paper.topMargin));
    for (std::size_t i = 0; i < TitleEdits.size(); ++i)
        TitleEdits[i]->setText(Shown(paper.titles[i]));
}

PaperChoice TSetPaperInformForm::Paper() const
{
    PaperChoice paper;
    // The index is -1 when no row is selected.
    paper.paperType = PaperTypeComboBox->currentIndex();
    // Margins are returned as typed text; nothing here checks that they are numbers.
    paper.leftMargin = Cp932Of(LeftMarginEdit->text());
    paper.topMargin = Cp932Of(TopMarginEdit->text());
    for (std::size_t i = 0; i < TitleEdits.size(); ++i)
        paper.titles[i] = Cp932Of(TitleEdits[i]->text());
    return paper;
}
