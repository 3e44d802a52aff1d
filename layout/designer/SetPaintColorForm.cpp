/*
 * Edits a paint choice: two radio buttons choose no fill or a fill, a button asks the injected
 * chooser for a colour, and a sample box shows the result. The dialog's colour_ and painted_
 * fields are its working state. The sample widget reads them by reference each time it paints, so
 * Changed only refreshes painted_ and asks for a repaint. SetTarget loads a choice and Target
 * reads it back.
 */
#include "layout/designer/SetPaintColorForm.h"

#include "common/canvas/Canvas.h"
#include "common/text/SjisLiteral.h"
#include "layout/designer/DesignerDialogParts.h"
#include "platform/qt/DialogControls.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using sorvi::designer::Shown;

namespace {

// The sample: the whole box in the working colour, or in the button face
// with no paint.
class PaintSample final : public QWidget {
public:
    // Holds references to the dialog's own fields, so it must not outlive the dialog; as a child
    // of the group box it is destroyed with it.
    PaintSample(const bool& painted, const std::uint32_t& colour, QWidget* parent)
        : QWidget(parent), painted_(painted), colour_(colour)
    {
        setObjectName("PaintBoxSampleColor");
        setFixedSize(64, 40);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // The flag and colour are read at each repaint; with no paint the box takes the palette's
        // button colour, so it looks empty.
        const QColor fill =
            painted_ ? QColor(sorvi::canvas::Red(colour_), sorvi::canvas::Green(colour_), sorvi::canvas::Blue(colour_))
                     : palette().button().color();
        p.fillRect(rect(), fill);
    }

private:
    const bool& painted_;
    const std::uint32_t& colour_;
};

} // namespace

TSetPaintColorForm::TSetPaintColorForm(ColourChooser chooseColour, QWidget* parent)
    : QDialog(parent), chooseColour_(std::move(chooseColour))
{
    setObjectName("SetPaintColorForm");
    setWindowTitle(Shown("塗りつぶし色の設定"_sj));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(Shown("塗りつぶし設定"_sj), this);
    auto* row = new QHBoxLayout(group);
    auto* radios = new QVBoxLayout;
    RadioButtonNoPaint = new QRadioButton(Shown("なし"_sj), group);
    RadioButtonNoPaint->setObjectName("RadioButtonNoPaint");
    RadioButtonColorPaint = new QRadioButton(Shown("あり"_sj), group);
    RadioButtonColorPaint->setObjectName("RadioButtonColorPaint");
    radios->addWidget(RadioButtonNoPaint);
    radios->addWidget(RadioButtonColorPaint);
    row->addLayout(radios);
    SetColorButton = new QPushButton(Shown("色の設定"_sj), group);
    SetColorButton->setObjectName("SetColorButton");
    // Without this the button would become the default while it has focus, and Enter would open
    // the colour dialog instead of accepting.
    SetColorButton->setAutoDefault(false);
    row->addWidget(SetColorButton);
    PaintBoxSampleColor = new PaintSample(painted_, colour_, group);
    row->addWidget(PaintBoxSampleColor);
    layout->addWidget(group);
    layout->addLayout(sorvi::shellqt::MakeDialogButtons(*this, {}).row);

    // A switch toggles both radios, so Changed runs twice; each run recomputes from the checked
    // state, so the repeat does no harm.
    connect(RadioButtonNoPaint, &QRadioButton::toggled, this, [this] { Changed(); });
    connect(RadioButtonColorPaint, &QRadioButton::toggled, this, [this] { Changed(); });
    connect(SetColorButton, &QPushButton::clicked, this, [this] {
        // A cancelled chooser returns nothing and leaves the working colour as it was.
        if (const std::optional<std::uint32_t> chosen = chooseColour_(colour_)) {
            colour_ = *chosen;
            Changed();
        }
    });
    // Loads a default-constructed choice, so the radios, the button state and the sample agree
    // before any caller's SetTarget.
    SetTarget({});
}

void TSetPaintColorForm::SetTarget(const PaintChoice& paint)
{
    colour_ = paint.colour;
    (paint.paint != 0 ? RadioButtonColorPaint : RadioButtonNoPaint)->setChecked(true);
    Changed();
}

PaintChoice TSetPaintColorForm::Target() const
{
    // The colour is returned even with "なし" checked, so switching the radios back and forth keeps
    // the last chosen colour.
    return {RadioButtonColorPaint->isChecked() ? 1 : 0, colour_};
}

void TSetPaintColorForm::Changed()
{
    painted_ = RadioButtonColorPaint->isChecked();
    SetColorButton->setEnabled(painted_);
    PaintBoxSampleColor->update();
}
