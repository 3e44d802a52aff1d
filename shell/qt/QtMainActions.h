#pragma once
// The main window's actions as QActions, with the main menu, the two
// toolbars and the pop-up menus built from the action table
// (shell/commands). The actions that queue a command or a mapped key run
// through a CommandTarget (the main window); the others call the handler the
// main window gave for them. The idle turn's states are applied here.
#include "shell/commands/ActionState.h"

#include <QIcon>
#include <QObject>

#include <array>
#include <functional>
#include <span>
#include <vector>

class QAction;
class QActionGroup;
class QMainWindow;
class QMenu;
class QMenuBar;
class QStyle;
class QToolBar;
class TExComboBox;

namespace sorvi::shellqt {

class QtMainActions final : public QObject {
    Q_OBJECT

public:
    // Builds the actions, window's main menu, both toolbars' items and the
    // pop-up menus; startPopup (the main window's MainFramePopupMenu) gets
    // its items too. The queuing actions post to target; opening tells
    // whether a document window is being opened.
    QtMainActions(QMainWindow& window, QToolBar& toolBar1, QToolBar& toolBar2, QMenu& startPopup,
                  commands::CommandTarget& target, std::function<bool()> opening);

    QAction* Get(commands::Action action) const;
    QMenuBar* MainMenu1() const { return mainMenu_; }
    // A pop-up menu: EditPopupMenu, PasteDataPopupMenu, LineTypePopupMenu,
    // DispTreePopup or MainFramePopupMenu.
    QMenu* Popup(commands::Bar bar) const;
    // A sub-menu by its object name ("MenuPriceSurvey", "PopupLineType").
    QMenu* SubMenu(const QString& name) const;
    // The item-master box of ToolBar2 and the drop-down menu of the open
    // button of ToolBar1 (the recent files).
    TExComboBox* ItemMasterFileComboBox() const { return itemMasterBox_; }
    QMenu* OpendFileListPopup() const { return openDropDown_; }
    // The style of every menu built here: checked items show their marks
    // beside their icons.
    QStyle* MenuStyle() const { return menuStyle_; }

    // Where the recent files (ItemKind::RecentFiles) or the window list
    // (ItemKind::WindowList) go: their items are inserted into menu before
    // `before` (null: appended).
    struct Place {
        QMenu* menu;
        QAction* before;
    };
    std::vector<Place> Places(commands::ItemKind kind) const;

    // The handler of an action carried out by the user-interface thread, or
    // of the items without an action (ItemKind::HomePage).
    void OnTriggered(commands::Action action, std::function<void()> handler);
    void OnHomePage(std::function<void()> handler);

    // The idle turn's result: enabled and checked states, sub-menus and the
    // item-master box.
    void Apply(const commands::ActionStates& states);
    const commands::ActionStates& States() const { return states_; }
    // Called each time one of the menus built here is about to pop up, so
    // that it shows the commands' states as they are at that moment, not
    // as the last idle turn left them (a key pressed in the menu at once
    // would otherwise find the item it names still disabled, and be lost).
    void BeforeMenuShows(std::function<void()> refresh) { beforeMenuShows_ = std::move(refresh); }

private:
    void Fill(QMenu& menu, std::span<const commands::MenuItem> items);
    void FillToolBar(QToolBar& toolBar, std::span<const commands::MenuItem> items);
    QMenu* MakeMenu(QWidget* parent, const char* name);
    void RefreshBeforeShowing(QMenu& menu);
    void Triggered(commands::Action action);

    QMainWindow& window_;
    commands::CommandTarget& target_;
    std::function<bool()> opening_;
    QStyle* menuStyle_; // a child of this object
    std::array<QAction*, commands::kActionCount> actions_{};
    std::array<std::function<void()>, commands::kActionCount> handlers_{};
    std::function<void()> homePage_;
    std::function<void()> beforeMenuShows_;
    QMenuBar* mainMenu_ = nullptr;
    std::array<QMenu*, static_cast<int>(commands::Bar::Count)> popups_{};
    std::vector<std::pair<commands::SubMenuRole, QMenu*>> roleMenus_;
    std::vector<std::pair<commands::ItemKind, Place>> places_;
    TExComboBox* itemMasterBox_ = nullptr;
    QMenu* openDropDown_ = nullptr;
    commands::ActionStates states_;
};

// The icon of an action on the toolbars, drawn here when first shown; a null
// icon for the actions shown by their captions only.
QIcon ActionIcon(commands::Action action);

} // namespace sorvi::shellqt
