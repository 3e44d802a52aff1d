/*
 * Builds the font dialog and keeps its sample in step. SetChoice loads a font into the face list,
 * size box, style boxes and the held colour, and Choice reads them back. Every change of face,
 * size text, style or colour rebuilds the sample from Choice. The colour has no widget: it lives
 * in colour_ and changes only through the chooser passed in. Face and size fall back to the values
 * SetChoice stored when the widgets hold none.
 */
#include "layout/designer/LayoutFontDialog.h"

#include "common/canvas/Canvas.h"
#include "common/text/SjisLiteral.h"
#include "layout/designer/DesignerDialogParts.h"
#include "platform/qt/DialogControls.h"
#include "platform/qt/QPainterCanvas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using sorvi::designer::Shown;

namespace {

// Sample fonts are sized as on a 96 dpi screen.
constexpr int kSampleDpi = 96;

QString SizeText(std::int32_t tenths)
{
    // Sizes are tenths of a point: 120 shows "12" and 105 shows "10.5".
    return tenths % 10 == 0 ? QString::number(tenths / 10) : QString::number(tenths / 10.0, 'f', 1);
}

} // namespace

TLayoutFontDialog::TLayoutFontDialog(std::vector<std::string> faces, ColourChooser chooseColour, QWidget* parent)
    : QDialog(parent), faces_(std::move(faces)), chooseColour_(std::move(chooseColour))
{
    setObjectName("FontDialog1");
    setWindowTitle(Shown("フォント"_sj));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    FaceComboBox = new QComboBox(this);
    FaceComboBox->setObjectName("FaceComboBox");
    for (const std::string& face : faces_)
        FaceComboBox->addItem(Shown(face));
    SizeComboBox = new QComboBox(this);
    SizeComboBox->setObjectName("SizeComboBox");
    SizeComboBox->setEditable(true);
    for (const int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        SizeComboBox->addItem(QString::number(size));
    // The validator accepts 1.0 to 999.9 with one decimal, read in the C locale so a point is the
    // decimal separator whatever the user's locale.
    auto* validator = new QDoubleValidator(1.0, 999.9, 1, SizeComboBox);
    validator->setNotation(QDoubleValidator::StandardNotation);
    validator->setLocale(QLocale::c());
    SizeComboBox->setValidator(validator);
    sorvi::shellqt::SetInputMethodOpen(*SizeComboBox, false);
    const auto addRow = [&](int row, const char* caption, QWidget* field) {
        auto* label = new QLabel(Shown(caption), this);
        label->setBuddy(field);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
    };
    addRow(0, "フォント名(&F)："_sj, FaceComboBox);
    addRow(1, "サイズ(&S)："_sj, SizeComboBox);
    BoldCheckBox = new QCheckBox(Shown("太字(&B)"_sj), this);
    BoldCheckBox->setObjectName("BoldCheckBox");
    ItalicCheckBox = new QCheckBox(Shown("斜体(&I)"_sj), this);
    ItalicCheckBox->setObjectName("ItalicCheckBox");
    UnderlineCheckBox = new QCheckBox(Shown("下線(&U)"_sj), this);
    UnderlineCheckBox->setObjectName("UnderlineCheckBox");
    auto* styles = new QHBoxLayout;
    styles->addWidget(BoldCheckBox);
    styles->addWidget(ItalicCheckBox);
    styles->addWidget(UnderlineCheckBox);
    grid->addLayout(styles, 2, 1);
    ColorButton = new QPushButton(Shown("色(&C)..."_sj), this);
    ColorButton->setObjectName("ColorButton");
    // Without auto-default, the button never becomes the default button that Enter presses.
    ColorButton->setAutoDefault(false);
    grid->addWidget(ColorButton, 3, 1, Qt::AlignLeft);
    layout->addLayout(grid);
    SampleLabel = new QLabel(Shown("サンプル Aaあア亜"_sj), this);
    SampleLabel->setObjectName("SampleLabel");
    SampleLabel->setFrameShape(QFrame::StyledPanel);
    SampleLabel->setAlignment(Qt::AlignCenter);
    SampleLabel->setMinimumSize(260, 70);
    layout->addWidget(SampleLabel);
    layout->addLayout(sorvi::shellqt::MakeDialogButtons(*this, {}).row);

    connect(FaceComboBox, &QComboBox::currentIndexChanged, this, [this] { UpdateSample(); });
    connect(SizeComboBox, &QComboBox::currentTextChanged, this, [this] { UpdateSample(); });
    for (QCheckBox* box : {BoldCheckBox, ItalicCheckBox, UnderlineCheckBox})
        connect(box, &QCheckBox::toggled, this, [this] { UpdateSample(); });
    // A cancelled chooser returns nothing and leaves colour_ and the sample unchanged.
    connect(ColorButton, &QPushButton::clicked, this, [this] {
        if (const std::optional<std::uint32_t> chosen = chooseColour_(colour_)) {
            colour_ = *chosen;
            UpdateSample();
        }
    });
}

void TLayoutFontDialog::SetChoice(const FontChoice& font)
{
    face_ = font.face;
    size_ = font.size;
    colour_ = font.colour;
    const auto found = std::find(faces_.begin(), faces_.end(), font.face);
    // A face not in the list selects nothing, and face_ then supplies the face in Choice.
    FaceComboBox->setCurrentIndex(found == faces_.end() ? -1 : static_cast<int>(found - faces_.begin()));
    // The index is cleared before the text is set, so no list item's text replaces the exact size.
    SizeComboBox->setCurrentIndex(-1);
    SizeComboBox->setEditText(SizeText(font.size));
    BoldCheckBox->setChecked(font.bold);
    ItalicCheckBox->setChecked(font.italic);
    UnderlineCheckBox->setChecked(font.underline);
    // The colour has no signal of its own and the widgets signal only on a change, so the sample
    // is redrawn here.
    UpdateSample();
}

FontChoice TLayoutFontDialog::Choice() const
{
    FontChoice font;
    const int face = FaceComboBox->currentIndex();
    font.face = face >= 0 ? faces_[static_cast<std::size_t>(face)] : face_;
    bool ok = false;
    const double points = SizeComboBox->currentText().trimmed().toDouble(&ok);
    // Unparsable or non-positive text keeps size_; otherwise 10.5 pt becomes lround(105.0) = 105.
    font.size = ok && points > 0 ? static_cast<std::int32_t>(std::lround(points * 10)) : size_;
    font.bold = BoldCheckBox->isChecked();
    font.italic = ItalicCheckBox->isChecked();
    font.underline = UnderlineCheckBox->isChecked();
    font.colour = colour_;
    return font;
}

void TLayoutFontDialog::UpdateSample()
{
    const FontChoice font = Choice();
    sorvi::canvas::Font sample;
    sample.face = font.face;
    // Tenths of a point become pixels as size × 96 / 720: 105 gives 10080 / 720 = 14. The height
    // is at least 1 pixel.
    sample.pixelHeight = std::max(1, font.size * kSampleDpi / 720);
    sample.bold = font.bold;
    sample.italic = font.italic;
    sample.underline = font.underline;
    SampleLabel->setFont(sorvi::platform::qt::CanvasFont(sample));
    QPalette palette = SampleLabel->palette();
    // The sample text takes the chosen colour through the label's WindowText role.
    palette.setColor(QPalette::WindowText, QColor(sorvi::canvas::Red(font.colour), sorvi::canvas::Green(font.colour),
                                                  sorvi::canvas::Blue(font.colour)));
    SampleLabel->setPalette(palette);
}
