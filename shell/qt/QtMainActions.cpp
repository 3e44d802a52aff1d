/*
 * Builds one QAction per entry of the action table, then lays out the main menu, both toolbars and
 * the pop-up menus from the bar definitions, so every bar shows those same shared actions. Get
 * looks actions up by their enum value, which means actions_ must be filled before Fill and
 * FillToolBar run. A triggered action goes through Triggered: actions not routed to the UI thread
 * are queued to the CommandTarget, and the rest call the handler given through OnTriggered. Apply
 * pushes each idle turn's states onto the actions, the role sub-menus and the item-master box, and
 * keeps them in states_ as the input for the next computation. Every menu made here shares
 * menuStyle_ and calls beforeMenuShows_ just before it pops up.
 */
#include "shell/qt/QtMainActions.h"

#include "platform/qt/ExComboBox.h"
#include "screen/program/CommandIds.h"
#include "shell/qt/MenuMarkStyle.h"
#include "common/canvas/FontSubstitution.h"
#include "common/io/TestWitness.h"
#include "common/text/SjisLiteral.h"
#include "platform/qt/DeferredIcon.h"
#include "platform/qt/QtText.h"

#include <QAction>
#include <QActionGroup>
#include <QCursor>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QToolBar>
#include <QToolButton>

using namespace sorvi::commands;

namespace sorvi::shellqt {

namespace {

using enum Action;

// Every caption, hint and glyph of the tables is CP932 text and reaches Qt through this
// conversion.
QString Text(const char* cp932)
{
    return sorvi::platform::qt::ToQString(cp932);
}

// The toolbars' icons: a coloured tile with a glyph, or a small chart.
struct IconSpec {
    Action action;
    const char* glyph; // CP932; null for a chart
    QRgb colour;
};

// clang-format off
constexpr IconSpec kIcons[] = {
    {FileNew, "新"_sj, 0x2e7d32},        {FileOpen, "開"_sj, 0xc08a00},       {FileSave, "保"_sj, 0x1565c0},
    {FilePrint, "印"_sj, 0x455a64},      {EditCt, "切"_sj, 0x8e244d},         {EditCopy, "写"_sj, 0x6a1b9a},
    {EditPaste, "貼"_sj, 0x4527a0},      {SetKojiInformation, "工"_sj, 0x00695c}, {EditFind, "検"_sj, 0x283593},
    {EditFindPrev, "前"_sj, 0x283593},   {EditReCalc, "計"_sj, 0xbf360c},     {SetCursorMoveVertiacal, "↓"_sj, 0x37474f},
    {SetBunrui, "業"_sj, 0x558b2f},      {SetDaika, "代"_sj, 0x6d4c41},       {EditSelectItem, "項"_sj, 0x00838f},
    {EditEditItem, "編"_sj, 0x00838f},   {HelpContents, "?", 0x1565c0},       {GoDown, "↓"_sj, 0x2e7d32},
    {GoUp, "↑"_sj, 0x2e7d32},            {GoNextBrother, "→"_sj, 0x2e7d32},   {GoPrevBrother, "←"_sj, 0x2e7d32},
    {ShowInputYosan, "1", 0x5d4037},     {ShowInput_Estim, "2", 0x5d4037},    {ShowInputEstim, "3", 0x5d4037},
    {ShowInputBunrui, "4", 0x5d4037},    {ShowInputYosan4, "5", 0x5d4037},    {ShowInputBugakari, "6", 0x5d4037},
    {ShowInputTekiyo, "7", 0x5d4037},    {ShowInputDndata, "8", 0x5d4037},    {ShowTree, "木"_sj, 0x33691e},
    {ShowPieChart, nullptr, 0},          {ShowBarChart, nullptr, 0},          {ShowBarChart2, nullptr, 0},
};
// clang-format on

void DrawChart(QPainter& p, Action action)
{
    // A pie is a full blue disc with a yellow 120-degree wedge drawn over it. Qt counts angles in
    // sixteenths of a degree, so 90 * 16 starts the wedge at twelve o'clock and it runs
    // counter-clockwise.
    p.setPen(QColor(0x30, 0x30, 0x30));
    if (action == ShowPieChart) {
        p.setBrush(QColor(0x42, 0x85, 0xf4));
        p.drawEllipse(1, 1, 13, 13);
        p.setBrush(QColor(0xf4, 0xb4, 0x00));
        p.drawPie(1, 1, 13, 13, 90 * 16, 120 * 16);
        return;
    }
    // There are four bars, each 2 px wide, one every 4 px, standing on y = 15. For example, bar 3
    // has height 13, so its rect starts at x = 13 and y = 2. ShowBarChart alternates blue and red,
    // with odd bars red; ShowBarChart2 draws every bar red.
    const int heights[] = {6, 11, 8, 13};
    for (int i = 0; i < 4; ++i) {
        const bool second = action == ShowBarChart2 || i % 2 == 1;
        p.setBrush(second ? QColor(0xdb, 0x44, 0x37) : QColor(0x42, 0x85, 0xf4));
        p.drawRect(1 + i * 4, 15 - heights[i], 2, heights[i]);
    }
}

QPixmap DrawIcon(const IconSpec& spec)
{
    QPixmap pixmap(16, 16);
    // The transparent fill leaves the corners outside the rounded tile clear.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    if (spec.glyph == nullptr) {
        DrawChart(p, spec.action);
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgb(spec.colour));
        p.drawRoundedRect(0, 0, 16, 16, 3, 3);
        // The screen's font, which the program has open anyway: the default
        // font's bold face would be one more font file read for a few
        // letters and digits.
        QFont font(QString::fromStdString(sorvi::canvas::FontFamilyFor("ＭＳ ゴシック"_sj)));
        // A 12 px bold glyph is centred in the 16 px tile.
        font.setPixelSize(12);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, Text(spec.glyph));
    }
    return pixmap;
}

} // namespace

QIcon ActionIcon(Action action)
{
    // The first entry of kIcons that matches wins; an action with no entry gets a null icon and is
    // shown by its caption alone.
    for (const IconSpec& spec : kIcons) {
        if (spec.action == action)
            // Drawn when a toolbar button or menu item first shows it, after
            // the main window has appeared.
            return sorvi::platform::qt::DeferredIcon([spec] { return DrawIcon(spec); });
    }
    return {};
}

QtMainActions::QtMainActions(QMainWindow& window, QToolBar& toolBar1, QToolBar& toolBar2, QMenu& startPopup,
                             CommandTarget& target, std::function<bool()> opening)
    : QObject(&window), window_(window), target_(target), opening_(std::move(opening)), menuStyle_(new MenuMarkStyle)
{
    // QWidget::setStyle does not take ownership, so the style is parented to this object and
    // deleted with it.
    menuStyle_->setParent(this);
    // startPopup is made by the window, not by MakeMenu, so it gets the shared style and the
    // refresh hook here.
    startPopup.setStyle(menuStyle_);
    RefreshBeforeShowing(startPopup);
    // With ExclusiveOptional, at most one action per group is checked but none need be, so Apply
    // can clear every check in a group.
    QActionGroup* rowKinds = new QActionGroup(this);
    QActionGroup* screens = new QActionGroup(this);
    for (QActionGroup* group : {rowKinds, screens})
        group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (const ActionDef& def : ActionTable()) {
        QAction* a = new QAction(Text(def.caption), this);
        a->setObjectName(QString::fromLatin1(def.name));
        a->setIcon(ActionIcon(def.action));
        // An empty hint leaves the tooltip and status tip unset; likewise, an empty shortcut sets
        // no key sequence.
        if (*def.hint != '\0') {
            a->setToolTip(Text(def.hint));
            a->setStatusTip(Text(def.hint));
        }
        if (*def.shortcut != '\0')
            a->setShortcut(QKeySequence(QString::fromLatin1(def.shortcut)));
        a->setCheckable(def.checkable);
        if (def.group == CheckGroup::RowKind)
            rowKinds->addAction(a);
        else if (def.group == CheckGroup::InputScreen)
            screens->addAction(a);
        // The lambda captures the enum value rather than def, and every trigger is funnelled
        // through Triggered.
        connect(a, &QAction::triggered, this, [this, action = def.action] { Triggered(action); });
        // Get, Apply and the bars all index actions_ by the enum value; slots for actions the
        // table lacks stay null.
        actions_[static_cast<std::size_t>(def.action)] = a;
    }
    // The shortcuts work wherever the main window has the focus.
    for (QAction* a : actions_)
        window.addAction(a);

    // Each top-level item of MainMenu1 becomes a menu on the bar, filled recursively by Fill.
    mainMenu_ = new QMenuBar(&window);
    mainMenu_->setObjectName("MainMenu1");
    for (const MenuItem& item : BarOf(Bar::MainMenu1).items) {
        QMenu* menu = MakeMenu(mainMenu_, item.name);
        menu->setTitle(Text(item.caption));
        Fill(*menu, item.items);
        mainMenu_->addMenu(menu);
    }
    window.setMenuBar(mainMenu_);

    FillToolBar(toolBar1, BarOf(Bar::ToolBar1).items);
    FillToolBar(toolBar2, BarOf(Bar::ToolBar2).items);

    // Every remaining bar becomes a pop-up menu, indexed in popups_ by its Bar value.
    // MainFramePopupMenu reuses startPopup instead of making a new menu.
    for (const BarDef& bar : Bars()) {
        if (bar.bar == Bar::MainMenu1 || bar.bar == Bar::ToolBar1 || bar.bar == Bar::ToolBar2)
            continue;
        QMenu* menu = bar.bar == Bar::MainFramePopupMenu ? &startPopup : MakeMenu(&window, bar.name);
        menu->setObjectName(QString::fromLatin1(bar.name));
        Fill(*menu, bar.items);
        popups_[static_cast<std::size_t>(bar.bar)] = menu;
    }

    // Until the first idle turn everything that needs a document is off.
    Apply(ComputeActionStates({}, states_));
}

QAction* QtMainActions::Get(Action action) const
{
    return actions_[static_cast<std::size_t>(action)];
}

QMenu* QtMainActions::Popup(Bar bar) const
{
    return popups_[static_cast<std::size_t>(bar)];
}

QMenu* QtMainActions::SubMenu(const QString& name) const
{
    // findChild searches all descendants of the window recursively. Menus from MakeMenu hang from
    // the window or from other menus, so any of them can be found; the result is null when no menu
    // has that name.
    return window_.findChild<QMenu*>(name);
}

std::vector<QtMainActions::Place> QtMainActions::Places(ItemKind kind) const
{
    std::vector<Place> out;
    // The places come back in the order Fill recorded them.
    for (const auto& [k, place] : places_)
        if (k == kind)
            out.push_back(place);
    return out;
}

void QtMainActions::OnTriggered(Action action, std::function<void()> handler)
{
    // This replaces any earlier handler. Triggered consults it only for actions routed to the UI
    // thread.
    handlers_[static_cast<std::size_t>(action)] = std::move(handler);
}

void QtMainActions::OnHomePage(std::function<void()> handler)
{
    homePage_ = std::move(handler);
}

QMenu* QtMainActions::MakeMenu(QWidget* parent, const char* name)
{
    QMenu* menu = new QMenu(parent);
    menu->setObjectName(QString::fromLatin1(name));
    // The check and radio marks stand beside the icons.
    menu->setStyle(menuStyle_);
    RefreshBeforeShowing(*menu);
    return menu;
}

void QtMainActions::RefreshBeforeShowing(QMenu& menu)
{
    // The hook is read each time a menu shows, so BeforeMenuShows may be called after the menus
    // are built.
    connect(&menu, &QMenu::aboutToShow, this, [this] {
        if (beforeMenuShows_)
            beforeMenuShows_();
    });
}

void QtMainActions::Fill(QMenu& menu, std::span<const MenuItem> items)
{
    // A RecentFiles or WindowList marker adds nothing itself; it waits here and is recorded with
    // the next item added to the same menu as its insertion point. For example, with [A,
    // RecentFiles, Separator, B], the recent files are placed before the separator, so they land
    // between A and it.
    std::vector<ItemKind> pending; // places that wait for the next item
    auto place = [&](QAction* at) {
        for (ItemKind kind : pending)
            places_.push_back({kind, Place{&menu, at}});
        pending.clear();
    };
    for (const MenuItem& item : items) {
        QAction* added = nullptr;
        switch (item.kind) {
        case ItemKind::Action:
        // Inside a menu, the open drop-down is just its action.
        case ItemKind::OpenDropDown:
            added = Get(item.action);
            menu.addAction(added);
            break;
        case ItemKind::SubMenu: {
            QMenu* sub = MakeMenu(&menu, item.name);
            sub->setTitle(Text(item.caption));
            Fill(*sub, item.items);
            // addMenu returns the sub-menu's menuAction, which serves as the anchor for any
            // pending places.
            added = menu.addMenu(sub);
            if (item.role != SubMenuRole::None)
                roleMenus_.emplace_back(item.role, sub);
            break;
        }
        case ItemKind::Separator: added = menu.addSeparator(); break;
        case ItemKind::RecentFiles:
        // The continue skips naming and placing, so the marker stays pending for the next item.
        case ItemKind::WindowList: pending.push_back(item.kind); continue;
        case ItemKind::HomePage:
            // homePage_ is read when the item is clicked, so OnHomePage may be called after
            // construction.
            added = menu.addAction(Text(item.caption), this, [this] {
                if (homePage_)
                    homePage_();
            });
            break;
        case ItemKind::TreeJump:
        case ItemKind::TreeBack: {
            // The tree jump and back items have no table action and post a command id straight to
            // the target.
            const int id = item.kind == ItemKind::TreeJump ? cmd::TreeJump : cmd::TreeBack;
            added = menu.addAction(Text(item.caption), this, [this, id] { target_.PostCommand(id); });
            break;
        }
        // An item-master box adds nothing to a menu, and any pending markers keep waiting.
        case ItemKind::ItemMasterBox: continue;
        }
        // A sub-menu already got its object name from MakeMenu.
        if (*item.name != '\0' && item.kind != ItemKind::SubMenu && added)
            added->setObjectName(QString::fromLatin1(item.name));
        place(added);
    }
    // Markers that end the list get a null anchor, which means their items are appended.
    place(nullptr);
}

void QtMainActions::FillToolBar(QToolBar& toolBar, std::span<const MenuItem> items)
{
    for (const MenuItem& item : items) {
        switch (item.kind) {
        case ItemKind::Action: toolBar.addAction(Get(item.action)); break;
        case ItemKind::Separator: toolBar.addSeparator(); break;
        case ItemKind::OpenDropDown: {
            // The open button: a click opens, its arrow shows the recent
            // files.
            openDropDown_ = MakeMenu(&window_, item.name);
            QToolButton* button = new QToolButton(&toolBar);
            button->setObjectName("OpenFileButton");
            button->setDefaultAction(Get(item.action));
            button->setMenu(openDropDown_);
            // With MenuButtonPopup, a click on the button runs the default action, and only the
            // arrow opens the menu.
            button->setPopupMode(QToolButton::MenuButtonPopup);
            toolBar.addWidget(button);
            break;
        }
        case ItemKind::ItemMasterBox:
            itemMasterBox_ = new TExComboBox(&toolBar);
            itemMasterBox_->setObjectName(QString::fromLatin1(item.name));
            toolBar.addWidget(itemMasterBox_);
            break;
        // These kinds have no toolbar form and are skipped.
        case ItemKind::SubMenu:
        case ItemKind::RecentFiles:
        case ItemKind::WindowList:
        case ItemKind::HomePage:
        case ItemKind::TreeJump:
        case ItemKind::TreeBack: break;
        }
    }
}

void QtMainActions::Triggered(Action action)
{
    const ActionDef& def = Def(action);
    // Queued actions go to the target together with the result of opening_(), asked afresh at each
    // trigger.
    if (def.route != Route::UiThread) {
        RunQueuedAction(action, opening_(), target_);
        return;
    }
    // A UI-thread action with no handler does nothing.
    if (const auto& handler = handlers_[static_cast<std::size_t>(action)])
        handler();
}

void QtMainActions::Apply(const ActionStates& states)
{
    // The states are kept before they are applied; the constructor passes states_ back into
    // ComputeActionStates, and States() returns them.
    states_ = states;
    for (int i = 0; i < kActionCount; ++i) {
        QAction* a = actions_[static_cast<std::size_t>(i)];
        const bool enabled = states.enabled[static_cast<std::size_t>(i)];
        // Under a test log, each change of a command's state, so that a
        // journey can wait until a command takes its key.
        if (enabled != a->isEnabled())
            sorvi::io::WriteTestWitness("action " + a->objectName().toStdString() + (enabled ? " on" : " off"));
        a->setEnabled(enabled);
        // Only checkable actions take a check state; the others ignore states.checked.
        if (a->isCheckable())
            a->setChecked(states.checked[static_cast<std::size_t>(i)]);
    }
    for (const auto& [role, menu] : roleMenus_) {
        // Roles other than these three leave their sub-menu always enabled.
        const bool on = role == SubMenuRole::DataPrint     ? states.dataPrintMenu
                        : role == SubMenuRole::LineType    ? states.lineTypeMenu
                        : role == SubMenuRole::PriceSurvey ? states.priceSurveyMenu
                                                           : true;
        // Disabling the menuAction greys out the sub-menu's entry in its parent menu.
        menu->menuAction()->setEnabled(on);
    }
    if (itemMasterBox_)
        itemMasterBox_->setEnabled(states.itemMasterBox);
}

} // namespace sorvi::shellqt
