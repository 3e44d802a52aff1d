/*
 * Builds the line style dialog: a group box holds a fixed-size panel with a sample-drawing widget
 * on its right and a column of radio buttons on its left, one button per pen style. Each button is
 * vertically centred on its sample line. The buttons share an exclusive QButtonGroup whose ids
 * equal their style index, so SetStyle, Style and ClearStyle all read and write the choice as an
 * index into RadioButtons.
 */
#include "layout/designer/SetLineStyleForm.h"

#include "common/canvas/Canvas.h"
#include "common/text/SjisLiteral.h"
#include "layout/designer/DesignerDialogParts.h"
#include "platform/qt/DialogControls.h"
#include "platform/qt/QPainterCanvas.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QPainter>
#include <QRadioButton>
#include <QVBoxLayout>

using sorvi::designer::Shown;

namespace {

constexpr int kFirstLine = 8; // the sample lines lie at 8 + 16 i
constexpr int kLineStep = 16;
constexpr int kRadioWidth = 24;
constexpr int kSampleWidth = 150;

// The five sample lines, drawn through the canvas the layouts use.
class StyleSamples final : public QWidget {
public:
    explicit StyleSamples(QWidget* parent) : QWidget(parent)
    {
        setObjectName("PaintBox1");
        // Leaves 8 pixels above the first line and 16 per style, so with five styles the box is 8
        // + 80 = 88 high and the last line lies at 72.
        setFixedSize(kSampleWidth, kFirstLine + kLineStep * sorvi::canvas::kPenStyleCount);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        sorvi::platform::qt::QPainterCanvas canvas(painter);
        for (int i = 0; i < sorvi::canvas::kPenStyleCount; ++i) {
            // The pen style is the loop index, so sample i sits beside RadioButtons[i].
            canvas.SetPen({1, static_cast<sorvi::canvas::PenStyle>(i), 0});
            const int y = kFirstLine + kLineStep * i;
            canvas.Line({4, y}, {kSampleWidth - 4, y});
        }
    }
};

} // namespace

TSetLineStyleForm::TSetLineStyleForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("SetLineStyleForm");
    setWindowTitle(Shown("線の種類の設定"_sj));
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox(Shown("線の種類"_sj), this);
    auto* inner = new QWidget(box);
    // The radios get the left 24 pixels (174 wide in all), and the samples are shifted right by
    // the same amount.
    inner->setFixedSize(kRadioWidth + kSampleWidth, kFirstLine + kLineStep * sorvi::canvas::kPenStyleCount);
    PaintBox1 = new StyleSamples(inner);
    PaintBox1->move(kRadioWidth, 0);
    group_ = new QButtonGroup(this);
    for (int i = 0; i < sorvi::canvas::kPenStyleCount; ++i) {
        auto* radio = new QRadioButton(inner);
        radio->setObjectName(QStringLiteral("RadioButton%1").arg(i + 1));
        radio->adjustSize();
        radio->move(2, kFirstLine + kLineStep * i - radio->height() / 2);
        // The button id is the style index.
        group_->addButton(radio, i);
        RadioButtons[static_cast<std::size_t>(i)] = radio;
    }
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->addWidget(inner);
    layout->addWidget(box);
    layout->addLayout(sorvi::shellqt::MakeDialogButtons(*this, {}).row);
}

void TSetLineStyleForm::SetStyle(int index)
{
    // An out-of-range index leaves the current check untouched.
    if (index < 0 || index >= static_cast<int>(RadioButtons.size()))
        return;
    RadioButtons[static_cast<std::size_t>(index)]->setChecked(true);
}

int TSetLineStyleForm::Style() const
{
    for (std::size_t i = 0; i < RadioButtons.size(); ++i)
        if (RadioButtons[i]->isChecked())
            return static_cast<int>(i);
    // This happens after ClearStyle.
    return -1;
}

void TSetLineStyleForm::ClearStyle()
{
    // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted while
    // clearing.
    group_->setExclusive(false);
    for (QRadioButton* radio : RadioButtons)
        radio->setChecked(false);
    group_->setExclusive(true);
}
