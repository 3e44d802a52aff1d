#pragma once
// The two dialogs before an exchange of an estimate with other programs,
// without their windows: the BCS.CSV amount choice, kept in the setting
// "SelectBCSTypeFormSelect", and the Pelto transfer's folder and tree level,
// kept in "PeltoFolder" and "PeltoLevel".
#include <filesystem>
#include <functional>

namespace sorvi::dialogs {

// Modes of the BCS.CSV dialog.
inline constexpr int kBcsSaving = 0;
inline constexpr int kBcsLoading = 1;

// Amount kinds of the exchange: the execution budget or the estimate.
inline constexpr int kBcsBudgetAmounts = 0;
inline constexpr int kBcsEstimateAmounts = 1;

class BcsTypeModel {
public:
    static constexpr const char* kSettingName = "SelectBCSTypeFormSelect";

    // The budget is chosen unless the setting (4 bytes) says 0.
    BcsTypeModel();
    // Writes the setting: 1 for the budget, 0 for the estimate.
    void Store() const;

    // 0 saving, 1 loading; any other mode changes nothing.
    void SetMode(int mode);
    int Mode() const { return mode_; }
    // CP932 texts of the mode.
    const char* Caption() const;
    const char* BudgetCaption() const;
    const char* EstimateCaption() const;

    bool Budget() const { return budget_; }
    void ChooseBudget(bool budget) { budget_ = budget; }
    int AmountKind() const { return budget_ ? kBcsBudgetAmounts : kBcsEstimateAmounts; }

private:
    int mode_ = kBcsSaving;
    bool budget_ = true;
};

class PeltoTransferModel {
public:
    static constexpr int kMinLevel = 1;
    static constexpr int kMaxLevel = 7;
    static constexpr int kDefaultLevel = 2;

    // The folder of "PeltoFolder" (empty when never set) and the level of
    // "PeltoLevel" (2 when missing).
    PeltoTransferModel();

    const std::filesystem::path& FolderLabel() const { return folder_; }
    // A chosen folder: its path followed by '/'.
    void ChooseFolder(const std::filesystem::path& folder);
    static const char* FolderTitle();

    int Level() const { return level_; }
    void SetLevel(int level);

    // The transfer of the document: the 0-based tree level; false when it
    // could not run (the document was busy), which keeps the dialog open.
    using Transfer = std::function<bool(int treeLevel)>;
    // The OK: true when the dialog closes. An empty folder is refused with a
    // message; otherwise "PeltoFolder" is written, and a folder that cannot
    // be reached is refused with a message. A reachable one gets the
    // transfer, then "PeltoLevel".
    bool Ok(const Transfer& transfer);

private:
    std::filesystem::path folder_;
    int level_ = kDefaultLevel;
};

} // namespace sorvi::dialogs
