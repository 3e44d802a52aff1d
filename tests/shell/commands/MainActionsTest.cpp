// The main window's action table: what each action queues, what it does
// while a document window is opening, and the menus built from it.
#include "shell/commands/MainActions.h"

#include "screen/KeyCodes.h"
#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace sorvi::commands;
using enum Action;

namespace {

struct Queued {
    int code;
    int kind;
    friend bool operator==(const Queued&, const Queued&) = default;
};

// A document window's ring of a given room; records what it was given and
// the hourglass.
class FakeTarget final : public CommandTarget {
public:
    explicit FakeTarget(int room = 8) : room_(room) {}
    bool PostCommand(int id) override { return Put({id, sorvi::screen::KindCommand}); }
    bool PostMappedKey(int menuId) override
    {
        const int code = sorvi::screen::MappedMenuKey(menuId);
        return code >= 0 && Put({code, sorvi::screen::KindMapped});
    }
    void SetHourglass() override { ++hourglass; }

    std::vector<Queued> queued;
    int hourglass = 0;

private:
    bool Put(Queued q)
    {
        if (static_cast<int>(queued.size()) >= room_)
            return false;
        queued.push_back(q);
        return true;
    }
    int room_;
};

} // namespace

TEST(MainActions, EachQueuingActionQueuesItsRecord)
{
    struct Case {
        const char* caption; // of a command action; null: find by name
        const char* name;
        Queued record;
    };
    const Case cases[] = {
        {"見積書の印刷(&P)"_sj, nullptr, {1083, 10}},
        {"PDF形式で出力/メール送信"_sj, nullptr, {1110, 10}},
        {"消 費 税 行(&T)"_sj, nullptr, {1150, 10}},
        {"材料調書"_sj, nullptr, {1025, 10}},
        {"カーソル移動方向を↓に(&V)"_sj, nullptr, {1046, 10}},
        {"Dorna転送データ入力画面(&8)"_sj, nullptr, {1131, 10}},
        {nullptr, "ActionGoDown", {280, 3}},
        {nullptr, "ActionGoUp", {261, 3}},
        {nullptr, "ActionGoNextBrother", {131, 3}},
        {nullptr, "ActionGoPrevBrother", {132, 3}},
    };
    for (const Case& c : cases) {
        const ActionDef* def = nullptr;
        for (const ActionDef& d : ActionTable())
            if (c.caption ? std::string(d.caption) == c.caption : std::string(d.name) == c.name)
                def = &d;
        ASSERT_NE(def, nullptr) << (c.name ? c.name : "caption");
        const auto record = RecordOf(def->action);
        ASSERT_TRUE(record) << def->name;
        EXPECT_EQ((Queued{record->code, record->kind}), c.record) << def->name;
        EXPECT_EQ(record->x, 0);
        EXPECT_EQ(record->y, 0);
        FakeTarget target;
        EXPECT_TRUE(RunQueuedAction(def->action, false, target)) << def->name;
        EXPECT_EQ(target.queued, std::vector<Queued>{c.record}) << def->name;
    }
    // The user-interface thread's actions queue nothing.
    EXPECT_FALSE(RecordOf(FileNew));
    FakeTarget target;
    EXPECT_FALSE(RunQueuedAction(EnvEditBunrui, false, target));
    EXPECT_TRUE(target.queued.empty());
}

TEST(MainActions, PrintAndPdfWaitForAnOpeningWindowAndTheHourglassFollowsOnlyAQueuedRecord)
{
    struct Case {
        Action action;
        bool opening;
        int room;
        bool queued;
        int hourglass;
    };
    const Case cases[] = {
        {FilePrint, false, 8, true, 1},
        {FilePrint, true, 8, false, 0}, // nothing, and the cursor is left alone
        {FilePDFPrint, true, 8, false, 0},
        {FilePrintDataZairyoulist, true, 8, true, 1}, // the data prints do not wait
        {FilePrint, false, 0, false, 0},              // a full ring or no window
        {FilePrintDataBunruiMeisai, false, 0, false, 0},
        {EditCt, true, 8, true, 0},
        {GoDown, true, 8, true, 0},
    };
    for (const Case& c : cases) {
        FakeTarget target(c.room);
        EXPECT_EQ(RunQueuedAction(c.action, c.opening, target), c.queued) << Def(c.action).name << " " << c.opening;
        EXPECT_EQ(target.queued.size(), c.queued ? 1u : 0u) << Def(c.action).name;
        EXPECT_EQ(target.hourglass, c.hourglass) << Def(c.action).name << " " << c.opening;
    }
}

TEST(MainActions, NamesAreUniqueAndFoundAndShortcutsAreThoseOfTheEditCommands)
{
    std::set<std::string> names;
    for (const ActionDef& def : ActionTable()) {
        EXPECT_TRUE(names.insert(def.name).second) << def.name;
        EXPECT_EQ(FindAction(def.name), &def);
        EXPECT_EQ(def.checkable, def.group != CheckGroup::None || def.action == SetCursorMoveVertiacal ||
                                     def.action == SetPriorityEstim || def.action == SetDaika)
            << def.name;
    }
    EXPECT_EQ(FindAction("ActionNothing"), nullptr);
    EXPECT_STREQ(Def(EditCt).shortcut, "Ctrl+X");
    EXPECT_STREQ(Def(EditCopy).shortcut, "Ctrl+C");
    EXPECT_STREQ(Def(EditPaste).shortcut, "Ctrl+V");
    EXPECT_STREQ(Def(EditInsertBlanc).shortcut, "Ins");
    // The six master files open by their tags.
    const std::vector<int> tags = {Def(EnvEditBunrui).id, Def(EnvEditTanni).id,  Def(EnvEditKokyaku).id,
                                   Def(EnvEditTanto).id,  Def(EnvEditKeisyo).id, Def(EnvEditMitumoriBunrui).id};
    EXPECT_EQ(tags, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST(MainActions, TheMenusHoldTheirItemsInOrder)
{
    // The captions of the main menu's sub-menus and the actions of a few
    // menus, as the user sees them.
    std::vector<std::string> main;
    for (const MenuItem& item : BarOf(Bar::MainMenu1).items)
        main.push_back(item.caption);
    EXPECT_EQ(main, (std::vector<std::string>{"ファイル(&F)"_sj, "編集(&E)"_sj, "設定(&S)"_sj, "ツール(&T)"_sj,
                                              "表示(&V)"_sj, "環境(&K)"_sj, "ウィンドウ(&W)"_sj, "ヘルプ(&H)"_sj}));
    auto ids = [](std::span<const MenuItem> items) {
        std::vector<int> out;
        for (const MenuItem& item : items)
            if (item.kind == ItemKind::Action)
                out.push_back(Def(item.action).id);
        return out;
    };
    // The View menu: the input screens in menu order, then the outline.
    EXPECT_EQ(ids(BarOf(Bar::MainMenu1).items[4].items),
              (std::vector<int>{1124, 1126, 1127, 1129, 1125, 1128, 1130, 1131, 1039, 0, 0, 0}));
    EXPECT_EQ(ids(BarOf(Bar::PasteDataPopupMenu).items), (std::vector<int>{1034, 1035}));
    EXPECT_EQ(ids(BarOf(Bar::LineTypePopupMenu).items), (std::vector<int>{1144, 1145, 1146, 1147, 1148, 1149, 1150}));
    // The price-survey sub-menu of the Tools menu carries its role.
    const MenuItem& priceSurvey = BarOf(Bar::MainMenu1).items[3].items.back();
    EXPECT_STREQ(priceSurvey.caption, "単価FDの読み込み(&P)"_sj);
    EXPECT_EQ(priceSurvey.role, SubMenuRole::PriceSurvey);
    EXPECT_EQ(ids(priceSurvey.items), (std::vector<int>{1043, 1044}));
    // The outline's pop-up: jump, back, -, find, vendor totals.
    const auto tree = BarOf(Bar::DispTreePopup).items;
    ASSERT_EQ(tree.size(), 5u);
    EXPECT_EQ(tree[0].kind, ItemKind::TreeJump);
    EXPECT_EQ(tree[1].kind, ItemKind::TreeBack);
    EXPECT_EQ(ids(tree), (std::vector<int>{1077, 1050}));
    for (const BarDef& bar : Bars())
        EXPECT_EQ(&BarOf(bar.bar), &bar);
}
