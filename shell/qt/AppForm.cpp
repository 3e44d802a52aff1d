/*
 * A Qt widget that fronts one document window, while AppFormLogic holds its state and decisions.
 * The constructor builds four window timers, a screen surface and a host, and hands all of them to
 * the logic, which owns the surface and host from then on. Key, mouse, wheel, input-method, focus
 * and scroll events become calls on the logic. Requests from the document thread arrive through
 * SentRequest, PostedRequest and ScrollBarRequested and are carried out here by reading the
 * logic's caret, IME and scroll-bar models back into Qt widgets. Painting draws the surface, then
 * either the input method's composition or an inverted caret.
 */
#include "shell/qt/AppForm.h"

#include "common/io/TestWitness.h"
#include "platform/Services.h"
#include "platform/qt/QtText.h"
#include "shell/qt/AppFormHost.h"
#include "shell/qt/QtKeys.h"
#include "shell/qt/QtScreenSurface.h"
#include "screen/program/ItemPickerFlag.h"
#include "screen/FuncKeyLayout.h"
#include "screen/KeyCodes.h"
#include "screen/WinManager.h"
#include "screen/WindowMessages.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <utility>

using sorvi::docwindow::Modifiers;

namespace sorvi::shellqt {

// A timer of the window's logic on a QTimer of the window.
class QtWindowTimer final : public sorvi::docwindow::WindowTimer {
public:
    // The timeout is connected with owner as its context object, so tick runs on the owner's
    // thread and stops being called once the owner is destroyed.
    QtWindowTimer(QObject* owner, std::function<void()> tick)
    {
        // PreciseTimer asks Qt to keep millisecond accuracy instead of letting the interval drift.
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, owner, std::move(tick));
    }
    void Start(int intervalMs) override { timer_.start(intervalMs); }
    void Stop() override { timer_.stop(); }

private:
    QTimer timer_;
};

} // namespace sorvi::shellqt

using sorvi::shellqt::AppFormHost;
using sorvi::shellqt::QtScreenSurface;
using sorvi::shellqt::QtWindowTimer;

namespace {

// The wheel turn of one notch.
constexpr int WheelNotch = 120;

// Maps Qt's held keys to Modifiers in the order shift, control, alt.
Modifiers ModifiersOf(Qt::KeyboardModifiers held)
{
    return {held.testFlag(Qt::ShiftModifier), held.testFlag(Qt::ControlModifier), held.testFlag(Qt::AltModifier)};
}

void Beep()
{
    sorvi::platform::CurrentBeeper()->Sound(sorvi::platform::SystemSound::Standard);
}

} // namespace

// When the owner is a QMdiArea, the widget starts with no parent, and PlaceInArea at the end wraps
// it in a new sub-window; any other owner becomes the parent directly.
TAppForm::TAppForm(QWidget* owner, DocumentRoutine routine, int columns, int rows, int fontSize)
    : QWidget(qobject_cast<QMdiArea*>(owner) != nullptr ? nullptr : owner)
{
    // The timers must exist before the logic, which takes references to them. The lambdas read
    // logic_ when they fire, not when they are made.
    startTimer_ = std::make_unique<QtWindowTimer>(this, [this] { logic_->StartTick(); });
    dragTimer_ = std::make_unique<QtWindowTimer>(this, [this] { logic_->DragTick(pointer_.x(), pointer_.y()); });
    transferTimer_ = std::make_unique<QtWindowTimer>(this, [this] { logic_->TransferTick(); });
    closeTimer_ = std::make_unique<QtWindowTimer>(this, [this] { logic_->CloseTick(); });

    // Raw pointers are kept before ownership of the surface and host moves into the logic.
    auto surface = std::make_unique<QtScreenSurface>();
    auto host = std::make_unique<AppFormHost>(*this);
    surface_ = surface.get();
    host_ = host.get();
    // Queued, so RepaintChanged runs later from this widget's event loop, whichever thread emitted
    // Changed.
    connect(surface_, &QtScreenSurface::Changed, this, &TAppForm::RepaintChanged, Qt::QueuedConnection);
    logic_ = std::make_unique<sorvi::docwindow::AppFormLogic>(
        static_cast<sorvi::docwindow::AppFormWindow&>(*this),
        sorvi::docwindow::AppFormTimers{*startTimer_, *dragTimer_, *transferTimer_, *closeTimer_}, clock_,
        std::move(surface), std::move(host), std::move(routine), columns, rows, fontSize, this);

    // The widget frees itself when it closes. Because paintEvent fills its whole rectangle, Qt
    // need not erase the background first. The input method stays off until ApplyInputMethod finds
    // the logic wants it.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setFocusPolicy(Qt::StrongFocus);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    // The function-key bar: hidden until the document thread has it laid
    // out; the eleventh and twelfth buttons are never shown.
    funcPanel_ = new QWidget(this);
    funcPanel_->setAutoFillBackground(true);
    funcPanel_->setPalette(white);
    funcPanel_->hide();
    // Each button reports its index (0 to 11) to the logic when clicked; i is captured by value so
    // each lambda keeps its own index.
    for (std::size_t i = 0; i < funcButtons_.size(); ++i) {
        auto* button = new QPushButton(funcPanel_);
        button->setFocusPolicy(Qt::NoFocus);
        button->setVisible(i < 10);
        connect(button, &QPushButton::clicked, this, [this, i] { logic_->FuncButtonClick(static_cast<int>(i)); });
        funcButtons_[i] = button;
    }

    verticalBar_ = new QScrollBar(Qt::Vertical, this);
    horizontalBar_ = new QScrollBar(Qt::Horizontal, this);
    // Both bars start hidden and never take focus. One handler serves both, told apart by the bar
    // pointer.
    for (QScrollBar* bar : {verticalBar_, horizontalBar_}) {
        bar->setFocusPolicy(Qt::NoFocus);
        bar->hide();
        connect(bar, &QAbstractSlider::actionTriggered, this, [this, bar](int action) { Scrolled(bar, action); });
    }

    resize(sizeHint());
    if (auto* area = qobject_cast<QMdiArea*>(owner))
        PlaceInArea(*area, true);
}

// The sub-window copies this widget's title and icon. Showing it clears outOfSight_, so a later
// paint-witness request is judged by real visibility.
void TAppForm::PlaceInArea(QMdiArea& area, bool show)
{
    QMdiSubWindow* sub = area.addSubWindow(this);
    sub->setWindowTitle(windowTitle());
    sub->setWindowIcon(windowIcon());
    sub->adjustSize();
    if (show) {
        sub->show();
        outOfSight_ = false;
    } else {
        sub->hide();
    }
    activeInArea_ = area.activeSubWindow() == sub;
    // UniqueConnection keeps a second PlaceInArea on the same area from making SubWindowActivated
    // run twice.
    connect(&area, &QMdiArea::subWindowActivated, this, &TAppForm::SubWindowActivated, Qt::UniqueConnection);
}

// Sets outOfSight_ so that UM_PAINT_WITNESS repaints and waits rather than writing its line at
// once, then starts the logic as a first paint would.
void TAppForm::StartOutOfSight()
{
    outOfSight_ = true;
    logic_->FirstPaint();
}

TAppForm::~TAppForm()
{
    // Nothing the document thread asks from here on reaches this window.
    host_->Detach();
    // The logic goes here, while the widget and its child widgets still exist, and after Detach
    // has cut the document thread off from the window.
    logic_.reset();
}

WinManager* TAppForm::TextScreen() const
{
    return logic_->Screen();
}

bool TAppForm::ThreadReady() const
{
    return logic_->ThreadReady();
}

bool TAppForm::RoutineFinished() const
{
    // True only in the Finished state, not merely once the routine has stopped waiting for input.
    return logic_->RoutineState() == QzAppThread::ThreadState::Finished;
}

QMdiSubWindow* TAppForm::SubWindow() const
{
    return qobject_cast<QMdiSubWindow*>(parentWidget());
}

QFont TAppForm::ScreenFont() const
{
    return surface_->Font();
}

QSize TAppForm::sizeHint() const
{
    return {logic_->ClientWidth(), logic_->ClientHeight()};
}

void TAppForm::QueueKey(const GETKEY& key)
{
    logic_->QueueKey(key);
}

bool TAppForm::PostCommand(int id)
{
    return logic_->PostCommand(id);
}

bool TAppForm::PostMappedKey(int menuId)
{
    return logic_->PostMappedKey(menuId);
}

void TAppForm::FormKeyPress(char key)
{
    logic_->KeyPress(std::string_view(&key, 1), {});
}

bool TAppForm::RequestClose(bool askDocument)
{
    // Once cleared, askOnClose_ is never set back, so every later close skips the document's
    // question too.
    if (!askDocument)
        askOnClose_ = false;
    // Closing the sub-window closes its frame along with the widget. The result is whether
    // closeEvent accepted the close.
    if (QMdiSubWindow* sub = SubWindow())
        return sub->close();
    return close();
}

bool TAppForm::CloseQuery()
{
    return true;
}

// ---- The logic's requests ---------------------------------------------------

void TAppForm::TakeFocus()
{
    setFocus(Qt::MouseFocusReason);
}

void TAppForm::SetWindowEnabled(bool enabled)
{
    setEnabled(enabled);
    // Focus is taken back only by the active window, so enabling a window in the background does
    // not steal focus from the one in use.
    if (enabled && IsActiveForm())
        setFocus(Qt::OtherFocusReason);
}

void TAppForm::LeaveWindowList()
{
    emit closing();
}

void TAppForm::CloseWindow()
{
    RequestClose();
}

// ---- Requests of the document thread ------------------------------------------

std::intptr_t TAppForm::SentRequest(int message, std::uintptr_t wParam, std::intptr_t lParam)
{
    // Only UM_CARET is handled, and every message answers 0.
    switch (message) {
    case UM_CARET:
        logic_->CaretRequest(wParam, lParam);
        // The union repaints both where the caret was last drawn, erasing it, and where it now is.
        update(shownCaret_ | CaretRect());
        return 0;
    default: return 0;
    }
}

void TAppForm::ScrollBarRequested(const sorvi::screen::ScrollBarRequest& request)
{
    // The logic updates its bar models first; ApplyScrollBars then copies them into the Qt bars.
    logic_->ScrollRequest(request);
    ApplyScrollBars();
}

void TAppForm::PostedRequest(int message, std::uintptr_t wParam, std::intptr_t lParam)
{
    switch (message) {
    case UM_LAYOUT_FUNCKEYS: LayOutFuncKeys(); break;
    case UM_IME:
        logic_->ImeRequestPosted(wParam, lParam);
        ApplyInputMethod();
        break;
    case UM_PAINT_WITNESS:
        // A window that is not on the display paints nothing: it has
        // nothing to wait for, unless it was started out of sight and is
        // yet to be shown.
        if (const auto* sub = qobject_cast<const QMdiSubWindow*>(parentWidget());
            outOfSight_ || (isVisible() && !window()->isMinimized() && (sub == nullptr || !sub->isMinimized()))) {
            // The line is written by the paint this update triggers, so it follows pixels that
            // actually reached the display.
            witnessNextPaint_ = true;
            update();
        } else {
            // A hidden or minimized window gets no paint, so it writes the line at once instead of
            // waiting.
            WitnessPainted();
        }
        break;
    default: break;
    }
}

// With no screen (the window has closed), nothing is written.
void TAppForm::WitnessPainted()
{
    if (const WinManager* screen = logic_->Screen())
        sorvi::io::WriteTestWitness("screen painted " + std::to_string(screen->ScreenNumber));
}

void TAppForm::SetMainWindowRequests(sorvi::commands::MainWindowRequests* requests)
{
    host_->SetMainWindowRequests(requests);
}

std::intptr_t TAppForm::SendToMainWindow(int message, std::uintptr_t wParam, std::intptr_t lParam)
{
    // With no DocumentRequests set, every sent message answers 0 and every posted one is dropped.
    return requests_ != nullptr ? requests_->Send(*this, message, wParam, lParam) : 0;
}

void TAppForm::PostToMainWindow(int message, std::uintptr_t wParam, std::intptr_t lParam)
{
    if (requests_ != nullptr)
        requests_->Post(*this, message, wParam, lParam);
}

// Geometry comes from the screen's pixel width, cell size and function-key row. Only the buttons
// the layout returns are placed, and the panel is shown only once this has run.
void TAppForm::LayOutFuncKeys()
{
    WinManager* screen = logic_->Screen();
    if (screen == nullptr)
        return;
    const sorvi::screen::FuncKeyLayout layout =
        sorvi::screen::LayoutFuncKeys(screen->PixelWidth, screen->CharWidth, screen->LineHeight, screen->FuncKeyRow);
    funcPanel_->setGeometry(layout.left, layout.top, layout.width, layout.height);
    for (std::size_t i = 0; i < layout.buttons.size(); ++i) {
        const sorvi::screen::FuncButtonPlace& place = layout.buttons[i];
        funcButtons_[i]->setGeometry(place.left, place.top, place.width, place.height);
        QFont font = surface_->Font();
        // setPixelSize needs a positive size, so a layout height of 0 or less becomes 1.
        font.setPixelSize(std::max(place.fontHeight, 1));
        funcButtons_[i]->setFont(font);
    }
    funcPanel_->show();
    // The dirty flag is stored atomically, and the captions are refreshed right after the new
    // layout.
    screen->FuncKeyDirty.store(1);
    ShowFuncKeys();
}

void TAppForm::ShowFuncKeys()
{
    WinManager* screen = logic_->Screen();
    if (screen == nullptr)
        return;
    // Caption i and its enabled flag go to button i.
    const sorvi::screen::FuncKeyCaptions bar = screen->FuncBar.Captions();
    for (std::size_t i = 0; i < bar.captions.size(); ++i) {
        funcButtons_[i]->setText(sorvi::platform::qt::ToQString(bar.captions[i]));
        funcButtons_[i]->setEnabled(bar.enabled[i]);
    }
}

// ---- Painting -------------------------------------------------------------------

QRect TAppForm::CaretRect() const
{
    // The caret is a square of caret.size pixels at the logic's caret position.
    const sorvi::docwindow::CaretState& caret = logic_->Caret();
    return {caret.x, caret.y, caret.size, caret.size};
}

void TAppForm::RepaintChanged()
{
    update(surface_->TakeChanged());
}

// The composition text takes precedence over the caret: while preedit_ is not empty, no caret is
// drawn.
void TAppForm::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    surface_->Paint(painter, event->region());
    // Cleared on every paint, so shownCaret_ only ever names a caret that this paint actually
    // drew.
    shownCaret_ = QRect();
    const sorvi::docwindow::ImeRequest& ime = logic_->Ime();
    if (!preedit_.isEmpty()) {
        // The text the input method composes stands where the thread put
        // the composition window, underlined.
        const QFont font = surface_->Font();
        const QFontMetrics metrics(font);
        // The box is as wide as the composed text and one cell high; its bottom edge is the
        // underline.
        const QRect box(ime.x, ime.y, metrics.horizontalAdvance(preedit_), surface_->CellHeight());
        painter.fillRect(box, Qt::white);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPoint(ime.x, ime.y + metrics.ascent()), preedit_);
        painter.drawLine(box.bottomLeft(), box.bottomRight());
    } else if (logic_->Caret().Visible() && hasFocus()) {
        // A solid box that inverts what it covers.
        shownCaret_ = CaretRect();
        // XOR with white inverts each pixel, so black text under the caret shows white, and
        // drawing again in the same place restores it.
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.fillRect(shownCaret_, Qt::white);
    }
    painter.end();
    // Called on every paint; the logic decides what the first one starts, such as the routine's
    // start timer.
    logic_->FirstPaint();
    if (witnessNextPaint_) {
        witnessNextPaint_ = false;
        WitnessPainted();
    }
    // The caret of the focus is on the display: a journey that compares
    // screenshots waits for it.
    if (witnessFocusPaint_) {
        witnessFocusPaint_ = false;
        if (const WinManager* screen = logic_->Screen())
            sorvi::io::WriteTestWitness("screen focused " + std::to_string(screen->ScreenNumber));
    }
}

void TAppForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ApplyScrollBars();
}

// ---- Scroll bars -----------------------------------------------------------------

void TAppForm::ApplyScrollBars()
{
    // The vertical bar stands at the right edge of the window; the
    // horizontal one where the document thread placed it.
    const int barWidth = verticalBar_->sizeHint().width();
    // The vertical bar first spans the full height at the right edge. A model with bounds then
    // overrides this placement in the loop below.
    verticalBar_->setGeometry(width() - barWidth, 0, barWidth, height());
    const std::pair<QScrollBar*, const sorvi::docwindow::ScrollBarModel*> bars[] = {
        {verticalBar_, &logic_->VerticalBar()}, {horizontalBar_, &logic_->HorizontalBar()}};
    for (const auto& [bar, model] : bars) {
        // Signals stay blocked while range and value are set, so the model's own values do not
        // come back as scroll requests.
        const QSignalBlocker quiet(bar);
        if (model->bounds) {
            const sorvi::screen::PixelRect& b = *model->bounds;
            bar->setGeometry(b.left, b.top, b.right - b.left, b.bottom - b.top);
        }
        // A Qt bar's maximum excludes the page: it is the last position.
        bar->setRange(model->minimum, std::max(model->minimum, model->LastPosition()));
        // Qt rejects a page step below 1, so a page of 0 becomes 1.
        bar->setPageStep(std::max(model->page, 1));
        bar->setValue(model->position);
        bar->setEnabled(model->enabled);
        bar->setVisible(model->visible);
    }
}

void TAppForm::Scrolled(QScrollBar* bar, int action)
{
    // When actionTriggered fires, Qt has already moved sliderPosition by a page step but not yet
    // value. For example, with value 10, page 20 and largeChange 5, the slider is at 30 and is
    // reset to 15.
    const bool vertical = bar == verticalBar_;
    const sorvi::docwindow::ScrollBarModel& model = vertical ? logic_->VerticalBar() : logic_->HorizontalBar();
    // A click beside the thumb moves by the bar's large change, not a page.
    if (action == QAbstractSlider::SliderPageStepAdd)
        bar->setSliderPosition(bar->value() + model.largeChange);
    else if (action == QAbstractSlider::SliderPageStepSub)
        bar->setSliderPosition(bar->value() - model.largeChange);
    const int position = bar->sliderPosition();
    // The logic may refuse or clamp the position; a returned value moves the slider back to where
    // the document really is.
    const std::optional<int> back = vertical ? logic_->VerticalScroll(position) : logic_->HorizontalScroll(position);
    if (back)
        bar->setSliderPosition(*back);
}

// ---- Focus and input method ------------------------------------------------------

void TAppForm::ApplyInputMethod()
{
    setAttribute(Qt::WA_InputMethodEnabled, logic_->Ime().wanted);
    // Without focus the input method is not this widget's, so only the attribute changes; with
    // focus, Qt rereads the enabled state, cursor rectangle and font.
    if (hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImEnabled | Qt::ImCursorRectangle | Qt::ImFont);
}

void TAppForm::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    logic_->FocusGained();
    ApplyInputMethod();
    // The next paint writes "screen focused <n>" after drawing the caret that focus brings.
    witnessFocusPaint_ = true;
    // Only the caret cell is repainted, because a caret is drawn only while the widget has focus.
    update(CaretRect());
}

void TAppForm::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    logic_->FocusLost();
    // Repainting where the caret was last drawn erases it, since paintEvent draws no caret without
    // focus.
    update(shownCaret_);
}

QVariant TAppForm::inputMethodQuery(Qt::InputMethodQuery query) const
{
    const sorvi::docwindow::ImeRequest& ime = logic_->Ime();
    switch (query) {
    case Qt::ImEnabled: return ime.wanted;
    // The candidate window is anchored to one cell at the position the document thread gave.
    case Qt::ImCursorRectangle: return QRect(ime.x, ime.y, surface_->CellWidth(), surface_->CellHeight());
    case Qt::ImFont: return surface_->Font();
    default: return QWidget::inputMethodQuery(query);
    }
}

void TAppForm::inputMethodEvent(QInputMethodEvent* event)
{
    // Each event replaces the composition text; an empty one clears it and brings the caret back.
    preedit_ = event->preeditString();
    if (!event->commitString().isEmpty())
        TypedText(event->commitString(), {});
    update();
    event->accept();
}

void TAppForm::TypedText(const QString& text, Modifiers modifiers)
{
    // A character CP932 cannot hold is refused whole, with a beep, never
    // dropped silently.
    const std::optional<std::string> bytes = sorvi::platform::qt::FromQString(text);
    // FromQString gives no value when the text cannot be converted, and the whole text is then
    // dropped.
    if (!bytes) {
        Beep();
        return;
    }
    logic_->KeyPress(*bytes, modifiers);
}

// ---- Keyboard -----------------------------------------------------------------------

bool TAppForm::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        // The function keys belong to the document routine, even where the
        // main window has a shortcut on them.
        const auto* key = static_cast<QKeyEvent*>(event);
        // Accepting the override stops the shortcut, and the key arrives at keyPressEvent instead.
        if (sorvi::screen::IsSystemKey(sorvi::shellqt::VirtualKeyOf(key->key()))) {
            event->accept();
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        // Tab and Shift+Tab go to the routine rather than move the focus.
        auto* key = static_cast<QKeyEvent*>(event);
        // Without this, QWidget::event would use Tab to move focus, and keyPressEvent would never
        // see it.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QWidget::event(event);
}

void TAppForm::keyPressEvent(QKeyEvent* event)
{
    const sorvi::shellqt::KeyStroke stroke = sorvi::shellqt::TranslateKey(*event);
    // KeyDown is sent for every press; the typed text follows only when there is some and it was
    // not refused.
    logic_->KeyDown(stroke.virtualKey, stroke.modifiers);
    if (stroke.refused)
        Beep();
    else if (!stroke.typed.empty())
        logic_->KeyPress(stroke.typed, stroke.modifiers);
    event->accept();
}

void TAppForm::keyReleaseEvent(QKeyEvent* event)
{
    // Auto-repeat releases are skipped, so a held key sends one KeyUp, when it is finally
    // released.
    if (!event->isAutoRepeat()) {
        const sorvi::shellqt::KeyStroke stroke = sorvi::shellqt::TranslateKey(*event);
        logic_->KeyUp(stroke.virtualKey, stroke.modifiers);
    }
    event->accept();
}

// ---- Mouse ------------------------------------------------------------------------

bool TAppForm::IsActiveForm() const
{
    // Inside an MDI area the top-level window being active is not enough: the area's active
    // sub-window must also be this one.
    if (const QMdiSubWindow* sub = SubWindow(); sub != nullptr && sub->mdiArea() != nullptr)
        return sub->mdiArea()->activeSubWindow() == sub && isActiveWindow();
    return isActiveWindow();
}

void TAppForm::SubWindowActivated(const QMdiSubWindow* active)
{
    // The area reports no active window while the main window itself is
    // not active (a dialog, another program): that is no change of the
    // document window, so the window that comes back is still the one.
    if (active == nullptr)
        return;
    // activeInArea_ always takes the new answer; wasActive keeps the old one so only a change from
    // active to inactive counts.
    const bool wasActive = std::exchange(activeInArea_, active == SubWindow());
    // Another document window became the active one: an item-master picker
    // open here ends as with Esc, so that the other window can open one.
    if (wasActive && !activeInArea_ && sorvi::commands::ItemPickerOpen.load())
        PostCommand(CMD_DEACTIVATE);
}

void TAppForm::mousePressEvent(QMouseEvent* event)
{
    // pointer_ also feeds the drag timer, whose tick passes the last seen position to DragTick.
    pointer_ = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        logic_->MousePress(pointer_.x(), pointer_.y(), IsActiveForm(), ModifiersOf(event->modifiers()));
    else
        logic_->OtherButton(ModifiersOf(event->modifiers()));
}

void TAppForm::mouseMoveEvent(QMouseEvent* event)
{
    pointer_ = event->position().toPoint();
    logic_->MouseMove(pointer_.x(), pointer_.y(), ModifiersOf(event->modifiers()));
}

void TAppForm::mouseReleaseEvent(QMouseEvent* event)
{
    pointer_ = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        logic_->MouseRelease(ModifiersOf(event->modifiers()));
    else
        logic_->OtherButton(ModifiersOf(event->modifiers()));
}

void TAppForm::wheelEvent(QWheelEvent* event)
{
    // One record for each notch; a finer wheel adds up to notches.
    wheelRest_ += event->angleDelta().y();
    // Turns are added up and given as whole notches. For example, three events of 40 give one
    // Wheel(120) with 0 left, one event of 240 gives two, and -130 gives one -120 with -10 left
    // over.
    while (wheelRest_ >= WheelNotch || wheelRest_ <= -WheelNotch) {
        const int notch = wheelRest_ > 0 ? WheelNotch : -WheelNotch;
        logic_->Wheel(notch, ModifiersOf(event->modifiers()));
        wheelRest_ -= notch;
    }
    event->accept();
}

void TAppForm::SetPopupMenu(QMenu* menu)
{
    popupMenu_ = menu;
}

QMenu* TAppForm::PopupMenu() const
{
    return popupMenu_;
}

void TAppForm::contextMenuEvent(QContextMenuEvent* event)
{
    // popupMenu_ is a QPointer, so a menu that has been deleted reads as null and nothing pops up.
    if (popupMenu_)
        popupMenu_->popup(event->globalPos());
}

// ---- Closing ------------------------------------------------------------------------

void TAppForm::closeEvent(QCloseEvent* event)
{
    // The logic decides from askOnClose_ whether to ask the document. An ignored event keeps the
    // window open, and close() then returns false.
    if (logic_->QueryClose(askOnClose_))
        event->accept();
    else
        event->ignore();
}
