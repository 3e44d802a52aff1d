#pragma once
// The layout designer's main window: a thin Qt shell around the
// DesignerController. It turns the mouse, keys, menus, toolbars and boxes
// into the controller's calls and paints what the controller holds: the
// page through QPainterCanvas, the rulers, the handles, the in-place
// editor, the location panel and the idle state of the actions.
#include "layout/designer-core/DesignerActions.h"
#include "layout/designer-core/DesignerController.h"
#include "layout/designer-core/DesignerUi.h"

#include <QImage>
#include <QMainWindow>
#include <QPainter>

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

class QAction;
class TArrangeInsertDataForm;
class TArrangeLineForm;
class TLayoutFontDialog;
class TMoveAllDataForm;
class TSetLineStyleForm;
class TSetLineWidthForm;
class TSetPaintColorForm;
class TSetPaperInformForm;
class QLabel;
class QLineEdit;
class QMenu;
class QScrollArea;
class QToolBar;
class TExComboBox;

namespace sorvi::platform::qt {
class QPainterCanvas;
class QtPrintDevice;
} // namespace sorvi::platform::qt

namespace sorvi::shellqt {
class ToolBarRows;
} // namespace sorvi::shellqt

namespace sorvi::designer {
class DesignerCanvas;
class RulerWidget;
class TVersionInfoForm;
} // namespace sorvi::designer

class TQzLayoutMainForm final : public QMainWindow, private DesignerUi {
    Q_OBJECT

public:
    // Opens the layout the argument names (see DesignerController::
    // OpenAtStart) and takes the stored window and toolbar placements.
    explicit TQzLayoutMainForm(std::optional<std::filesystem::path> argument, QWidget* parent = nullptr);
    ~TQzLayoutMainForm() override;

    DesignerController& Controller() { return *controller_; }
    QWidget* Canvas() const;
    QScrollArea* ScrollBox() const { return scrollBox_; }
    QToolBar* ToolBar(int index) const { return toolBars_[static_cast<std::size_t>(index)]; }
    QAction* Action(DesignerAction action) const { return actions_[static_cast<std::size_t>(action)]; }
    QLineEdit* EditStringText() const { return editor_; }
    QWidget* Handle(int code) const { return handles_[static_cast<std::size_t>(code)]; }
    TExComboBox* PageTypeComboBox() const { return pageBox_; }
    QWidget* Ruler(bool vertical) const;
    // The dialogs, made once with the window.
    TSetPaintColorForm* SetPaintColorForm() const { return paintForm_; }
    TSetLineWidthForm* SetLineWidthForm() const { return widthForm_; }
    TSetLineStyleForm* SetLineStyleForm() const { return styleForm_; }
    TSetPaperInformForm* SetPaperInformForm() const { return paperForm_; }
    TMoveAllDataForm* MoveAllDataForm() const { return moveForm_; }
    TArrangeInsertDataForm* ArrangeInsertDataForm() const { return arrangeInsertForm_; }
    TArrangeLineForm* ArrangeLineForm() const { return arrangeLineForm_; }
    sorvi::designer::TVersionInfoForm* VersionInfoForm() const { return versionForm_; }
    TLayoutFontDialog* FontDialog() const { return fontDialog_; }

    // Applies the controller's state to the window: repaints due, handles,
    // editor, boxes, location panel, actions, cursor and caption. Run after
    // every event the window hands to the controller.
    void Sync();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    friend class sorvi::designer::DesignerCanvas;

    // DesignerUi
    std::optional<std::filesystem::path> ChoosePicture(const sorvi::platform::FileDialogRequest& request) override;
    std::uint64_t TickCount() override;
    void CloseInputMethod() override;
    void DropDownInsertTypeBox() override;
    std::optional<std::filesystem::path> OpenLayout(const sorvi::platform::FileDialogRequest& request,
                                                    const LayoutNameCheck& check) override;
    std::optional<std::filesystem::path> SaveLayout(const sorvi::platform::FileDialogRequest& request,
                                                    const LayoutNameCheck& check) override;
    void ActivateWindow() override;
    void CloseWindow() override;
    std::optional<std::uint32_t> ChooseColor(std::uint32_t colour) override;
    std::optional<FontChoice> ChooseFont(const FontChoice& font) override;
    std::optional<PaintChoice> ChoosePaint(const PaintChoice& paint) override;
    std::optional<int> ChooseLineWidth(int index) override;
    std::optional<int> ChooseLineStyle(int index) override;
    std::optional<PaperChoice> EditPaper(const PaperChoice& paper) override;
    std::optional<MoveAllChoice> EditMoveAll(const MoveAllChoice& move) override;
    std::optional<ArrangeInsertChoice> EditArrangeInsert(const ArrangeInsertChoice& arrange) override;
    std::optional<ArrangeLineChoice> EditArrangeLine(const ArrangeLineChoice& arrange) override;
    sorvi::canvas::PrintDevice& Printer() override;
    std::optional<PrintPagesChoice> ChoosePrintPages(const PrintPagesChoice& pages) override;
    void ShowVersion() override;

    void BuildActions();
    void BuildDialogs();
    void BuildMenus();
    void BuildToolBars();
    // The line colour, paint, width and style, front and back buttons.
    void AddShapeButtons(QToolBar& bar);
    void BuildCanvas();
    void Trigger(DesignerAction action);
    void ComboClosed(DesignerController::Combo combo, TExComboBox* box);
    void SyncBoxes();
    void SyncEditor();
    void SyncLocation();
    void ShowPopup(const QPoint& global);
    void WitnessWidgets();
    void StorePlacement();

    // The screen canvas the controller measures texts with.
    QImage measureImage_{1, 1, QImage::Format_RGB32};
    QPainter measurePainter_;
    std::unique_ptr<sorvi::platform::qt::QPainterCanvas> measureCanvas_;
    std::unique_ptr<DesignerController> controller_;

    std::array<QAction*, kDesignerActionCount> actions_{};
    std::array<QToolBar*, 4> toolBars_{};
    // Breaks the four toolbars into rows as the window's width asks.
    std::unique_ptr<sorvi::shellqt::ToolBarRows> toolBarRows_;
    QScrollArea* scrollBox_ = nullptr;
    sorvi::designer::DesignerCanvas* canvas_ = nullptr;
    sorvi::designer::RulerWidget* horRuler_ = nullptr;
    sorvi::designer::RulerWidget* vertRuler_ = nullptr;
    std::array<QWidget*, 8> handles_{};
    QLineEdit* editor_ = nullptr;
    bool editorShown_ = false;
    TExComboBox* pageBox_ = nullptr;
    TExComboBox* insertTypeBox_ = nullptr;
    TExComboBox* formatBox_ = nullptr;
    TExComboBox* faceBox_ = nullptr;
    TExComboBox* sizeBox_ = nullptr;
    QLineEdit* kindEdit_ = nullptr;
    std::array<QLineEdit*, 4> locationEdits_{};
    TSetPaintColorForm* paintForm_ = nullptr;
    TSetLineWidthForm* widthForm_ = nullptr;
    TSetLineStyleForm* styleForm_ = nullptr;
    TSetPaperInformForm* paperForm_ = nullptr;
    TMoveAllDataForm* moveForm_ = nullptr;
    TArrangeInsertDataForm* arrangeInsertForm_ = nullptr;
    TArrangeLineForm* arrangeLineForm_ = nullptr;
    sorvi::designer::TVersionInfoForm* versionForm_ = nullptr;
    TLayoutFontDialog* fontDialog_ = nullptr;
    // The designer's own printer, made at the first print.
    std::unique_ptr<sorvi::platform::qt::QtPrintDevice> printer_;
    std::string caption_;
    std::string state_;
    bool witnessed_ = false;
    bool closing_ = false;
};
