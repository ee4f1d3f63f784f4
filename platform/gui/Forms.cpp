// TForm: showing, closing, the modal run, placement and key preview.
#include "platform/gui/Forms.h"

#include "platform/gui/Application.h"
#include "platform/gui/Screen.h"
#include "platform/gui/StdCtrls.h"
#include "platform/rtl/SysUtils.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QScreen>

// Creates the form as its own top-level window with its own font, so the form's font is always
// non-null.
TForm::TForm(QWidget* AOwner)
    : QWidget(AOwner, Qt::Window), FFont(std::make_unique<TFont>())
{
    setMouseTracking(true);
    setAutoFillBackground(true);
    // Each change of the form's font reapplies it to the widget and sets both the WindowText and
    // Text palette roles to the font's colour.
    FFont->OnChange = [this](TFont* F) {
        setFont(F->ToQFont());
        QPalette P = palette();
        P.setColor(QPalette::WindowText, ColorToQColor(F->Color()));
        P.setColor(QPalette::Text, ColorToQColor(F->Color()));
        setPalette(P);
    };
    // The handler is called once here so that the widget starts out with the font's values before
    // any change fires.
    FFont->OnChange(FFont.get());
    QPalette P = palette();
    P.setColor(QPalette::Window, ColorToQColor(FColor));
    setPalette(P);
}

TForm::~TForm()
{
    // The application-wide filter exists only while KeyPreview is on, and it must not outlive the
    // form; the qApp check skips removal when no application object exists.
    if (FKeyPreview && qApp)
        qApp->removeEventFilter(this);
}

void TForm::DoCreate()
{
    if (OnCreate)
        OnCreate(this);
}

// ---------------------------------------------------------------- geometry

void TForm::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    // Extra is the frame's size beyond the client area, because ALeft to AHeight are outer bounds.
    // For example, a 400x300 call with a frame adding (4, 22) gives a 396x278 client, and the size
    // is never below 0.
    const QSize Extra = frameGeometry().size() - size();
    // The limits are lifted first, because a size pinned by FixSizeIfSingle would otherwise make
    // the resize ineffective; they are pinned again afterwards for the new size.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    move(ALeft, ATop);
    resize(std::max(0, AWidth - Extra.width()), std::max(0, AHeight - Extra.height()));
    FixSizeIfSingle();
}

void TForm::SetClientSize(int AWidth, int AHeight)
{
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(AWidth, AHeight);
    FixSizeIfSingle();
}

void TForm::FixSizeIfSingle()
{
    // Only bsSizeable, bsSizeToolWin and bsNone keep free sizing. bsSingle, bsDialog and
    // bsToolWindow fix the current size as both minimum and maximum.
    if (FBorderStyle != bsSizeable && FBorderStyle != bsSizeToolWin && FBorderStyle != bsNone)
        setFixedSize(size());
}

void TForm::SetBorderStyle(TBorderStyle Value)
{
    // An unchanged style is skipped, because resetting the window flags hides a visible window.
    if (FBorderStyle == Value)
        return;
    FBorderStyle = Value;
    ApplyBorderStyle();
}

void TForm::ApplyBorderStyle()
{
    const bool WasVisible = isVisible();
    // bsSizeable keeps a plain Qt::Window. bsDialog and the tool styles replace the Window flag
    // rather than add to it.
    Qt::WindowFlags Flags = Qt::Window;
    switch (FBorderStyle) {
    case bsNone: Flags |= Qt::FramelessWindowHint; break;
    case bsSingle:
        Flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                 | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
        break;
    case bsDialog:
        Flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
        break;
    case bsToolWindow: case bsSizeToolWin: Flags = Qt::Tool; break;
    case bsSizeable: break;
    }
    setWindowFlags(Flags);
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    FixSizeIfSingle();
    // setWindowFlags hides a shown window in Qt, so a window that was visible is shown again.
    if (WasVisible)
        show();
}

void TForm::SetColor(TColor Value)
{
    FColor = Value;
    QPalette P = palette();
    P.setColor(QPalette::Window, ColorToQColor(Value));
    setPalette(P);
}

void TForm::SetActiveControl(QWidget* Value)
{
    FActiveControl = Value;
    // The focus is given at once only to a visible form; otherwise showEvent gives it on the next
    // show.
    if (Value && isVisible())
        Value->setFocus(Qt::OtherFocusReason);
}

void TForm::PlaceOnFirstShow()
{
    // Placement happens once per form; later shows keep whatever position the form has by then.
    if (FPlaced)
        return;
    FPlaced = true;
    QRect Around;
    switch (FPosition) {
    case poScreenCenter: case poDesktopCenter: Around = Screen()->WorkAreaRect(); break;
    case poMainFormCenter: case poOwnerFormCenter: {
        // poOwnerFormCenter with a parent widget centres on that parent's window, and otherwise on
        // the main form. The work area is used instead when there is no owner, the owner is this
        // form, or the owner is hidden.
        const QWidget* Owner = FPosition == poOwnerFormCenter && parentWidget() ? parentWidget()->window()
                                                                               : Application()->MainForm();
        Around = Owner && Owner != this && Owner->isVisible() ? Owner->frameGeometry() : Screen()->WorkAreaRect();
        break;
    }
    // Other positions leave the form where it is, though FPlaced is still set.
    default: return;
    }
    // The form is centred by its outer frame size. For example, an area at (0, 0) of 1920x1040 and
    // a 400x300 frame put the form at (760, 370).
    const QSize S = frameGeometry().size();
    move(Around.left() + (Around.width() - S.width()) / 2, Around.top() + (Around.height() - S.height()) / 2);
}

// ---------------------------------------------------------------- showing and closing

void TForm::Show()
{
    show();
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        raise();
}

void TForm::showEvent(QShowEvent* Event)
{
    QWidget::showEvent(Event);
    // Spontaneous shows come from the window system. Only shows the program asked for run
    // placement, focus and OnShow.
    if (Event->spontaneous())
        return;
    PlaceOnFirstShow();
    if (FActiveControl)
        FActiveControl->setFocus(Qt::OtherFocusReason);
    if (OnShow)
        OnShow(this);
}

void TForm::hideEvent(QHideEvent* Event)
{
    QWidget::hideEvent(Event);
    if (!Event->spontaneous() && OnHide)
        OnHide(this);
}

void TForm::SetModalResult(TModalResult Value)
{
    FModalResult = Value;
    // A result other than mrNone ends a running modal loop; mrNone is only recorded.
    if (FLoop && Value != mrNone)
        FLoop->quit();
}

bool TForm::CloseQuery()
{
    bool CanClose = true;
    if (OnCloseQuery)
        OnCloseQuery(this, CanClose);
    return CanClose;
}

TCloseAction TForm::DoClose()
{
    TCloseAction Action = caHide;
    if (OnClose)
        OnClose(this, Action);
    return Action;
}

void TForm::Close()
{
    // During a modal run, Close only sets mrCancel; ShowModal then asks CloseQuery and OnClose and
    // hides the form.
    if (FInModal) {
        SetModalResult(mrCancel);
        return;
    }
    close();
}

void TForm::closeEvent(QCloseEvent* Event)
{
    // The close box of a modal window gives mrCancel; ShowModal does the rest.
    if (FInModal) {
        SetModalResult(mrCancel);
        Event->ignore();
        return;
    }
    if (!CloseQuery()) {
        Event->ignore();
        return;
    }
    const TCloseAction Action = DoClose();
    // caNone and caMinimize both refuse the close here; the window stays as it is.
    if (Action == caNone || Action == caMinimize) {
        Event->ignore();
        return;
    }
    Event->accept();
    // Closing the main form terminates the application. Any other form is deleted later on caFree,
    // and an accepted close otherwise just hides it.
    if (Application()->MainForm() == this)
        Application()->Terminate();
    else if (Action == caFree)
        deleteLater();
}

bool TForm::CloseModal()
{
    // A refusal by CloseQuery or OnClose resets the result to mrNone, so ShowModal runs the form
    // again.
    if (!CloseQuery()) {
        FModalResult = mrNone;
        return false;
    }
    if (DoClose() == caNone) {
        FModalResult = mrNone;
        return false;
    }
    return true;
}

TModalResult TForm::ShowModal()
{
    if (isVisible() || FInModal)
        throw EInvalidOperation(QStringLiteral("Cannot make a visible window modal"));
    FModalResult = mrNone;
    FInModal = true;
    setWindowModality(Qt::ApplicationModal);
    // However ShowModal is left, by a return or by an exception, this guard clears the modal flag,
    // hides the form and drops the modality.
    struct TModalEnd
    {
        TForm* Form;
        ~TModalEnd()
        {
            Form->FInModal = false;
            Form->hide();
            Form->setWindowModality(Qt::NonModal);
        }
    } End{this};
    show();
    // OnShow may already have ended the window.
    for (int Round = 0;; ++Round) {
        // Each round runs the form only while no result is set, since OnShow or a handler may
        // already have set one. A result the form set during the run wins over the run's returned
        // one.
        if (FModalResult == mrNone) {
            const TModalResult R = TModalSeam::RunForm(this);
            if (FModalResult == mrNone)
                FModalResult = R;
        }
        if (FModalResult == mrNone)
            FModalResult = mrCancel; // left as it was: as the close box
        if (CloseModal())
            break;
        // With a form handler installed, the loop gives up after 17 refused closes, so that a form
        // which never agrees to close cannot loop forever.
        if (TModalSeam::FormHandler() && Round >= 16)
            throw EInvalidOperation(QStringLiteral("The window %1 refuses to close").arg(objectName()));
    }
    return FModalResult;
}

TModalResult TForm::ExecModalLoop()
{
    // Once the application is terminated, no loop is entered and the result is mrCancel.
    if (Application()->Terminated())
        return mrCancel;
    QEventLoop Loop;
    // FLoop lets SetModalResult quit this loop. A result that is already set skips exec entirely,
    // and FLoop is cleared before returning.
    FLoop = &Loop;
    if (FModalResult == mrNone)
        Loop.exec(QEventLoop::DialogExec);
    FLoop = nullptr;
    return FModalResult;
}

void TForm::resizeEvent(QResizeEvent* Event)
{
    QWidget::resizeEvent(Event);
    if (OnResize)
        OnResize(this);
}

void TForm::mouseMoveEvent(QMouseEvent* Event)
{
    if (OnMouseMove) {
        const QPoint P = Event->position().toPoint();
        OnMouseMove(this, ShiftStateFromQt(Event->modifiers(), Event->buttons()), P.x(), P.y());
    }
}

// ---------------------------------------------------------------- keys

// Enter presses the default button, Esc the cancel button.
bool TForm::DialogKey(int Key)
{
    // Only Enter and Esc are dialog keys; every other key is left to the normal handling.
    if (Key != VK_RETURN && Key != VK_ESCAPE)
        return false;
    // Enter on a focused button presses that button.
    if (auto* Focused = dynamic_cast<TButton*>(QApplication::focusWidget());
        Key == VK_RETURN && Focused && Focused->window() == this) {
        Focused->Click();
        return true;
    }
    // Otherwise the first button of this window that is visible and enabled and marked Default
    // (for Enter) or Cancel (for Esc) is clicked, in findChildren order. Buttons of other windows
    // parented here are skipped.
    for (TButton* B : findChildren<TButton*>()) {
        if (!B->isVisible() || !B->isEnabled() || B->window() != this)
            continue;
        if ((Key == VK_RETURN && B->Default()) || (Key == VK_ESCAPE && B->Cancel())) {
            B->Click();
            return true;
        }
    }
    return false;
}

void TForm::keyPressEvent(QKeyEvent* Event)
{
    int Key = VirtualKeyFromQt(Event);
    const QWidget* Focus = QApplication::focusWidget();
    // The form's own handlers run only for keys aimed at the form itself, and neither for an event
    // already previewed nor for a character resent by PreviewKey.
    const bool Own = (!Focus || Focus == this) && Event != FLastPreviewed && !FResending;
    if (Own && Key != 0 && OnKeyDown) {
        OnKeyDown(this, Key, ShiftStateFromQt(Event->modifiers(), QGuiApplication::mouseButtons()));
        // A handler that sets Key to 0 swallows the key: it gets no OnKeyPress, no dialog key and
        // no Qt handling.
        if (Key == 0)
            return;
    }
    if (Own && OnKeyPress) {
        QChar C = KeyCharFromQt(Event);
        if (!C.isNull()) {
            OnKeyPress(this, C);
            if (C.isNull())
                return;
        }
    }
    // DialogKey sees the key as OnKeyDown may have changed it.
    if (!DialogKey(Key))
        QWidget::keyPressEvent(Event);
}

void TForm::keyReleaseEvent(QKeyEvent* Event)
{
    int Key = VirtualKeyFromQt(Event);
    const QWidget* Focus = QApplication::focusWidget();
    if ((!Focus || Focus == this) && Key != 0 && OnKeyUp)
        OnKeyUp(this, Key, ShiftStateFromQt(Event->modifiers(), QGuiApplication::mouseButtons()));
}

void TForm::SetKeyPreview(bool Value)
{
    if (FKeyPreview == Value)
        return;
    FKeyPreview = Value;
    if (Value)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

// With KeyPreview the form sees every key of its controls first; a key it
// sets to 0 never reaches the control.
bool TForm::eventFilter(QObject* Watched, QEvent* Event)
{
    if (FResending || (Event->type() != QEvent::KeyPress && Event->type() != QEvent::KeyRelease))
        return false;
    auto* W = qobject_cast<QWidget*>(Watched);
    // Only key events aimed at widgets inside this form, other than the form itself, are
    // previewed.
    if (!W || W == this || W->window() != this)
        return false;
    // Qt hands the same event up the parents; preview it once.
    if (Event == FLastPreviewed && FLastPreviewReceiver && W != FLastPreviewReceiver
        && W->isAncestorOf(qobject_cast<QWidget*>(FLastPreviewReceiver)))
        return false;
    FLastPreviewed = Event;
    FLastPreviewReceiver = Watched;
    const bool Taken = PreviewKey(Watched, static_cast<QKeyEvent*>(Event));
    // Known for this delivery alone: a later key, the form's own too, may
    // come at the same address, and the receiver may be gone by then.
    QMetaObject::invokeMethod(
        this,
        [this] {
            FLastPreviewed = nullptr;
            FLastPreviewReceiver = nullptr;
        },
        Qt::QueuedConnection);
    return Taken;
}

bool TForm::PreviewKey(QObject* Receiver, QKeyEvent* Event)
{
    int Key = VirtualKeyFromQt(Event);
    const TShiftState Shift = ShiftStateFromQt(Event->modifiers(), QGuiApplication::mouseButtons());
    if (Event->type() == QEvent::KeyRelease) {
        if (Key != 0 && OnKeyUp)
            OnKeyUp(this, Key, Shift);
        // A release is swallowed only when OnKeyUp sets Key to 0.
        return Key == 0;
    }
    if (Key != 0 && OnKeyDown) {
        OnKeyDown(this, Key, Shift);
        if (Key == 0)
            return true;
    }
    QChar C = KeyCharFromQt(Event);
    if (C.isNull() || !OnKeyPress)
        return false;
    const QChar Original = C;
    OnKeyPress(this, C);
    if (C.isNull())
        return true;
    // An unchanged character lets the original event go on to the control.
    if (C == Original)
        return false;
    // The form changed the character: the control gets the new one.
    QKeyEvent Changed(Event->type(), Event->key(), Event->modifiers() & ~Qt::ControlModifier, QString(C));
    FResending = true;
    QCoreApplication::sendEvent(Receiver, &Changed);
    FResending = false;
    Event->setAccepted(Changed.isAccepted());
    return true;
}
