/*
 * Builds the fixed-size column-order dialog around a ColumnOrderChoice that holds the order and
 * the selected caption. The list is always refilled from that choice: a list click tells the
 * choice which row is selected, and an arrow click asks the choice to move it, redrawing the list
 * only when the move reports a change. OK and Cancel only close the dialog, so the caller reads
 * Result() after an accepted run.
 */
#include "explorer/qt/SetExplorerColumnOrderForm.h"

#include "common/canvas/FontSubstitution.h"
#include "common/system/Help.h"
#include "common/text/SjisLiteral.h"
#include "platform/qt/QtText.h"

#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

namespace {

using sorvi::platform::qt::ToQString;

constexpr int kColumnOrderHelp = 903021;
constexpr int kColumnOrderItemHeight = 15;

} // namespace

// choice_ starts from the given order, and the dialog's size never changes.
TSetExplorerColumnOrderForm::TSetExplorerColumnOrderForm(const sorvi::explorer::ExplorerColumnOrder& order,
                                                         QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), choice_(order)
{
    setObjectName("SetExplorerColumnOrderForm");
    setWindowTitle(ToQString("表示順序の設定"_sj));
    QFont font(QString::fromStdString(sorvi::canvas::FontFamilyFor("ＭＳ Ｐゴシック"_sj)));
    font.setPixelSize(15);
    setFont(font);
    setFixedSize(301, 193);

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName("ListBox1");
    ListBox1->setGeometry(8, 8, 137, 177);
    ListBox1->setUniformItemSizes(true);
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);

    // Arrow buttons take focus only by Tab, so a click leaves focus where it was.
    const auto arrow = [this](const char* name, Qt::ArrowType type, int y) {
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(name));
        button->setArrowType(type);
        button->setGeometry(160, y, 23, 22);
        button->setFocusPolicy(Qt::TabFocus);
        return button;
    };
    MoveUpBtn = arrow("MoveUpBtn", Qt::UpArrow, 72);
    MoveDownBtn = arrow("MoveDownBtn", Qt::DownArrow, 104);

    const auto button = [this](const char* name, const QString& text, int y) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(200, y, 89, 29);
        return b;
    };
    OkButton = button("OkButton", QStringLiteral("OK"), 72);
    CancelButton = button("CancelButton", ToQString("キャンセル"_sj), 112);
    HelpButton = button("HelpButton", ToQString("ヘルプ(&H)"_sj), 152);
    OkButton->setDefault(true);

    connect(MoveUpBtn, &QToolButton::clicked, this, &TSetExplorerColumnOrderForm::MoveUpBtnClick);
    connect(MoveDownBtn, &QToolButton::clicked, this, &TSetExplorerColumnOrderForm::MoveDownBtnClick);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpButton, &QPushButton::clicked, this, [] { ShowHelp(HH_HELP_CONTEXT, kColumnOrderHelp); });
    // Each change of the list's current row becomes the choice's selection.
    connect(ListBox1, &QListWidget::currentRowChanged, this, [this](int row) { choice_.Select(row); });
    ShowChoice();
}

void TSetExplorerColumnOrderForm::ShowChoice()
{
    // clear() and setCurrentRow() also emit currentRowChanged, so blocking stops those in-between
    // rows from reaching choice_.Select.
    const QSignalBlocker quiet(ListBox1);
    ListBox1->clear();
    for (const std::string& caption : choice_.Captions()) {
        auto* item = new QListWidgetItem(ToQString(caption), ListBox1);
        item->setSizeHint(QSize(0, kColumnOrderItemHeight));
    }
    // The highlight comes from the choice's selection, not from the list that was just cleared.
    ListBox1->setCurrentRow(choice_.Selected());
}

void TSetExplorerColumnOrderForm::MoveUpBtnClick()
{
    // When MoveUp returns false, the list is left exactly as it was.
    if (choice_.MoveUp())
        ShowChoice();
    // Returns focus to the list so the arrow keys keep working after a click.
    ListBox1->setFocus();
}

void TSetExplorerColumnOrderForm::MoveDownBtnClick()
{
    if (choice_.MoveDown())
        ShowChoice();
    ListBox1->setFocus();
}

void TSetExplorerColumnOrderForm::showEvent(QShowEvent* event)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Centres the whole frame, title bar included, on the primary screen's free area; with no
        // primary screen, the default placement stays.
        QRect place(QPoint(), frameGeometry().size());
        place.moveCenter(screen->availableGeometry().center());
        move(place.topLeft());
    }
    QDialog::showEvent(event);
    ListBox1->setFocus();
}
