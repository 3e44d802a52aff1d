/*
 * Builds the four-page settings dialog over a SystemSettingsModel that it holds by reference.
 * Construction lays out the pages and shows the folder labels. LoadSettings reads the model into
 * every control while filling_ stops cell edits from flowing back. The folder buttons and the grid
 * cells write to the model at once. accept checks the grid's prices, copies the other controls
 * into the model's values and calls Ok. The model numbers grid rows and columns from 1 and Qt from
 * 0, so each crossing adds or subtracts one.
 */
#include "shell/qt/SystemInformationForm.h"

#include "shell/qt/EstimDialogControls.h"
#include "estimate/masters/Bugakari.h"
#include "platform/Services.h"
#include "platform/qt/QtText.h"
#include "common/messages/MessageBox.h"
#include "common/system/Help.h"
#include "common/text/SjisLiteral.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

using namespace sorvi::dialogs;
using sorvi::shellqt::ShownText;

namespace {

// The grid's design: the row-number column and the four fields.
constexpr int kColumnWidths[5] = {45, 81, 187, 93, 94};
constexpr int kRowHeight = 24;
constexpr int kDesignWidth = 530;
// One help topic for each page, in tab order, chosen by the current page index.
constexpr long kHelpTopics[4] = {901000, 901001, 901002, 901003};

// The cells show the model's texts: the price columns with thousands
// commas, right-aligned; the names are typed with the input method open.
class LabourRateDelegate final : public QStyledItemDelegate {
public:
    LabourRateDelegate(LabourRateGrid& grid, QObject* parent) : QStyledItemDelegate(parent), grid_(grid) {}

    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // The text comes from the model, not from the item, so the display follows the model's
        // formatting. Zero-based columns 0 and 1 are left-aligned; 2 and up are right-aligned.
        option->text = ShownText(grid_.ShownText(index.row() + 1, index.column() + 1));
        option->displayAlignment = Qt::AlignVCenter | (index.column() >= 2 ? Qt::AlignRight : Qt::AlignLeft);
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        // Only a QLineEdit editor is adjusted; any other editor is returned as it was made.
        if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            const bool name = index.column() < 2;
            sorvi::shellqt::SetInputMethodOpen(*edit, name);
            // IsPriceColumn takes the 1-based column. Price cells get the numeric validator and a
            // beep on refusal. Other cells are limited to their field's width, looked up with the
            // 0-based column.
            if (LabourRateGrid::IsPriceColumn(index.column() + 1)) {
                edit->setValidator(new sorvi::shellqt::NumberValidator(LabourRateGrid::kPriceField, edit));
                sorvi::shellqt::BeepOnRefusal(*edit);
            } else {
                edit->setValidator(
                    new sorvi::shellqt::ByteLimitValidator(BUGAKARI::kFieldWidths[index.column()], edit));
            }
        }
        return editor;
    }

private:
    LabourRateGrid& grid_;
};

// The range comes from the model's range constant, and the input method is closed for numbers.
QSpinBox* SpinBox(UpDownRange range, const char* name, QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(range.minimum, range.maximum);
    sorvi::shellqt::SetInputMethodOpen(*box, false);
    // What the box refuses as it is typed (a letter, a minus, a number
    // beyond its range) beeps.
    if (auto* edit = box->findChild<QLineEdit*>())
        sorvi::shellqt::BeepOnRefusal(*edit);
    return box;
}

// Ids count from 0 in the order given, and those ids are what accept stores. For example, the
// third rounding button, RadioButtonCalcTypeUp, gets id 2.
QButtonGroup* RadioGroup(QGroupBox* box, std::initializer_list<std::pair<const char*, const char*>> buttons)
{
    auto* group = new QButtonGroup(box);
    auto* layout = new QHBoxLayout(box);
    int id = 0;
    for (const auto& [name, caption] : buttons) {
        auto* button = new QRadioButton(ShownText(caption), box);
        button->setObjectName(name);
        group->addButton(button, id++);
        layout->addWidget(button);
    }
    return group;
}

// A value with no button of that id leaves the group as it was.
void Check(QButtonGroup* group, int choice)
{
    if (QAbstractButton* button = group->button(choice))
        button->setChecked(true);
}

QLabel* FolderLabel(const char* name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(300);
    return label;
}

// The folder browser, opened on the folder the label shows.
std::optional<std::filesystem::path> ChooseFolder(const char* title, const std::filesystem::path& shown)
{
    sorvi::platform::FileDialogRequest request;
    request.title = title;
    request.initialFolder = shown;
    // Goes through the platform's current file dialogs. Nothing when the user cancels.
    return sorvi::platform::CurrentFileDialogs()->ChooseFolder(request);
}

} // namespace

TSystemInformationForm::TSystemInformationForm(SystemSettingsModel& model, QWidget* parent)
    : QDialog(parent), model_(model)
{
    setObjectName("SystemInformationForm");
    setWindowTitle(ShownText("Sorvi システム情報の登録"_sj));
    pages_ = new QTabWidget(this);
    pages_->setObjectName("PageControl1");
    AddBasicPage();
    AddRoundingPage();
    AddNewProjectPage();
    AddLabourRatePage();

    // The help button opens the current page's topic; the clamp keeps the index in 0..3 for the
    // table lookup. Enter moves to the next field.
    const sorvi::shellqt::DialogButtons buttons = sorvi::shellqt::MakeDialogButtons(
        *this, [this] { ShowHelp(HH_HELP_CONTEXT, kHelpTopics[std::clamp(pages_->currentIndex(), 0, 3)]); },
        sorvi::shellqt::EnterKey::NextField);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    layout->addLayout(buttons.row);

    // Only the folder labels are shown here; the values arrive with LoadSettings.
    ShowFolders();
}

// 基本設定: screen and labour-rate sizes, the shared and Dorna folders, and
// what the item-master picker takes along.
void TSystemInformationForm::AddBasicPage()
{
    // The page has no parent until addTab, which reparents it.
    auto* basic = new QWidget;
    basic->setObjectName("TabSheet3");
    auto* basicForm = new QFormLayout(basic);
    fontSize_ = SpinBox(kFontSizeRange, "UpDownFontSize", basic);
    screenRows_ = SpinBox(kScreenRowsRange, "UpDownYLineNum", basic);
    labourColumns_ = SpinBox(kLabourColumnsRange, "UpDownBugakariNum", basic);
    basicForm->addRow(ShownText("フォントサイズ"_sj), fontSize_);
    basicForm->addRow(ShownText("画面行数"_sj), screenRows_);
    basicForm->addRow(ShownText("歩掛り数"_sj), labourColumns_);
    layoutFolder_ = FolderLabel("TextLayoutFileFolder", basic);
    auto* layoutButton = new QToolButton(basic);
    layoutButton->setObjectName("SetLayoutFIleFolderButton");
    layoutButton->setText(QStringLiteral("..."));
    auto* layoutRow = new QHBoxLayout;
    layoutRow->addWidget(layoutFolder_, 1);
    layoutRow->addWidget(layoutButton);
    basicForm->addRow(ShownText("Sorvimax共有フォルダ"_sj), layoutRow);
    useDorna_ = new QCheckBox(ShownText("Dornaと連携する"_sj), basic);
    useDorna_->setObjectName("CheckBoxUseDorna");
    dornaFolder_ = FolderLabel("TextDornaFolder", basic);
    dornaButton_ = new QToolButton(basic);
    dornaButton_->setObjectName("SetDnFolderButton");
    dornaButton_->setText(QStringLiteral("..."));
    auto* dornaRow = new QHBoxLayout;
    dornaRow->addWidget(dornaFolder_, 1);
    dornaRow->addWidget(dornaButton_);
    basicForm->addRow(useDorna_, dornaRow);
    auto* underItems = new QGroupBox(ShownText("項目マスター選択指定"_sj), basic);
    underItems->setObjectName("GroupBox7");
    selUnderItems_ = new QRadioButton(ShownText("下層の項目も一緒に選択する"_sj), underItems);
    selUnderItems_->setObjectName("RadioButtonSelUnderItems");
    notSelUnderItems_ = new QRadioButton(ShownText("下層の項目は選択しない"_sj), underItems);
    notSelUnderItems_->setObjectName("RadioButtonNotSelUnderItems");
    auto* underLayout = new QVBoxLayout(underItems);
    underLayout->addWidget(selUnderItems_);
    underLayout->addWidget(notSelUnderItems_);
    basicForm->addRow(underItems);
    pages_->addTab(basic, ShownText("基本設定"_sj));

    // toggled fires only on a change, so LoadSettings also calls UseDornaClick itself.
    connect(useDorna_, &QCheckBox::toggled, this, [this] { UseDornaClick(); });
    // The folder browser opens on the label's folder; a chosen folder goes
    // to the model and into the label.
    connect(layoutButton, &QToolButton::clicked, this, [this] {
        // A cancelled browser leaves both the model and the label unchanged.
        if (const std::optional<std::filesystem::path> folder =
                ChooseFolder(SystemSettingsModel::LayoutFolderTitle(), model_.LayoutFolderLabel())) {
            model_.ChooseLayoutFolder(*folder);
            ShowFolders();
        }
    });
    connect(dornaButton_, &QToolButton::clicked, this, [this] {
        if (const std::optional<std::filesystem::path> folder =
                ChooseFolder(SystemSettingsModel::DornaFolderTitle(), model_.DornaFolderLabel())) {
            model_.ChooseDornaFolder(*folder);
            ShowFolders();
        }
    });
}

// 端数設定: decimals, the rounding of quantity x unit price and the unit of
// the adjusted submitted prices.
void TSystemInformationForm::AddRoundingPage()
{
    auto* rounding = new QWidget;
    rounding->setObjectName("TabSheet1");
    auto* roundingLayout = new QVBoxLayout(rounding);
    auto* decimals = new QGroupBox(ShownText("小数点桁数"_sj), rounding);
    decimals->setObjectName("GroupBox1");
    auto* decimalsForm = new QFormLayout(decimals);
    quantityDecimals_ = SpinBox(kDecimalsRange, "UpDownNumPointDigit", decimals);
    unitPriceDecimals_ = SpinBox(kDecimalsRange, "UpDownTankaPointDigit", decimals);
    decimalsForm->addRow(ShownText("数量"_sj), quantityDecimals_);
    decimalsForm->addRow(ShownText("単価"_sj), unitPriceDecimals_);
    roundingLayout->addWidget(decimals);
    auto* product = new QGroupBox(ShownText("数量×単価  端数処理"_sj), rounding);
    product->setObjectName("GroupBox2");
    auto* productLayout = new QVBoxLayout(product);
    auto* kind = new QGroupBox(ShownText("処理方式"_sj), product);
    kind->setObjectName("GroupBox3");
    rounding_ = RadioGroup(kind, {{"RadioButton4_5", "四捨五入"_sj},
                                  {"RadioButtonCalcTypeCut", "切り捨て"_sj},
                                  {"RadioButtonCalcTypeUp", "切り上げ"_sj}});
    auto* unit = new QGroupBox(ShownText("処理単位"_sj), product);
    unit->setObjectName("GroupBox4");
    amountUnit_ = RadioGroup(unit, {{"RadioButtonCalcRound1", "１円"_sj},
                                    {"RadioButtonCalcRound10", "１０円"_sj},
                                    {"RadioButtonCalcRound100", "１００円"_sj},
                                    {"RadioButtonCalcRound1000", "１０００円"_sj}});
    productLayout->addWidget(kind);
    productLayout->addWidget(unit);
    roundingLayout->addWidget(product);
    auto* adjust = new QGroupBox(ShownText("調整率による提出単価調整最小単位"_sj), rounding);
    adjust->setObjectName("GroupBox5");
    adjustUnit_ = RadioGroup(adjust, {{"RadioButtonAdjustRound1", "１円"_sj},
                                      {"RadioButtonAdjustRound10", "１０円"_sj},
                                      {"RadioButtonAdjustRound100", "１００円"_sj},
                                      {"RadioButtonAdjustRound1000", "１０００円"_sj}});
    roundingLayout->addWidget(adjust);
    roundingLayout->addStretch();
    pages_->addTab(rounding, ShownText("端数設定"_sj));
}

// 新規工事初期設定: the rates and priority a new estimate starts with.
void TSystemInformationForm::AddNewProjectPage()
{
    auto* defaults = new QWidget;
    defaults->setObjectName("TabSheet2");
    auto* defaultsForm = new QFormLayout(defaults);
    costRate_ = SpinBox(kCostRateRange, "UpDownGenkaRate", defaults);
    adjustRate_ = SpinBox(kAdjustRateRange, "UpDownAdjustRate", defaults);
    taxRate_ = SpinBox(kTaxRateRange, "UpDownTaxRate", defaults);
    for (QSpinBox* box : {costRate_, adjustRate_, taxRate_})
        box->setSuffix(ShownText(" ％"_sj));
    defaultsForm->addRow(ShownText("原価率"_sj), costRate_);
    defaultsForm->addRow(ShownText("調整率"_sj), adjustRate_);
    defaultsForm->addRow(ShownText("消費税率"_sj), taxRate_);
    const sorvi::shellqt::PriorityButtons priority = sorvi::shellqt::MakePriorityGroup("GroupBox6", defaults);
    fromEstim_ = priority.fromEstim;
    fromYosan_ = priority.fromYosan;
    defaultsForm->addRow(priority.box);
    pages_->addTab(defaults, ShownText("新規工事初期設定"_sj));
}

// 歩掛設定: the grid of the labour-rate columns.
void TSystemInformationForm::AddLabourRatePage()
{
    // The table has no parent until it is added to the page layout below.
    grid_ = new QTableWidget(LabourRateGrid::kRows, LabourRateGrid::kColumns);
    grid_->setObjectName("StringGrid1");
    QStringList titles;
    for (int c = 1; c <= LabourRateGrid::kColumns; ++c)
        titles << ShownText(LabourRateGrid::ColumnTitle(c));
    grid_->setHorizontalHeaderLabels(titles);
    grid_->setItemDelegate(new LabourRateDelegate(model_.Grid(), grid_));
    // AllEditTriggers starts editing as soon as a key is typed on a cell.
    grid_->setEditTriggers(QAbstractItemView::AllEditTriggers);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid_->verticalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The row-number header takes the first design width. Field column c takes entry c + 1.
    grid_->verticalHeader()->setFixedWidth(kColumnWidths[0]);
    grid_->verticalHeader()->setDefaultSectionSize(kRowHeight);
    for (int c = 0; c < LabourRateGrid::kColumns; ++c)
        grid_->setColumnWidth(c, kColumnWidths[c + 1]);
    // The design widths add up to 45 + 81 + 187 + 93 + 94 = 500. With 24 added that is 524, below
    // the 600 cap, so the minimum is 524.
    int gridWidth = 0;
    for (int width : kColumnWidths)
        gridWidth += width;
    grid_->setMinimumWidth(std::min(gridWidth + 24, 600));
    auto* labour = new QWidget;
    labour->setObjectName("TabSheet4");
    auto* labourLayout = new QVBoxLayout(labour);
    labourLayout->addWidget(grid_);
    pages_->addTab(labour, ShownText("歩掛設定"_sj));

    // cellChanged also fires for each setItem during LoadSettings; GridEdited drops those while
    // filling_ is set.
    connect(grid_, &QTableWidget::cellChanged, this, [this](int row, int column) { GridEdited(row, column); });
}

void TSystemInformationForm::ShowFolders()
{
    using sorvi::platform::qt::PathToQString;
    // A path that cannot be shown leaves the label empty.
    layoutFolder_->setText(PathToQString(model_.LayoutFolderLabel()).value_or(QString()));
    dornaFolder_->setText(PathToQString(model_.DornaFolderLabel()).value_or(QString()));
}

void TSystemInformationForm::LoadSettings()
{
    // The model is loaded first, so Values holds the stored settings when they are shown.
    model_.LoadSettings();
    const SystemSettingsValues& v = model_.Values();
    filling_ = true;
    fontSize_->setValue(v.fontSize);
    screenRows_->setValue(v.screenRows);
    labourColumns_->setValue(v.labourColumns);
    quantityDecimals_->setValue(v.quantityDecimals);
    unitPriceDecimals_->setValue(v.unitPriceDecimals);
    Check(rounding_, v.roundingKind);
    Check(amountUnit_, v.amountUnit);
    Check(adjustUnit_, v.adjustedPriceUnit);
    // Any non-zero noSubItems checks the not-select button; 0 checks the select button.
    notSelUnderItems_->setChecked(v.noSubItems != 0);
    selUnderItems_->setChecked(v.noSubItems == 0);
    useDorna_->setChecked(v.linkDorna);
    // Called directly because setChecked with an unchanged value emits no toggled.
    UseDornaClick();
    costRate_->setValue(v.costRate);
    adjustRate_->setValue(v.adjustRate);
    taxRate_->setValue(v.taxRate);
    // priorityMode 0 checks fromEstim_; any other value checks fromYosan_.
    fromEstim_->setChecked(v.priorityMode == 0);
    fromYosan_->setChecked(v.priorityMode != 0);
    for (int r = 0; r < LabourRateGrid::kRows; ++r)
        for (int c = 0; c < LabourRateGrid::kColumns; ++c) {
            // Each load makes new items; setItem replaces the old ones, and the table owns them.
            auto* item = new QTableWidgetItem(ShownText(model_.Grid().CellText(r + 1, c + 1)));
            grid_->setItem(r, c, item);
        }
    filling_ = false;
}

void TSystemInformationForm::UseDornaClick()
{
    dornaFolder_->setEnabled(useDorna_->isChecked());
    dornaButton_->setEnabled(useDorna_->isChecked());
}

void TSystemInformationForm::GridEdited(int row, int column)
{
    if (filling_)
        return;
    const QTableWidgetItem* item = grid_->item(row, column);
    // A cell with no item counts as empty text. The text is converted to CP932 before it goes to
    // the model's 1-based cell.
    model_.Grid().SetCellText(row + 1, column + 1, sorvi::shellqt::Cp932Of(item != nullptr ? item->text() : QString()));
}

void TSystemInformationForm::keyPressEvent(QKeyEvent* event)
{
    // Outside the grid, Enter moves focus to the next control instead of reaching QDialog, which
    // would press the default button.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !grid_->hasFocus()) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TSystemInformationForm::accept()
{
    // A price out of its range (one read from the labour-rate file) is
    // named, and the dialog stays on its cell to correct.
    if (const std::optional<LabourRateGrid::Cell> wrong = model_.Grid().PriceOutOfRange()) {
        MsgWarning(LabourRateGrid::PriceRangeMessage(*wrong).c_str(), SystemSettingsCaption());
        // The grid's parent is its page widget, so this switches to the labour-rate tab.
        pages_->setCurrentWidget(grid_->parentWidget());
        grid_->setCurrentCell(wrong->row - 1, wrong->column - 1);
        grid_->setFocus();
        return;
    }
    // Grid cells and folders are already in the model; only the other controls are copied here.
    SystemSettingsValues& v = model_.Values();
    v.fontSize = fontSize_->value();
    v.screenRows = screenRows_->value();
    v.labourColumns = labourColumns_->value();
    v.quantityDecimals = quantityDecimals_->value();
    v.unitPriceDecimals = unitPriceDecimals_->value();
    // checkedId gives the RadioGroup id, or -1 when no button is checked.
    v.roundingKind = rounding_->checkedId();
    v.amountUnit = amountUnit_->checkedId();
    v.adjustedPriceUnit = adjustUnit_->checkedId();
    v.noSubItems = notSelUnderItems_->isChecked() ? 1 : 0;
    v.linkDorna = useDorna_->isChecked();
    v.costRate = costRate_->value();
    v.adjustRate = adjustRate_->value();
    v.taxRate = taxRate_->value();
    v.priorityMode = fromEstim_->isChecked() ? 0 : 1;
    // The model's Ok runs before the dialog closes with accepted.
    model_.Ok();
    QDialog::accept();
}
