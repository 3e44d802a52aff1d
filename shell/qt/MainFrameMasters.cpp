// The main window's item-master box and the masters of the layout folder:
// the box shows the item-master files the reload lists (shell/startup's
// MasterReload), a choice in it loads that item master, and the idle turn
// lets the reload look at the folder's watch.
#include "shell/qt/MainFrame.h"

#include "shell/qt/AppForm.h"
#include "shell/qt/DocumentWindowsHost.h"
#include "platform/qt/ExComboBox.h"
#include "shell/qt/QtMainActions.h"
#include "common/text/SjisLiteral.h"
#include "platform/qt/QtText.h"

#include <QPointer>

using sorvi::platform::qt::FromQString;
using sorvi::platform::qt::ToQString;

namespace {

constexpr int kItemMasterBoxWidth = 201;

// The reload's list of item-master names shown in the toolbar's combo box.
class ItemMasterComboBox final : public sorvi::startup::ItemMasterBox {
public:
    explicit ItemMasterComboBox(TExComboBox* box) : box_(box) {}

    void Append(const std::string& name) override
    {
        if (box_)
            box_->addItem(ToQString(name));
    }
    void Remove(int index) override
    {
        if (box_)
            box_->removeItem(index);
    }
    void Clear() override
    {
        if (box_)
            box_->clear();
    }
    void Select(int index) override
    {
        if (box_)
            box_->setCurrentIndex(index);
    }

private:
    QPointer<TExComboBox> box_;
};

} // namespace

void TQzMainFrame::SetUpItemMasterBox()
{
    TExComboBox* box = actions_->ItemMasterFileComboBox();
    if (box != nullptr) {
        // A list to choose from, not a text to edit.
        box->setEditable(false);
        box->setFixedWidth(kItemMasterBoxWidth);
        const QString hint = ToQString("項目マスターファイル"_sj);
        box->setToolTip(hint);
        box->setStatusTip(hint);
        connect(box, &QComboBox::activated, this, [this] { ItemMasterFileComboBoxChange(); });
        connect(box, &TExComboBox::OnDropDownClose, this, [this] { ItemMasterFileComboBoxDropDownClose(); });
    }
    itemMasterBox_ = std::make_unique<ItemMasterComboBox>(box);
    session_.Objects().SetMasterViews(itemMasterBox_.get(), &documents_->List());
}

int TQzMainFrame::ReloadMasters()
{
    sorvi::startup::MasterReload* reload = session_.Objects().Reload();
    return reload != nullptr ? reload->ReloadMasters() : 0;
}

void TQzMainFrame::MastersIdle()
{
    if (sorvi::startup::MasterReload* reload = session_.Objects().Reload())
        reload->IdleTurn();
}

void TQzMainFrame::ItemMasterFileComboBoxChange()
{
    TExComboBox* box = actions_->ItemMasterFileComboBox();
    sorvi::startup::MasterReload* reload = session_.Objects().Reload();
    if (box == nullptr || reload == nullptr)
        return;
    // The items came from CP932 names: each goes back whole.
    if (const std::optional<std::string> name = FromQString(box->currentText()))
        reload->ChooseItemMaster(*name);
    if (box->hasFocus())
        FocusActiveDocument();
}

void TQzMainFrame::ItemMasterFileComboBoxDropDownClose()
{
    FocusActiveDocument();
}

// Typing goes on in the document: its window takes the focus, which shows
// its caret.
void TQzMainFrame::FocusActiveDocument()
{
    if (TAppForm* form = ActiveForm())
        form->setFocus(Qt::OtherFocusReason);
}
