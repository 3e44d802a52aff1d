/*
 * Builds the main window's fixed command and menu tables: one ActionDef per Action, made by small
 * constexpr helpers that each fill the same thirteen fields, plus constant item arrays for every
 * menu bar, toolbar and popup. Def and BarOf read these tables by enum value, and FindAction
 * searches them by name. RecordOf turns an action into a key record for the document screen,
 * either a command code or a mapped menu key. RunQueuedAction posts that record to a
 * CommandTarget, refusing actions marked to wait while a document window is being opened. Actions
 * on the UiThread route get no record and are never posted here.
 */
#include "shell/commands/MainActions.h"

#include "common/text/SjisLiteral.h"
#include "screen/program/CommandIds.h"
#include "screen/KeyCodes.h"

#include <array>

namespace sorvi::commands {

namespace {

using enum Action;
using R = Route;
using G = CheckGroup;

// Cmd fills a Command-route entry whose id is posted as a command code. With opening true,
// RunQueuedAction refuses the action while `Opening` is set. With hourglass true, the wait cursor
// is set once the action is posted. In the table only the two print actions wait for opening. The
// data prints set hourglass but are still posted during Opening.
constexpr ActionDef Cmd(Action a, const char* name, const char* caption, const char* handler, int id,
                        bool opening = false, bool hourglass = false)
{
    // Hint and shortcut stay empty and the flag after hourglass is off. G::None with index -1
    // keeps the entry out of every check group.
    return {a, name, caption, "", "", handler, R::Command, id, opening, hourglass, false, G::None, -1};
}

// Keyed differs from Cmd only in its shortcut text; it never waits for opening and never shows the
// hourglass. Cut, copy and Insert use it. Paste, with its own Ctrl+V, is a Ui entry and so is
// never posted as a command.
constexpr ActionDef Keyed(Action a, const char* name, const char* caption, const char* shortcut, const char* handler,
                          int id)
{
    return {a, name, caption, "", shortcut, handler, R::Command, id, false, false, false, G::None, -1};
}

// Check turns on the flag that Cmd leaves off but puts the entry in no group, so each such entry
// stands on its own rather than sharing a group with others.
constexpr ActionDef Check(Action a, const char* name, const char* caption, const char* handler, int id)
{
    return {a, name, caption, "", "", handler, R::Command, id, false, false, true, G::None, -1};
}

// InGroup sets the same flag and places the entry at index within group. The index is not the menu
// position: kView lists the input screens with indexes 0, 2, 3, 5, 1, 4, 6, 7, 8, while their
// accelerators &1 to &8 follow that menu order.
constexpr ActionDef InGroup(Action a, const char* name, const char* caption, const char* handler, int id, G group,
                            int index)
{
    return {a, name, caption, "", "", handler, R::Command, id, false, false, true, group, index};
}

// The movement actions show their names; their hints say what they do.
constexpr ActionDef Move(Action a, const char* name, const char* hint, const char* handler, int menuId)
{
    // The id here is a menu id, not a command code. RecordOf turns it into a key with
    // screen::MappedMenuKey, and RunQueuedAction posts it through PostMappedKey instead of
    // PostCommand.
    return {a, name, name, hint, "", handler, R::MappedKey, menuId, false, false, false, G::None, -1};
}

// Ui entries take the UiThread route, so RecordOf gives no key for them and RunQueuedAction never
// posts them. The id slot carries tag instead, and the tag is what tells apart the six
// master-editing entries that share EnvMasterMenuClick. Their tags are not in menu order: the
// fourth item has 4 and the fifth has 3. Renumbering them by position would change what each item
// reaches.
constexpr ActionDef Ui(Action a, const char* name, const char* caption, const char* handler, bool opening = false,
                       int tag = 0, const char* shortcut = "")
{
    return {a, name, caption, "", shortcut, handler, R::UiThread, tag, opening, false, false, G::None, -1};
}

// clang-format off
constexpr std::array<ActionDef, kActionCount> kActions = {{
    Cmd(FilePrint, "ActionFilePrint", "見積書の印刷(&P)"_sj, "FilePrintClick", cmd::FilePrint, true, true),
    Cmd(FilePDFPrint, "ActionFilePDFPrint", "PDF形式で出力/メール送信"_sj, "ActionFilePDFPrintExecute", cmd::FilePDFPrint, true, true),
    Cmd(FilePrintDataYosan, "ActionFilePrintDataYosan", "実行予算書"_sj, "FilePrintDataYosanClick", cmd::FilePrintDataYosan, false, true),
    Cmd(FilePrintDataZairyoulist, "ActionFilePrintDataZairyoulist", "材料調書"_sj, "FilePrintDataZairyoulistClick", cmd::FilePrintDataZairyoulist, false, true),
    Cmd(FilePrintDataSyosaihokoku, "ActionFilePrintDataSyosaihokoku", "詳細報告書"_sj, "FilePrintSyosaihokokuClick", cmd::FilePrintDataSyosaihokoku, false, true),
    Cmd(FilePrintDataYosan4Sokatu, "ActionFilePrintDataYosan4Sokatu", "実行予算総括表"_sj, "FilePrintDataYosan4SokatuClick", cmd::FilePrintDataYosan4Sokatu, false, true),
    Cmd(FilePrintDataYosan4Utiwake, "ActionFilePrintDataYosan4Utiwake", "実行予算内訳表"_sj, "FilePrintDataYosan4UtiwakeClick", cmd::FilePrintDataYosan4Utiwake, false, true),
    Cmd(FilePrintDataYosan4List, "ActionFilePrintDataYosan4List", "実行予算リスト"_sj, "FilePrintDataYosan4ListClick", cmd::FilePrintDataYosan4List, false, true),
    Cmd(FilePrintDataBunruiSokatu, "ActionFilePrintDataBunruiSokatu", "業者集計総括表"_sj, "FilePrintDataBunruiSokatuClick", cmd::FilePrintDataBunruiSokatu, false, true),
    Cmd(FilePrintDataBunruiMeisai, "ActionFilePrintDataBunruiMeisai", "業者集計明細表"_sj, "FilePrintDataBunruiMeisaiClick", cmd::FilePrintDataBunruiMeisai, false, true),
    Keyed(EditCt, "ActionEditCt", "切り取り(&T)"_sj, "Ctrl+X", "EditCutClick", cmd::EditCt),
    Keyed(EditCopy, "ActionEditCopy", "コピー(&C)"_sj, "Ctrl+C", "EditCopyClick", cmd::EditCopy),
    Cmd(EditPasteNumZero, "ActionEditPasteNumZero", "数量をクリアして貼り付け(&Z)"_sj, "EditPasteClearNumClick", cmd::EditPasteNumZero),
    Cmd(EditPasteWithNum, "ActionEditPasteWithNum", "数量をそのままで貼り付け(&N)"_sj, "EditPasteWithNumClick", cmd::EditPasteWithNum),
    Cmd(EditCalcTextCopy, "ActionEditCalcTextCopy", "簡易テキスト形式コピー"_sj, "EditCalcTextCopyClick", cmd::EditCalcTextCopy),
    Cmd(EditCalcTextPaste, "ActionEditCalcTextPaste", "簡易テキスト形式貼り付け"_sj, "EditCalcTextPasteClick", cmd::EditCalcTextPaste),
    InGroup(ShowTree, "ActionShowTree", "見積書階層表示(&T)"_sj, "ShowTreeClick", cmd::ShowTree, G::InputScreen, 8),
    Cmd(EditReCalc, "ActionEditReCalc", "見積書全体の再計算(&R)"_sj, "EditRecalcClick", cmd::EditReCalc),
    Cmd(EditNumZero, "ActionEditNumZero", "数量の０クリア(&N)"_sj, "EditClearNumClick", cmd::EditNumZero),
    Cmd(ToolReadKeicho, "ActionToolReadKeicho", "（財）経済調査会(&K)"_sj, "ToolReadKeichoFDClick", cmd::ToolReadKeicho),
    Cmd(ToolReadBukka, "ActionToolReadBukka", "（財）建物物価調査会(&T)"_sj, "ToolReadBukkaFDClick", cmd::ToolReadBukka),
    Check(SetCursorMoveVertiacal, "ActionSetCursorMoveVertiacal", "カーソル移動方向を↓に(&V)"_sj, "SetMoveVerticalClick", cmd::SetCursorMoveVertiacal),
    Check(SetPriorityEstim, "ActionSetPriorityEstim", "入力を基準見積優先に(&P)"_sj, "SetEstimPriorityClick", cmd::SetPriorityEstim),
    Check(SetDaika, "ActionSetDaika", "代価表に設定(&D)"_sj, "SetDaikaClick", cmd::SetDaika),
    Cmd(SetDaikaNum, "ActionSetDaikaNum", "代価数量の設定(&N)"_sj, "SetDaikaNumClick", cmd::SetDaikaNum),
    Cmd(SetBunrui, "ActionSetBunrui", "業者集計の設定(&B)"_sj, "SetBunruiClick", cmd::SetBunrui),
    Cmd(EditSelectItem, "ActionEditSelectItem", "項目マスターの選択(&S)"_sj, "EditSelectItemMasterClick", cmd::EditSelectItem),
    Cmd(EditFind, "ActionEditFind", "文字列の検索(&F)"_sj, "EditFindClick", cmd::EditFind),
    Cmd(EditFindPrev, "ActionEditFindPrev", "文字列の検索 手前に"_sj, "EditFindPrevClick", cmd::EditFindPrev),
    Keyed(EditInsertBlanc, "ActionEditInsertBlanc", "空白行の挿入(&I)"_sj, "Ins", "EditInsertBlancClick", cmd::EditInsertBlanc),
    Cmd(EditTankaZero, "ActionEditTankaZero", "単価の０クリア(&A)"_sj, "EditTankaZeroClick", cmd::EditTankaZero),
    Cmd(EditSelectedNumZero, "ActionEditSelectedNumZero", "選択範囲の数量の０クリア(&N)"_sj, "EditSelectedNumZeroClick", cmd::EditSelectedNumZero),
    Cmd(EditSelectedTankaZero, "ActionEditSelectedTankaZero", "選択範囲の単価の０クリア(&A)"_sj, "EditSelectedTankaZeroClick", cmd::EditSelectedTankaZero),
    InGroup(ShowInputYosan, "ActionShowInputYosan", "実行予算入力画面(&1)"_sj, "ShowYosanInputClick", cmd::ShowInputYosan, G::InputScreen, 0),
    InGroup(ShowInputYosan4, "ActionShowInputYosan4", "４要素別実行予算入力画面(&5)"_sj, "ShowYosan4InputClick", cmd::ShowInputYosan4, G::InputScreen, 1),
    InGroup(ShowInput_Estim, "ActionShowInput_Estim", "基準見積入力画面(&2)"_sj, "Show_EstimInputClick", cmd::ShowInput_Estim, G::InputScreen, 2),
    InGroup(ShowInputEstim, "ActionShowInputEstim", "提出見積入力画面(&3)"_sj, "ShowEstimInputClick", cmd::ShowInputEstim, G::InputScreen, 3),
    InGroup(ShowInputBugakari, "ActionShowInputBugakari", "歩掛り入力画面(&6)"_sj, "ShowBugakariInputClick", cmd::ShowInputBugakari, G::InputScreen, 4),
    InGroup(ShowInputBunrui, "ActionShowInputBunrui", "実行予算・業者入力画面(&4)"_sj, "ShowBunruiInputClick", cmd::ShowInputBunrui, G::InputScreen, 5),
    InGroup(ShowInputTekiyo, "ActionShowInputTekiyo", "摘要・コード入力画面(&7)"_sj, "ShowTekiyoInputButtonClick", cmd::ShowInputTekiyo, G::InputScreen, 6),
    InGroup(ShowInputDndata, "ActionShowInputDndata", "Dorna転送データ入力画面(&8)"_sj, "ShowInputDndataClick", cmd::ShowInputDndata, G::InputScreen, 7),
    InGroup(SetLineTypeData, "ActionSetLineTypeData", "通常データ行(&D)"_sj, "SetLineTypeDataClick", cmd::SetLineTypeData, G::RowKind, 0),
    InGroup(SetLineTypeSyokei, "ActionSetLineTypeSyokei", "小    計    行(&S)"_sj, "SetLineTypeSyokeiClick", cmd::SetLineTypeSyokei, G::RowKind, 1),
    InGroup(SetLineTypeGokei, "ActionSetLineTypeGokei", "合    計    行(&G)"_sj, "SetLineTypeGokeiClick", cmd::SetLineTypeGokei, G::RowKind, 2),
    InGroup(SetLineTypeKeihiBugakari, "ActionSetLineTypeKeihiBugakari", "経費・歩 掛 り 行(&K)"_sj, "SetLineTypeKeihiBugakariClick", cmd::SetLineTypeKeihiBugakari, G::RowKind, 3),
    InGroup(SetLineTypeComment, "ActionSetLineTypeComment", "コ メ ン ト 行(&C)"_sj, "SetLineTypeCommentClick", cmd::SetLineTypeComment, G::RowKind, 4),
    InGroup(SetLineTypeNebiki, "ActionSetLineTypeNebiki", "値 引 き 行(&N)"_sj, "SetLineTypeNebikiClick", cmd::SetLineTypeNebiki, G::RowKind, 5),
    InGroup(SetLineTypeTax, "ActionSetLineTypeTax", "消 費 税 行(&T)"_sj, "SetLineTypeTaxClick", cmd::SetLineTypeTax, G::RowKind, 6),
    Move(GoDown, "ActionGoDown", "下の階層へ Shift+↓"_sj, "GoDownClick", cmd::GoDown),
    Move(GoUp, "ActionGoUp", "上の階層へ Shift+↑"_sj, "GoUpClick", cmd::GoUp),
    Move(GoNextBrother, "ActionGoNextBrother", "次の内訳へ Ｆ３"_sj, "GoNextBrotherClick", cmd::GoNextBrother),
    Move(GoPrevBrother, "ActionGoPrevBrother", "手前の内訳へ Ｆ４"_sj, "GoPrevBrotherClick", cmd::GoPrevBrother),
    Ui(FileNew, "ActionFileNew", "見積書の新規作成(&N)"_sj, "FileNewClick", true),
    Ui(FileOpen, "ActionFileOpen", "既存の見積書を開く(&O)"_sj, "FileOpenClick", true),
    Ui(FileClose, "ActionFileClose", "見積書を閉じる(&C)"_sj, "FileCloseClick", true),
    Ui(FileSave, "ActionFileSave", "見積書の上書き保存(&S)"_sj, "FileSaveClick", true),
    Ui(FileSaveAs, "ActionFileSaveAs", "見積書に名前を付けて保存(&A)"_sj, "FileSaveAsClick", true),
    Ui(FileExit, "ActionFileExit", "Sorvimaxの終了(&X)"_sj, "FileExitClick"),
    Ui(EditPaste, "ActionEditPaste", "貼り付け(&P)"_sj, "EditPasteClick", false, 0, "Ctrl+V"),
    Ui(EditEditItem, "ActionEditEditItem", "項目マスターの編集"_sj, "EditEditItemMasterClick"),
    Ui(ToolInputDnKoshu, "ActionToolInputDnKoshu", "Dornaへデータを転送"_sj, "ToolInputDnKoshuClick"),
    Ui(MakePeltoData, "ActionMakePeltoData", "Peltoへデータを転送"_sj, "ActionMakePeltoDataExecute"),
    Ui(ToolBCSSave, "ActionToolBCSSave", "ＢＣＳ．ＣＳＶ形式でデータ保存(&S)"_sj, "ToolBCSSaveClick"),
    Ui(ToolBCSLoad, "ActionToolBCSLoad", "ＢＣＳ．ＣＳＶ形式データの読み込み(&L)"_sj, "ToolBCSLoadClick"),
    Ui(ShowPieChart, "ActionShowPieChart", "構成比グラフの表示"_sj, "ShowPieChartClick"),
    Ui(ShowBarChart, "ActionShowBarChart", "予算/見積比較グラフの表示"_sj, "ShowBarChartClick"),
    Ui(ShowBarChart2, "ActionShowBarChart2", "利益金額グラフの表示"_sj, "ShowBarChart2Click"),
    Ui(SetKojiInformation, "ActionSetKojiInformation", "工事情報の設定(&K)"_sj, "SetKojiInformationClick"),
    Ui(EnvSystemInformation, "ActionEnvSystemInformation", "システム情報の設定(&S)"_sj, "EnvSystemInformationClick"),
    Ui(EnvEditLayoutFile, "ActionEnvEditLayoutFile", "見積書レイアウトファイルの編集(&L)"_sj, "EnvEditLayoutFileClick"),
    Ui(EnvEditBunrui, "ActionEnvEditBunrui", "業者マスターの編集(&1)"_sj, "EnvMasterMenuClick", false, 0),
    Ui(EnvEditTanni, "ActionEnvEditTanni", "単位マスターの編集(&2)"_sj, "EnvMasterMenuClick", false, 1),
    Ui(EnvEditKokyaku, "ActionEnvEditKokyaku", "顧客マスターの編集(&3)"_sj, "EnvMasterMenuClick", false, 2),
    Ui(EnvEditKeisyo, "ActionEnvEditKeisyo", "敬称マスターの編集(&4)"_sj, "EnvMasterMenuClick", false, 4),
    Ui(EnvEditTanto, "ActionEnvEditTanto", "担当者マスターの編集(&5)"_sj, "EnvMasterMenuClick", false, 3),
    Ui(EnvEditMitumoriBunrui, "ActionEnvEditMitumoriBunrui", "見積書分類マスターの編集(&6)"_sj, "EnvMasterMenuClick", false, 5),
    Ui(WindowCloseAll, "ActionWindowCloseAll", "すべて閉じる(&L)"_sj, "MenuW1Click"),
    Ui(HelpContents, "ActionHelpContents", "トピックの検索(&H)"_sj, "MenuH1Click"),
    Ui(HelpAbout, "ActionHelpAbout", "バージョン情報(&A)"_sj, "MenuH2Click"),
    Ui(DLUpdate, "ActionDLUpdate", "最新版チェック"_sj, "ActionDLUpdateExecute"),
    Ui(Support, "ActionSupport", "Sorviサポートページ"_sj, "ActionSupportExecute"),
    Ui(DeleteRegistries, "ActionDeleteRegistries", "初期状態へ戻す"_sj, "ActionDeleteRegistriesExecute"),
}};
// clang-format on

constexpr bool InOrder()
{
    // Each entry's action must equal its index, because Def reads kActions by the enum's value.
    // FindAction matches by name and does not depend on this order.
    for (int i = 0; i < kActionCount; ++i)
        if (static_cast<int>(kActions[i].action) != i)
            return false;
    return true;
}
// Because InOrder is constexpr, the check runs at compile time. An entry placed out of the enum's
// order stops the build instead of making Def return the wrong entry.
static_assert(InOrder(), "the action table follows the order of Action");

// ---- Menus ----------------------------------------------------------------

constexpr MenuItem Act(Action a)
{
    // An action item carries only its action. Caption and name stay empty here; the caption,
    // shortcut and handler sit in that action's kActions entry.
    return {ItemKind::Action, a, "", "", SubMenuRole::None, {}};
}

constexpr MenuItem Sep()
{
    // Separators, like the other non-action items, carry FileNew in the action slot; their kind,
    // not that action, is what sets them apart from an action item.
    return {ItemKind::Separator, FileNew, "", "", SubMenuRole::None, {}};
}

constexpr MenuItem Item(ItemKind kind, const char* caption = "", const char* name = "")
{
    // Item makes the kinds that are neither actions, separators nor submenus: the recent-file
    // list, the window list, the home page, the item master box and the tree popup's two entries.
    return {kind, FileNew, caption, name, SubMenuRole::None, {}};
}

constexpr MenuItem Sub(const char* caption, const char* name, std::span<const MenuItem> items,
                       SubMenuRole role = SubMenuRole::None)
{
    // role marks three kinds of submenu (data print, row kind, price survey) with their own
    // SubMenuRole. The menu-bar titles and the two nested print submenus keep None.
    return {ItemKind::SubMenu, FileNew, caption, name, role, items};
}

constexpr MenuItem kYosan4[] = {Act(FilePrintDataYosan4Sokatu), Act(FilePrintDataYosan4Utiwake),
                                Act(FilePrintDataYosan4List)};
constexpr MenuItem kBunruiPrint[] = {Act(FilePrintDataBunruiSokatu), Act(FilePrintDataBunruiMeisai)};
// kYosan4 and kBunruiPrint are reached only through this submenu, which itself hangs from the File
// menu, so they sit two levels down.
constexpr MenuItem kDataPrint[] = {Act(FilePrintDataYosan), Act(FilePrintDataZairyoulist),
                                   Act(FilePrintDataSyosaihokoku),
                                   Sub("４要素別実行予算書"_sj, "MenuDataPrintYosan4", kYosan4),
                                   Sub("業者集計表"_sj, "MenuDataPrintBunrui", kBunruiPrint)};
// The recent-file item is at position 11 counting from 0, which equals kFileMenuRecentPosition in
// DocumentWindows.h. Adding or removing an item above it moves the recent files unless that
// constant is changed to match.
constexpr MenuItem kFile[] = {Act(FileNew),
                              Act(FileOpen),
                              Act(FileClose),
                              Sep(),
                              Act(FileSave),
                              Act(FileSaveAs),
                              Sep(),
                              Act(FilePrint),
                              Act(FilePDFPrint),
                              Sub("データ印刷(&D)"_sj, "MenuDataPrint", kDataPrint, SubMenuRole::DataPrint),
                              Sep(),
                              Item(ItemKind::RecentFiles),
                              Sep(),
                              Act(FileExit)};
// EditPaste here is the Ui entry. The two paste variants that keep or clear quantities appear only
// in kPastePopup.
constexpr MenuItem kEdit[] = {Act(EditCt),
                              Act(EditCopy),
                              Act(EditPaste),
                              Sep(),
                              Act(EditCalcTextCopy),
                              Act(EditCalcTextPaste),
                              Sep(),
                              Act(EditInsertBlanc),
                              Act(EditFind),
                              Act(EditFindPrev),
                              Act(EditSelectedNumZero),
                              Act(EditSelectedTankaZero),
                              Act(EditReCalc),
                              Act(EditSelectItem),
                              Act(EditEditItem)};
// One row-kind list serves three places: the settings submenu, the edit popup's submenu and the
// LineTypePopupMenu bar. The RowKind group indexes 0 to 6 follow this order.
constexpr MenuItem kRowKinds[] = {
    Act(SetLineTypeData),    Act(SetLineTypeSyokei), Act(SetLineTypeGokei), Act(SetLineTypeKeihiBugakari),
    Act(SetLineTypeComment), Act(SetLineTypeNebiki), Act(SetLineTypeTax)};
constexpr MenuItem kSettings[] = {
    Act(SetKojiInformation), Sep(),         Act(SetCursorMoveVertiacal),
    Act(SetPriorityEstim),   Act(SetDaika), Act(SetDaikaNum),
    Act(SetBunrui),          Sep(),         Sub("行属性(&Z)"_sj, "MenuLineType", kRowKinds, SubMenuRole::LineType)};
constexpr MenuItem kPriceSurvey[] = {Act(ToolReadKeicho), Act(ToolReadBukka)};
constexpr MenuItem kTools[] = {
    Act(ToolInputDnKoshu), Act(MakePeltoData), Act(ToolBCSSave), Act(ToolBCSLoad),
    Sub("単価FDの読み込み(&P)"_sj, "MenuPriceSurvey", kPriceSurvey, SubMenuRole::PriceSurvey)};
// The input-screen entries appear in kToolBar2 in this same order, so a reorder here should be
// matched there.
constexpr MenuItem kView[] = {
    Act(ShowInputYosan),    Act(ShowInput_Estim), Act(ShowInputEstim),  Act(ShowInputBunrui), Act(ShowInputYosan4),
    Act(ShowInputBugakari), Act(ShowInputTekiyo), Act(ShowInputDndata), Act(ShowTree),        Sep(),
    Act(ShowPieChart),      Act(ShowBarChart),    Act(ShowBarChart2)};
constexpr MenuItem kEnvironment[] = {Act(EnvSystemInformation), Act(EnvEditLayoutFile), Sep(),
                                     Act(EnvEditBunrui),        Act(EnvEditTanni),      Act(EnvEditKokyaku),
                                     Act(EnvEditKeisyo),        Act(EnvEditTanto),      Act(EnvEditMitumoriBunrui)};
// The window list item stands for the per-window entries that DocumentWindows::WindowMenu builds.
// Those entries come after the close-all action and a separator.
constexpr MenuItem kWindow[] = {Act(WindowCloseAll), Sep(), Item(ItemKind::WindowList)};
// The home page is an Item, not an action, so it has no kActions entry and neither RecordOf nor
// RunQueuedAction ever sees it.
constexpr MenuItem kHelp[] = {Act(HelpContents),
                              Sep(),
                              Item(ItemKind::HomePage, "ホームページ(&W)"_sj, "HomePage1"),
                              Act(DLUpdate),
                              Act(Support),
                              Act(DeleteRegistries),
                              Sep(),
                              Act(HelpAbout)};
// There are eight top-level titles, and each is a submenu with SubMenuRole::None.
constexpr MenuItem kMainMenu[] = {
    Sub("ファイル(&F)"_sj, "MenuFile", kFile),       Sub("編集(&E)"_sj, "MenuEdit", kEdit),
    Sub("設定(&S)"_sj, "MenuSettings", kSettings),   Sub("ツール(&T)"_sj, "MenuTools", kTools),
    Sub("表示(&V)"_sj, "MenuView", kView),           Sub("環境(&K)"_sj, "MenuEnvironment", kEnvironment),
    Sub("ウィンドウ(&W)"_sj, "MenuWindow", kWindow), Sub("ヘルプ(&H)"_sj, "MenuHelp", kHelp)};

// The open button is an OpenDropDown item tied to FileOpen. Its drop-down is the third place that
// lists recent files, starting at kOpenButtonRecentPosition, 0.
constexpr MenuItem kToolBar1[] = {Act(FileNew),
                                  {ItemKind::OpenDropDown, FileOpen, "", "OpendFileListPopup", SubMenuRole::None, {}},
                                  Act(FileSave),
                                  Sep(),
                                  Act(FilePrint),
                                  Sep(),
                                  Act(EditCt),
                                  Act(EditCopy),
                                  Act(EditPaste),
                                  Sep(),
                                  Act(SetKojiInformation),
                                  Act(EditFind),
                                  Sep(),
                                  Act(EditFindPrev),
                                  Act(EditReCalc),
                                  Act(SetCursorMoveVertiacal),
                                  Act(SetBunrui),
                                  Act(SetDaika),
                                  Sep(),
                                  Act(EditSelectItem),
                                  Act(EditEditItem),
                                  Sep(),
                                  Act(ShowPieChart),
                                  Act(ShowBarChart),
                                  Act(ShowBarChart2),
                                  Sep(),
                                  Act(HelpContents)};
// The item master combo box has an item kind of its own. The four movement buttons are MappedKey
// actions, not commands.
constexpr MenuItem kToolBar2[] = {Item(ItemKind::ItemMasterBox, "", "ItemMasterFileComboBox"),
                                  Sep(),
                                  Act(GoDown),
                                  Act(GoUp),
                                  Act(GoNextBrother),
                                  Act(GoPrevBrother),
                                  Sep(),
                                  Act(ShowInputYosan),
                                  Act(ShowInput_Estim),
                                  Act(ShowInputEstim),
                                  Act(ShowInputBunrui),
                                  Act(ShowInputYosan4),
                                  Act(ShowInputBugakari),
                                  Act(ShowInputTekiyo),
                                  Act(ShowInputDndata),
                                  Act(ShowTree)};
constexpr MenuItem kEditPopup[] = {Act(EditCt),
                                   Act(EditCopy),
                                   Act(EditPaste),
                                   Sub("行属性(&Z)"_sj, "PopupLineType", kRowKinds, SubMenuRole::LineType),
                                   Act(EditInsertBlanc),
                                   Act(EditSelectedNumZero),
                                   Act(EditSelectedTankaZero),
                                   Sep(),
                                   Act(EditCalcTextCopy),
                                   Act(EditCalcTextPaste),
                                   Sep(),
                                   Act(ShowPieChart),
                                   Act(ShowBarChart),
                                   Act(ShowBarChart2)};
// This is the only place the two quantity paste variants appear. Both are Command entries posted
// with their own ids.
constexpr MenuItem kPastePopup[] = {Act(EditPasteNumZero), Act(EditPasteWithNum)};
// Jump and back are Item kinds whose captions show their keys, Enter and Esc. They have no action
// entries, so RunQueuedAction cannot post them.
constexpr MenuItem kTreePopup[] = {Item(ItemKind::TreeJump, "該当位置へジャンプ  Enter"_sj, "DispTreeJumpCursorPos"),
                                   Item(ItemKind::TreeBack, "以前の位置へ戻る    Esc"_sj, "DispTreeEscape"), Sep(),
                                   Act(EditFind), Act(SetBunrui)};
// RecentFiles is at position 3 counting from 0, which equals kStartMenuRecentPosition. Like the
// File menu, this position must match that constant.
constexpr MenuItem kStartPopup[] = {Act(FileNew), Act(FileOpen), Sep(), Item(ItemKind::RecentFiles)};

// BarOf reads this array by Bar's value, so the entries must stay in the enum's order. Each entry
// repeats its Bar, but the static_assert above covers only kActions, so this order is kept by
// hand.
constexpr std::array<BarDef, static_cast<int>(Bar::Count)> kBars = {{
    {Bar::MainMenu1, "MainMenu1", kMainMenu},
    {Bar::ToolBar1, "ToolBar1", kToolBar1},
    {Bar::ToolBar2, "ToolBar2", kToolBar2},
    {Bar::EditPopupMenu, "EditPopupMenu", kEditPopup},
    {Bar::PasteDataPopupMenu, "PasteDataPopupMenu", kPastePopup},
    {Bar::LineTypePopupMenu, "LineTypePopupMenu", kRowKinds},
    {Bar::DispTreePopup, "DispTreePopup", kTreePopup},
    {Bar::MainFramePopupMenu, "MainFramePopupMenu", kStartPopup},
}};

} // namespace

std::span<const ActionDef> ActionTable()
{
    // The span views a table with static storage, so it stays valid for the life of the program.
    return kActions;
}

const ActionDef& Def(Action action)
{
    // Indexes directly by the enum's value, which is correct because of the InOrder check. action
    // must lie in 0 to kActionCount-1; no range check is made.
    return kActions[static_cast<std::size_t>(action)];
}

const ActionDef* FindAction(std::string_view name)
{
    // A linear search over every entry, comparing the text of the string_view with each C-string
    // name. It returns the first match.
    for (const ActionDef& def : kActions)
        if (name == def.name)
            return &def;
    // nullptr when no entry has that name, including for an empty name, since every entry's name
    // is non-empty.
    return nullptr;
}

std::optional<GETKEY> RecordOf(Action action)
{
    const ActionDef& def = Def(action);
    // key{} zeroes every field, so only code and kind differ from zero in the returned record.
    GETKEY key{};
    switch (def.route) {
    case Route::Command:
        key.code = def.id;
        key.kind = screen::KindCommand;
        return key;
    case Route::MappedKey:
        // For example, GoDown becomes a KindMapped record whose code MappedMenuKey derives from
        // cmd::GoDown.
        key.code = screen::MappedMenuKey(def.id);
        key.kind = screen::KindMapped;
        return key;
    // UiThread actions such as FileNew have no key record and fall through to nullopt.
    case Route::UiThread: break;
    }
    return std::nullopt;
}

bool RunQueuedAction(Action action, bool opening, CommandTarget& target)
{
    const ActionDef& def = Def(action);
    // The Opening check comes before any post, so a refused action leaves the target untouched.
    // For example, FilePDFPrint during Opening returns false, while FilePrintDataYosan is still
    // posted because its opening flag is off.
    if (def.waitsForOpening && opening)
        return false;
    bool queued = false;
    // Only the two posting routes are tried. A UiThread action such as FileNew leaves queued false
    // and returns false whether or not a window is opening.
    if (def.route == Route::Command)
        queued = target.PostCommand(def.id);
    else if (def.route == Route::MappedKey)
        queued = target.PostMappedKey(def.id);
    // The hourglass follows only a successful post, so a refused or failed post leaves the cursor
    // as it was.
    if (queued && def.hourglass)
        target.SetHourglass();
    return queued;
}

std::span<const BarDef> Bars()
{
    return kBars;
}

const BarDef& BarOf(Bar bar)
{
    // As with Def, bar must be below Bar::Count; the index is not checked.
    return kBars[static_cast<std::size_t>(bar)];
}

} // namespace sorvi::commands
