/*
 * Builds the two exchange dialogs over their models. Each dialog reads its model again on every
 * showing, so a reused dialog shows the model's current state. Changes go into the model as the
 * user makes them, not on OK. The Pelto dialog's OK is passed through the model's Ok check on the
 * transfer, and the dialog stays open while that check fails.
 */
#include "shell/qt/ExchangeForms.h"

#include "shell/qt/EstimDialogControls.h"
#include "platform/Services.h"
#include "platform/qt/QtText.h"
#include "common/system/Help.h"
#include "common/text/SjisLiteral.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

using namespace sorvi::dialogs;
using sorvi::shellqt::ShownText;

namespace {

constexpr long kPeltoHelpTopic = 903030;

} // namespace

TSelectBCSTypeForm::TSelectBCSTypeForm(BcsTypeModel& model, QWidget* parent)
    : QDialog(parent), model_(model), budget_(new QRadioButton(this)), estimate_(new QRadioButton(this))
{
    setObjectName("SelectBCSTypeForm");
    budget_->setObjectName("RadioButtonYosan");
    estimate_->setObjectName("RadioButtonEstim");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(budget_);
    layout->addWidget(estimate_);
    layout->addLayout(sorvi::shellqt::MakeDialogButtons(*this, {}).row);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // A choice stays in the form, also when the dialog is cancelled.
    connect(budget_, &QRadioButton::toggled, this, [this](bool on) { model_.ChooseBudget(on); });
}

void TSelectBCSTypeForm::showEvent(QShowEvent* event)
{
    setWindowTitle(ShownText(model_.Caption()));
    budget_->setText(ShownText(model_.BudgetCaption()));
    estimate_->setText(ShownText(model_.EstimateCaption()));
    (model_.Budget() ? budget_ : estimate_)->setChecked(true);
    QDialog::showEvent(event);
}

TSendPeltoForm::TSendPeltoForm(PeltoTransferModel& model, QWidget* parent)
    : QDialog(parent), model_(model), folder_(new QLabel(this)), level_(new QSpinBox(this)), ok_(nullptr)
{
    setObjectName("SendPeltoForm");
    setWindowTitle(ShownText("Peltoへデータを転送する"_sj));
    folder_->setObjectName("TextPeltoFolder");
    folder_->setFrameShape(QFrame::Panel);
    folder_->setFrameShadow(QFrame::Sunken);
    folder_->setMinimumWidth(280);
    auto* choose = new QToolButton(this);
    choose->setObjectName("SetPeltoFolderButton");
    choose->setText(QStringLiteral("..."));
    level_->setObjectName("UpDownDataLevel");
    // setValue clamps into this range, so a model level outside it is shown as the nearest end,
    // and that clamped value then reaches the model through valueChanged.
    level_->setRange(PeltoTransferModel::kMinLevel, PeltoTransferModel::kMaxLevel);
    sorvi::shellqt::SetInputMethodOpen(*level_, false);

    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(folder_, 1);
    folderRow->addWidget(choose);
    auto* levelRow = new QHBoxLayout;
    levelRow->addWidget(new QLabel(ShownText("転送する階層"_sj), this));
    levelRow->addWidget(level_);
    levelRow->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(ShownText("Peltoのフォルダ"_sj), this));
    layout->addLayout(folderRow);
    layout->addLayout(levelRow);
    const sorvi::shellqt::DialogButtons buttons =
        sorvi::shellqt::MakeDialogButtons(*this, [] { ShowHelp(HH_HELP_CONTEXT, kPeltoHelpTopic); });
    ok_ = buttons.ok;
    layout->addLayout(buttons.row);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(level_, &QSpinBox::valueChanged, this, [this](int level) { model_.SetLevel(level); });
    connect(choose, &QToolButton::clicked, this, [this] {
        // A cancelled folder dialog gives no value and leaves both the model and the label as they
        // were.
        if (const auto folder = sorvi::platform::CurrentFileDialogs()->ChooseFolder(
                {PeltoTransferModel::FolderTitle(), "", model_.FolderLabel(), ""})) {
            model_.ChooseFolder(*folder);
            ShowFolder();
        }
    });
}

void TSendPeltoForm::ShowFolder()
{
    // A folder that cannot be shown as text leaves the label empty.
    folder_->setText(sorvi::platform::qt::PathToQString(model_.FolderLabel()).value_or(QString()));
}

void TSendPeltoForm::showEvent(QShowEvent* event)
{
    ShowFolder();
    level_->setValue(model_.Level());
    QDialog::showEvent(event);
}

void TSendPeltoForm::accept()
{
    // While Ok refuses, the dialog stays open.
    if (model_.Ok(transfer_))
        QDialog::accept();
}
