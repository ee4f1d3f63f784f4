// Event translation of TCustomControl and TForm: mouse order, virtual keys,
// shift states, control characters, consumed keys and key preview.
#include "GuiTestUtil.h"
#include "platform/gui/Controls.h"
#include "platform/gui/Forms.h"
#include "platform/gui/StdCtrls.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

// Builds a readable set such as "{Shift,Ctrl,L}" from a shift state, so the expected strings can
// be compared as text; an empty state gives "{}".
QString ShiftText(TShiftState S)
{
    // The order of this table fixes the order of the output, whatever order the flags were set in:
    // modifiers first, then buttons, then Dbl, so a left double press prints "{L,Dbl}".
    static const std::pair<TShiftStateItem, const char*> Names[] = {
        {ssShift, "Shift"}, {ssAlt, "Alt"}, {ssCtrl, "Ctrl"}, {ssLeft, "L"},
        {ssRight, "R"}, {ssMiddle, "M"}, {ssDouble, "Dbl"}};
    QStringList L;
    for (const auto& [Item, Name] : Names)
        if (S.Contains(Item))
            L << QString::fromLatin1(Name);
    return u'{' + L.join(u',') + u'}';
}

// Any button that is neither mbLeft nor mbRight prints as "Middle".
QString ButtonText(TMouseButton B)
{
    return B == mbLeft ? QStringLiteral("Left") : B == mbRight ? QStringLiteral("Right") : QStringLiteral("Middle");
}

// Logs every classic event it receives.
class TRecorder : public TCustomControl
{
public:
    // The 100 by 60 size matters: ReleaseOutsideIsNoClick moves to x = 150, which is outside this
    // width.
    explicit TRecorder(QWidget* AParent = nullptr) : TCustomControl(AParent) { resize(100, 60); }

    void MouseDown(TMouseButton B, TShiftState S, int X, int Y) override
    {
        // Each entry is "down:<button><shift>@x,y"; for example, a left press at (5,7) with only
        // the left button held logs "down:Left{L}@5,7".
        Log << QStringLiteral("down:%1%2@%3,%4").arg(ButtonText(B), ShiftText(S)).arg(X).arg(Y);
    }
    void MouseUp(TMouseButton B, TShiftState S, int X, int Y) override
    {
        Log << QStringLiteral("up:%1%2@%3,%4").arg(ButtonText(B), ShiftText(S)).arg(X).arg(Y);
    }
    void MouseMove(TShiftState S, int X, int Y) override
    {
        Log << QStringLiteral("move%1@%2,%3").arg(ShiftText(S)).arg(X).arg(Y);
    }
    void Click() override { Log << QStringLiteral("click"); }
    void DblClick() override { Log << QStringLiteral("dbl"); }
    void MouseEnter() override { Log << QStringLiteral("enter"); }
    void MouseLeave() override { Log << QStringLiteral("leave"); }
    // The key is logged before it can be consumed, so the log shows what arrived even when the
    // keypress and the form are then skipped.
    void KeyDown(int& Key, TShiftState S) override
    {
        Log << QStringLiteral("keydown:%1%2").arg(Key).arg(ShiftText(S));
        // Setting Key to 0 is how a control consumes a key; ZeroKeyOrCharacterConsumesTheKey
        // checks that this stops the keypress and the form's handler.
        if (Key == ConsumeKey)
            Key = 0;
    }
    void KeyPress(QChar& C) override
    {
        Log << QStringLiteral("keypress:#%1").arg(C.unicode());
        // A null QChar consumes the character in the same way as a zero key does in KeyDown.
        if (C == ConsumeChar)
            C = QChar();
    }
    void Paint() override
    {
        // Paints is counted so the XOR test can tell whether drawing outside Paint caused a
        // repaint. The white fill is what makes a white XOR line come out black.
        ++Paints;
        Canvas()->Brush()->SetColor(clWhite);
        Canvas()->FillRect(ClientRect());
    }

    QStringList Log;
    // The defaults -1 and 0xFFFF match none of the keys or characters these tests send, so by
    // default nothing is consumed.
    int ConsumeKey = -1;
    QChar ConsumeChar = QChar(0xFFFF);
    int Paints = 0;
};

void SendMouse(QWidget* W, QEvent::Type Type, Qt::MouseButton Button, Qt::MouseButtons Buttons, QPoint P,
               Qt::KeyboardModifiers Mods = Qt::NoModifier)
{
    // The local position is P and the global position is mapped from the widget. Button is the
    // button that changed, and Buttons is the state after the event, so a release passes NoButton
    // and its log shows "{}".
    QMouseEvent E(Type, QPointF(P), W->mapToGlobal(QPointF(P)), Button, Buttons, Mods);
    // sendEvent delivers synchronously, so the log is complete as soon as SendMouse returns.
    QCoreApplication::sendEvent(W, &E);
}

} // namespace

TEST(ControlEvents, DoubleClickComesBeforeTheMouseDownThatCarriesDouble)
{
    TRecorder C;
    const QPoint P(5, 7);
    SendMouse(&C, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, P);
    SendMouse(&C, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, P);
    SendMouse(&C, QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, P);
    SendMouse(&C, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, P);
    // Click is logged on the release but before MouseUp. The Qt double-click event turns into
    // DblClick followed by a MouseDown that carries Dbl, and the second release gives no click.
    EXPECT_EQ(C.Log.join(u' '), QStringLiteral("down:Left{L}@5,7 click up:Left{}@5,7 dbl down:Left{L,Dbl}@5,7 up:Left{}@5,7"));
}

TEST(ControlEvents, MouseSequences)
{
    struct TRow
    {
        const char* Name;
        std::function<void(TRecorder*)> Act;
        const char* Expected;
    };
    const TRow Rows[] = {
        {"RightDoubleClickHasNoDblClick",
         [](TRecorder* C) {
             // A right double click produces only a MouseDown with R and Dbl and no "dbl" entry,
             // so DblClick is tied to the left button.
             SendMouse(C, QEvent::MouseButtonDblClick, Qt::RightButton, Qt::RightButton, {3, 3});
         },
         "down:Right{R,Dbl}@3,3"},
        {"ReleaseOutsideIsNoClick",
         [](TRecorder* C) {
             SendMouse(C, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {3, 3});
             // The move and the release at x = 150 fall outside the 100-wide control, so the
             // release logs "up" but no "click".
             SendMouse(C, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, {150, 3});
             SendMouse(C, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, {150, 3});
         },
         "down:Left{L}@3,3 move{L}@150,3 up:Left{}@150,3"},
        {"ShiftCtrlClick",
         [](TRecorder* C) {
             SendMouse(C, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {1, 2},
                       Qt::ShiftModifier | Qt::ControlModifier);
         },
         "down:Left{Shift,Ctrl,L}@1,2"},
        {"MiddleWithRightHeld",
         [](TRecorder* C) {
             // Buttons holds both Middle and Right, so the shift state lists R and M while the
             // reported button is Middle.
             SendMouse(C, QEvent::MouseButtonPress, Qt::MiddleButton, Qt::MiddleButton | Qt::RightButton, {9, 9});
         },
         "down:Middle{R,M}@9,9"},
        {"HoverMove", [](TRecorder* C) { SendMouse(C, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, {4, 4}); },
         "move{}@4,4"},
        {"EnterAndLeave",
         [](TRecorder* C) {
             QEnterEvent Enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
             QCoreApplication::sendEvent(C, &Enter);
             QEvent Leave(QEvent::Leave);
             QCoreApplication::sendEvent(C, &Leave);
         },
         "enter leave"},
    };
    // Each row gets a fresh recorder, so one row's log cannot leak into another; SCOPED_TRACE
    // names the row that failed.
    for (const TRow& Row : Rows) {
        SCOPED_TRACE(Row.Name);
        TRecorder C;
        Row.Act(&C);
        EXPECT_EQ(C.Log.join(u' '), QString::fromUtf8(Row.Expected));
    }
}

TEST(ControlEvents, VirtualKeysShiftStatesAndCharacters)
{
    struct TRow
    {
        const char* Name;
        int QtKey;
        Qt::KeyboardModifiers Mods;
        QString Text;
        const char* Expected;
    };
    // Key codes are virtual-key values: Key_A gives 65 and Key_Left gives 37. When the event
    // carries no text, the character comes from the key and modifiers: B gives #98, Ctrl+Z gives
    // #26 and Ctrl+Enter gives #10. Keys without a character, such as F5, the arrows and Delete,
    // log only a keydown. Keypad keys get their own codes (Keypad1 gives 97) but keep their
    // character. Alt+letter gives no keypress. Input-method text with Key_unknown logs only a
    // keypress. Tab logs nothing by default.
    const TRow Rows[] = {
        {"Letter", Qt::Key_A, Qt::NoModifier, QStringLiteral("a"), "keydown:65{} keypress:#97"},
        {"ShiftLetter", Qt::Key_A, Qt::ShiftModifier, QStringLiteral("A"), "keydown:65{Shift} keypress:#65"},
        {"LetterWithoutText", Qt::Key_B, Qt::NoModifier, QString(), "keydown:66{} keypress:#98"},
        {"CtrlC", Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"), "keydown:67{Ctrl} keypress:#3"},
        {"CtrlZ", Qt::Key_Z, Qt::ControlModifier, QString(), "keydown:90{Ctrl} keypress:#26"},
        {"Enter", Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), "keydown:13{} keypress:#13"},
        {"CtrlEnter", Qt::Key_Return, Qt::ControlModifier, QString(), "keydown:13{Ctrl} keypress:#10"},
        {"Escape", Qt::Key_Escape, Qt::NoModifier, QString(), "keydown:27{} keypress:#27"},
        {"Backspace", Qt::Key_Backspace, Qt::NoModifier, QString(), "keydown:8{} keypress:#8"},
        {"F5", Qt::Key_F5, Qt::NoModifier, QString(), "keydown:116{}"},
        {"Left", Qt::Key_Left, Qt::NoModifier, QString(), "keydown:37{}"},
        {"ShiftPageDown", Qt::Key_PageDown, Qt::ShiftModifier, QString(), "keydown:34{Shift}"},
        {"Delete", Qt::Key_Delete, Qt::NoModifier, QString(), "keydown:46{}"},
        {"Keypad1", Qt::Key_1, Qt::KeypadModifier, QStringLiteral("1"), "keydown:97{} keypress:#49"},
        {"KeypadPlus", Qt::Key_Plus, Qt::KeypadModifier, QStringLiteral("+"), "keydown:107{} keypress:#43"},
        {"ShiftedDigit", Qt::Key_Exclam, Qt::ShiftModifier, QStringLiteral("!"), "keydown:49{Shift} keypress:#33"},
        {"Comma", Qt::Key_Comma, Qt::NoModifier, QStringLiteral(","), "keydown:188{} keypress:#44"},
        {"AltLetterIsNoCharacter", Qt::Key_F, Qt::AltModifier, QStringLiteral("f"), "keydown:70{Alt}"},
        {"InputMethodText", Qt::Key_unknown, Qt::NoModifier, QStringLiteral("中"), "keypress:#20013"},
        {"TabMovesFocusUnlessWanted", Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"), ""},
    };
    for (const TRow& Row : Rows) {
        SCOPED_TRACE(Row.Name);
        TRecorder C;
        SendKey(&C, Row.QtKey, Row.Mods, Row.Text);
        EXPECT_EQ(C.Log.join(u' '), QString::fromUtf8(Row.Expected));
    }
    TRecorder Tabs;
    // With SetWantTabs(true), Tab reaches the control as keydown 9 and keypress #9.
    Tabs.SetWantTabs(true);
    SendKey(&Tabs, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    EXPECT_EQ(Tabs.Log.join(u' '), QStringLiteral("keydown:9{} keypress:#9"));
}

TEST(ControlEvents, ZeroKeyOrCharacterConsumesTheKey)
{
    struct TRow
    {
        const char* Name;
        int ConsumeKey;
        QChar ConsumeChar;
        const char* ControlLog;
        bool FormSees;
    };
    // 'X' is 88, the code that Key_X arrives with. Consuming it in KeyDown also suppresses the
    // keypress. Consuming 'x' in KeyPress still lets the keydown through. In both cases the form
    // never sees the key.
    const TRow Rows[] = {
        {"KeyDownConsumes", 'X', QChar(0xFFFF), "keydown:88{}", false},
        {"KeyPressConsumes", -1, QChar(u'x'), "keydown:88{} keypress:#120", false},
        {"NothingConsumedGoesToTheForm", -1, QChar(0xFFFF), "keydown:88{} keypress:#120", true},
    };
    for (const TRow& Row : Rows) {
        SCOPED_TRACE(Row.Name);
        TForm Form;
        // The recorder is created with the form as its parent and is not deleted here.
        auto* C = new TRecorder(&Form);
        C->ConsumeKey = Row.ConsumeKey;
        C->ConsumeChar = Row.ConsumeChar;
        bool FormSaw = false;
        Form.OnKeyDown = [&](QObject*, int&, TShiftState) { FormSaw = true; };
        const bool Accepted = SendKey(C, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        EXPECT_EQ(C->Log.join(u' '), QString::fromUtf8(Row.ControlLog));
        EXPECT_EQ(FormSaw, Row.FormSees);
        // SendKey's result is expected to be true exactly when the control consumed the key and
        // the form's handler did not run.
        EXPECT_EQ(Accepted, !Row.FormSees);
    }
}

TEST(ControlEvents, KeyPreviewLetsTheFormSeeAndChangeKeysFirst)
{
    TForm Form;
    auto* C = new TRecorder(&Form);
    // With KeyPreview set, the form's handlers run before the control's. F2 (113) is zeroed there,
    // so the control logs no keydown for it. 'a' passes through as 65, but the form's OnKeyPress
    // turns it into 'b', so the control logs #98.
    Form.SetKeyPreview(true);
    QStringList FormLog;
    Form.OnKeyDown = [&](QObject*, int& Key, TShiftState) {
        FormLog << QStringLiteral("form:%1").arg(Key);
        if (Key == VK_F2)
            Key = 0;
    };
    Form.OnKeyPress = [&](QObject*, QChar& Ch) {
        if (Ch == u'a')
            Ch = u'b';
    };
    SendKey(C, Qt::Key_F2, Qt::NoModifier);
    SendKey(C, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    EXPECT_EQ(FormLog.join(u' '), QStringLiteral("form:113 form:65"));
    EXPECT_EQ(C->Log.join(u' '), QStringLiteral("keydown:65{} keypress:#98"));
    // Once that delivery is over, a key to the form itself is the form's,
    // though it comes at the address of the last one previewed.
    QCoreApplication::processEvents();
    FormLog.clear();
    // Sent to the form itself after processEvents, F2 reaches the form's handler once.
    SendKey(&Form, Qt::Key_F2, Qt::NoModifier);
    EXPECT_EQ(FormLog.join(u' '), QStringLiteral("form:113"));
    Form.SetKeyPreview(false);
}

TEST(ControlEvents, XorMarksSurviveUpdatesUntilInvalidated)
{
    TRecorder C;
    // WA_DontShowOnScreen lets the widget be shown and painted without a window appearing.
    C.setAttribute(Qt::WA_DontShowOnScreen);
    C.show();
    // Repaint paints at once, so Paints is 1 before any event processing.
    C.Repaint();
    EXPECT_EQ(C.Paints, 1);
    TCanvas* Canvas = C.Canvas();
    Canvas->Pen()->SetMode(pmXor);
    Canvas->Pen()->SetColor(clWhite);
    Canvas->MoveTo(10, 10);
    // Drawing through the canvas outside Paint draws straight onto what is shown. XOR with white
    // turns the white fill black, and drawing the same line again restores the fill.
    Canvas->LineTo(50, 10);
    QCoreApplication::processEvents();
    QImage Shown = C.grab().toImage();
    // The mask drops the alpha byte, so only the RGB values are compared.
    EXPECT_EQ(Shown.pixel(20, 10) & 0xFFFFFF, 0x000000u); // white XOR white
    EXPECT_EQ(C.Paints, 1);                              // the mark did not cause a repaint
    Canvas->MoveTo(10, 10);
    Canvas->LineTo(50, 10); // drawn again: gone
    Shown = C.grab().toImage();
    EXPECT_EQ(Shown.pixel(20, 10) & 0xFFFFFF, 0xFFFFFFu);
    C.Invalidate();
    QCoreApplication::processEvents();
    // grab renders the widget, so by this check the paint requested by Invalidate has happened
    // exactly once more.
    C.grab();
    EXPECT_EQ(C.Paints, 2);
}

TEST(ControlEvents, ScrollBarsShrinkTheClientArea)
{
    TRecorder C;
    C.resize(200, 100);
    const int Full = C.ClientWidth();
    C.SetScrollBars(ssBoth);
    // Turning on both bars takes their room from the client area, so ClientWidth and ClientHeight
    // drop below the widget's 200 by 100.
    EXPECT_LT(C.ClientWidth(), Full);
    EXPECT_LT(C.ClientHeight(), 100);
    int Scrolled = -1;
    struct TScroller : TRecorder
    {
        int* Target = nullptr;
        // Scroll is overridden only to record the position it is given.
        void Scroll(TScrollBarKind, int Position) override { *Target = Position; }
    } S;
    S.Target = &Scrolled;
    S.SetScrollBars(ssVertical);
    // SetParams is expected to report its first argument, 4, through Scroll.
    S.VertBar()->SetParams(4, 0, 10);
    EXPECT_EQ(Scrolled, 4);
}
