// The number edit: value, formats, typing rules, stepping and the calculator.
#include "grid/CalculatorEh.h"
#include "grid/DBCtrlsEh.h"
#include "grid/ToolCtrlsEh.h"

#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/gui/Application.h"
#include "platform/gui/Clipbrd.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QFocusEvent>
#include <QMimeData>
#include <QScreen>
#include <QWheelEvent>
#include <cmath>

// ---------------------------------------------------------------- rules

QString NumberEditEh::EditFormatFromDisplayFormat(const QString& DisplayFormat)
{
    // Keeps only the number characters of the first section. For example, "$#,##0.00;(#,##0.00)"
    // gives "#,##0.00": the "$" is dropped and the ";" ends the scan.
    QString Result;
    const qsizetype N = DisplayFormat.size();
    int ExponentDigits = 0;
    bool InExponent = false;
    for (qsizetype I = 0; I < N; ++I) {
        const QChar C = DisplayFormat[I];
        // Quoted text is skipped up to its matching quote, so "0.0 'kg'" gives "0.0". A quote that
        // never closes ends the scan, and the result keeps what came before it.
        if (C == u'"' || C == u'\'') {
            const qsizetype Close = DisplayFormat.indexOf(C, I + 1);
            if (Close < 0)
                break;
            I = Close;
            continue;
        }
        if (C == u';')
            break;
        // An E or e adds nothing itself, and neither does a "+" right after it or the first "0"
        // after that.
        if (C == u'E' || C == u'e') {
            InExponent = true;
            if (I + 1 < N && DisplayFormat[I + 1] == u'+')
                ++I;
            // The first exponent digit goes with the letter.
            if (I + 1 < N && DisplayFormat[I + 1] == u'0')
                ++I;
            continue;
        }
        if (InExponent && C == u'0' && ++ExponentDigits >= 4)
            break;
        // Any other character, such as currency symbols, spaces or letters, is dropped.
        if (C == u'#' || C == u',' || C == u'.' || C == u'0')
            Result += C;
    }
    return Result;
}

// Turns typed text into the form TryStrToFloat expects. With "," as decimal and "." as thousands,
// "1.234,5" becomes "1234,5". With "," as decimal and a space as thousands, "1 234.5" loses the
// space, and its "." is read as the decimal, giving "1234,5".
QString NumberEditEh::Normalize(const QString& Text, const TFormatSettings& Settings)
{
    QString S = Text.trimmed();
    const QChar Dec = Settings.DecimalSeparator, Th = Settings.ThousandSeparator;
    // When both separators are the same character, removing it would also remove the decimal
    // point, so nothing is removed.
    if (Th != Dec)
        S.remove(Th);
    // A "." or "," is rewritten only when it is neither separator, so a thousands separator
    // already removed above is never turned into a decimal.
    for (QChar C : {QChar(u'.'), QChar(u',')})
        if (Dec != C && Th != C)
            S.replace(C, Dec);
    return S;
}

// Judges partial input as typed, not only finished numbers.
bool NumberEditEh::IsValidText(const QString& Text, int DecimalPlaces, double MinValue, double MaxValue,
                               const TFormatSettings& Settings)
{
    const QString S = Normalize(Text, Settings);
    const QChar Dec = Settings.DecimalSeparator;
    // Only ASCII digits pass; other Unicode digits are refused here even though QChar::isDigit
    // accepts them.
    for (QChar C : S)
        if (!(C.isDigit() && C.unicode() < 128) && C != u'+' && C != u'-' && C != u'E' && C != u'e' && C != Dec)
            return false;
    // An empty box or a lone sign is a valid start of a number.
    if (S.isEmpty() || S == u'+' || S == u'-')
        return true;
    double V;
    if (!TryStrToFloat(S, V, Settings))
        return false;
    // Counts the digits between the decimal point and an exponent or the end. With DecimalPlaces
    // 2, "12.345" gives 6 - 2 - 1 = 3, so it is refused, while "1.25E3" counts only "25".
    if (const qsizetype Point = S.indexOf(Dec); Point >= 0) {
        qsizetype End = S.indexOf(u'E', Point, Qt::CaseInsensitive);
        if (End < 0)
            End = S.size();
        if (End - Point - 1 > DecimalPlaces)
            return false;
    }
    // The startsWith test also catches "-0", whose value is not below zero.
    return !(MinValue >= 0 && MaxValue > 0 && (V < 0 || S.startsWith(u'-')));
}

// Worked cases: range 0..10 turns 15 into 10. Min 1 with Max 0 is a lower bound only, so -3
// becomes 1. Min 0 with Max -2 is an upper bound only, so 5 becomes -2. Bounds 3 and 0 are equal
// in no way, but 0..0 sets no limit at all.
double NumberEditEh::LimitToRange(double Value, double MinValue, double MaxValue)
{
    if (MinValue == MaxValue)
        return Value;
    if (MinValue < MaxValue)
        return std::clamp(Value, MinValue, MaxValue);
    if (MaxValue == 0)
        return std::max(Value, MinValue);
    if (MinValue == 0)
        return std::min(Value, MaxValue);
    return Value;
}

// Groups only the leading run of digits after an optional sign. With ",": "-1234567.89" gives sign
// "-", digits "1234567", then "1,234,567", and the result is "-1,234,567.89".
QString NumberEditEh::WithThousands(const QString& Text, const TFormatSettings& Settings)
{
    const QChar Th = Settings.ThousandSeparator;
    QString Sign;
    QString Rest = Text;
    if (Rest.startsWith(u'-') || Rest.startsWith(u'+')) {
        Sign = Rest.left(1);
        Rest.remove(0, 1);
    }
    qsizetype End = 0;
    // Separators already present are part of the run and are removed first, so regrouping works
    // after an edit. For example, "12,34" becomes "1,234".
    while (End < Rest.size() && (Rest[End].isDigit() || Rest[End] == Th))
        ++End;
    QString Digits = Rest.left(End);
    Digits.remove(Th);
    for (qsizetype I = Digits.size() - 3; I > 0; I -= 3)
        Digits.insert(I, Th);
    return Sign + Digits + Rest.mid(End);
}

// ---------------------------------------------------------------- TCustomDBNumberEditEh

namespace {

// A middle click and a drop bring text into the box without its keys: they
// go through its paste, which takes a number alone. Installed after the
// line edit's own filter, so it sees them first.
class TNumberDropFilter : public QObject
{
public:
    // The filter is parented to the edit, so it is destroyed with it.
    explicit TNumberDropFilter(TCustomDBNumberEditEh* AEdit) : QObject(AEdit), FEdit(AEdit)
    {
        AEdit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        const QEvent::Type Type = Event->type();
        // Other events, other objects and read-only edits go on to the line edit's own handling.
        if ((Type != QEvent::Drop && Type != QEvent::MouseButtonRelease) || Watched != FEdit || FEdit->isReadOnly())
            return false;
        // An exception from the paste or the data link reaches the application's handler.
        // Returning true after it still keeps the line edit's own drop or paste from running.
        try {
            if (Type == QEvent::Drop) {
                auto* Drop = static_cast<QDropEvent*>(Event);
                FEdit->deselect();
                // The caret moves to the drop point so that PasteNumber inserts there.
                FEdit->setCursorPosition(FEdit->cursorPositionAt(Drop->position().toPoint()));
                FEdit->PasteNumber(Drop->mimeData() ? Drop->mimeData()->text() : QString());
                // Copied, never moved: a refused drop takes nothing from its source.
                Drop->setDropAction(Qt::CopyAction);
                Drop->accept();
                return true;
            }
            auto* Click = static_cast<QMouseEvent*>(Event);
            // Releases of other buttons, and platforms without a selection clipboard, keep the
            // default behaviour.
            if (Click->button() != Qt::MiddleButton || !QGuiApplication::clipboard()->supportsSelection())
                return false;
            FEdit->deselect();
            FEdit->PasteNumber(QGuiApplication::clipboard()->text(QClipboard::Selection));
            Click->accept();
        } catch (const std::exception& E) {
            Application()->HandleException(E);
        }
        return true;
    }

private:
    TCustomDBNumberEditEh* FEdit;
};

} // namespace

// The base constructor cannot reach this class's CreateEditButton, so the main button is made
// again here. The edit format is set before any text is shown.
TCustomDBNumberEditEh::TCustomDBNumberEditEh(QWidget* AParent) : TCustomDBEditEh(AParent)
{
    ResetEditButton();
    UpdateEditFormat();
    new TNumberDropFilter(this);
}

std::unique_ptr<TEditButtonEh> TCustomDBNumberEditEh::CreateEditButton()
{
    return std::make_unique<TDropDownEditButtonEh>(nullptr, this);
}

// Up-down buttons step by the half pressed; drop-down ones open or close
// the calculator.
void TCustomDBNumberEditEh::PressMainButton(bool TopButton)
{
    // An up-down button steps by the half that was pressed. Any other style opens or closes the
    // calculator.
    if (EditButton()->Style() == ebsUpDownEh) {
        if (!CheckReadOnly())
            Step(TopButton);
        return;
    }
    if (FDroppedDown)
        CloseUp(false);
    else
        DropDown();
}

TCustomDBNumberEditEh::~TCustomDBNumberEditEh() = default;

// The field gives a default only when it is numeric or date-time; otherwise the default is an
// empty format.
QString TCustomDBNumberEditEh::DisplayFormat() const
{
    if (FAssigned & naDisplayFormat)
        return FDisplayFormat;
    const TField* F = Field();
    if (F && (IsNumericFieldType(F->DataType()) || IsDateTimeFieldType(F->DataType())))
        return F->DisplayFormat();
    return QString();
}

void TCustomDBNumberEditEh::SetDisplayFormat(const QString& Value)
{
    // The comparison is against the effective format, so setting the field's own format marks it
    // as assigned without redrawing.
    const bool Changed = Value != DisplayFormat();
    FDisplayFormat = Value;
    FAssigned |= naDisplayFormat;
    if (Changed)
        UpdateControlText();
}

bool TCustomDBNumberEditEh::Currency() const
{
    if (FAssigned & naCurrency)
        return FCurrency;
    const TField* F = Field();
    // Only float, currency and BCD fields give a currency default.
    return F && (F->DataType() == ftFloat || F->DataType() == ftCurrency || F->DataType() == ftBCD) && F->Currency();
}

void TCustomDBNumberEditEh::SetCurrency(bool Value)
{
    const bool Changed = Value != Currency();
    FCurrency = Value;
    FAssigned |= naCurrency;
    if (Changed)
        UpdateControlText();
}

namespace {

// These field types supply a MinValue/MaxValue default. For any other type both bounds default to
// 0, which LimitToRange treats as no limit.
bool RangedField(const TField* F)
{
    if (!F)
        return false;
    const TFieldType T = F->DataType();
    return T == ftSmallint || T == ftInteger || T == ftWord || T == ftLargeint || T == ftFloat || T == ftCurrency
           || T == ftBCD;
}

} // namespace

double TCustomDBNumberEditEh::MaxValue() const
{
    if (FAssigned & naMaxValue)
        return FMaxValue;
    return RangedField(Field()) ? Field()->MaxValue() : 0;
}

void TCustomDBNumberEditEh::SetMaxValue(double Value)
{
    const bool Changed = Value != MaxValue();
    FMaxValue = Value;
    FAssigned |= naMaxValue;
    if (Changed)
        UpdateControlText();
}

double TCustomDBNumberEditEh::MinValue() const
{
    if (FAssigned & naMinValue)
        return FMinValue;
    return RangedField(Field()) ? Field()->MinValue() : 0;
}

void TCustomDBNumberEditEh::SetMinValue(double Value)
{
    const bool Changed = Value != MinValue();
    FMinValue = Value;
    FAssigned |= naMinValue;
    if (Changed)
        UpdateControlText();
}

void TCustomDBNumberEditEh::SetDecimalPlaces(int Value)
{
    // Negative counts become 0, so no decimals may then be typed.
    FDecimalPlaces = std::max(0, Value);
}

// With currency the edit keeps a leading zero ("#,##0.00"): a bare ",#.00"
// would show 0.5 as ".50".
void TCustomDBNumberEditEh::UpdateEditFormat()
{
    // A display format takes priority, then currency. With currency and 2 currency decimals the
    // edit format is "#,##0.00"; with 0 decimals it is "#,##0".
    const QString DF = DisplayFormat();
    if (!DF.isEmpty()) {
        FEditFormat = NumberEditEh::EditFormatFromDisplayFormat(DF);
    } else if (Currency()) {
        const int Decimals = FormatSettings().CurrencyDecimals;
        FEditFormat = QStringLiteral("#,##0");
        if (Decimals > 0)
            FEditFormat += u'.' + QString(Decimals, u'0');
    } else {
        FEditFormat.clear();
    }
}

// Null shows as an empty box. Otherwise the display format, the currency format or the plain
// conversion is used, in that order.
QString TCustomDBNumberEditEh::GetDisplayTextForValue() const
{
    if (FValue.IsNull())
        return QString();
    const double V = FValue.AsFloat();
    const QString DF = DisplayFormat();
    if (!DF.isEmpty())
        return FormatFloat(DF, V);
    if (Currency())
        return CurrToStrF(V, TFloatFormat::ffCurrency, FormatSettings().CurrencyDecimals);
    return FloatToStr(V);
}

// The value comes from a resolved field, or from the link's own value when unbound, or is null.
// Modified is cleared last because the text now matches the stored value.
void TCustomDBNumberEditEh::UpdateControlText()
{
    UpdateEditFormat();
    Variant V = Variant::Null();
    if (TField* F = Field())
        V = F->Value();
    else if (IsUnbound())
        V = DataLink()->OwnValue();
    InternalSetValue(V);
    RefreshReadOnlyState();
    DataLink()->ClearModified();
}

void TCustomDBNumberEditEh::InternalSetValue(const Variant& Value)
{
    // Null and Empty both become Null. Every other value is kept as a double, so an integer
    // field's 5 is held as 5.0.
    FValue = Value.IsNull() || Value.IsEmpty() ? Variant::Null() : Variant(Value.AsFloat());
    RefreshText();
}

// A nested set while one runs (a text change reformatting itself) is ignored.
void TCustomDBNumberEditEh::RefreshText()
{
    // Stops a nested set, for example when the text change below reports back while it is
    // formatting.
    if (FInSetText)
        return;
    FInSetText = true;
    QString Text;
    if (!FValue.IsNull())
        Text = FocusedForEditing() && DataLink()->CanModify() ? FormatFloat(FEditFormat, FValue.AsFloat())
                                                               : GetDisplayTextForValue();
    SetControlText(Text);
    FInSetText = false;
}

// Text is normalized for the current separators before conversion, and the result counts as the
// user's change.
void TCustomDBNumberEditEh::InternalSetText(const QString& Value)
{
    if (Value.isEmpty())
        InternalSetValue(Variant::Null());
    else
        InternalSetValue(StrToFloat(NumberEditEh::Normalize(Value, FormatSettings())));
    DataLink()->SetModified();
}

void TCustomDBNumberEditEh::UpdateFieldFromText()
{
    DataLink()->SetValue(FValue);
}

bool TCustomDBNumberEditEh::TakeTypedText()
{
    // "+" or "-" left alone means 0, and an empty box means null. For a range of 0..100, "150" is
    // stored as 100.
    const QString T = text().trimmed();
    if (T == u'+' || T == u'-') {
        InternalSetValue(0.0);
        return true;
    }
    if (T.isEmpty()) {
        InternalSetValue(Variant::Null());
        return true;
    }
    double V;
    if (!TryStrToFloat(NumberEditEh::Normalize(T, FormatSettings()), V))
        return false;
    InternalSetValue(NumberEditEh::LimitToRange(V, MinValue(), MaxValue()));
    return true;
}

// Builds the text as it would be once the key replaces the selection or is inserted at the caret.
// With 2 decimals, "12.3" plus "4" passes, but a further "5" giving "12.345" is refused.
bool TCustomDBNumberEditEh::IsValidChar(QChar Key) const
{
    QString T = text();
    const int Start = hasSelectedText() ? selectionStart() : cursorPosition();
    T.replace(Start, selectedText().size(), Key);
    return NumberEditEh::IsValidText(T, FDecimalPlaces, MinValue(), MaxValue(), FormatSettings());
}

// Thousand separators follow the typing; the caret keeps its distance from the end.
void TCustomDBNumberEditEh::TextEdited()
{
    TCustomDBEditEh::TextEdited();
    // Not modified: the record refused the change and the text is the field's.
    if (SettingText() || !Modified() || !FEditFormat.contains(u','))
        return;
    const QString Old = text();
    const QString New = NumberEditEh::WithThousands(Old, FormatSettings());
    if (New == Old)
        return;
    // The caret keeps its distance from the end. In "12345" with the caret after "12", the
    // distance is 3; "12,345" is 6 long, so the caret goes to 3, just after "12,".
    const int FromEnd = int(Old.size()) - cursorPosition();
    SetControlText(New);
    setCursorPosition(std::max(0, int(New.size()) - FromEnd));
}

// Applies only to unbound edits and not to RefreshText's own writes. Text that is not a number
// leaves the value unchanged.
void TCustomDBNumberEditEh::TextSetByCode()
{
    if (!IsUnbound() || FInSetText)
        return;
    const QString T = text().trimmed();
    double V;
    if (T.isEmpty())
        FValue = Variant::Null();
    else if (TryStrToFloat(NumberEditEh::Normalize(T, FormatSettings()), V))
        FValue = V;
    else
        return;
    DataLink()->SetValue(FValue);
}

bool TCustomDBNumberEditEh::CanStep() const
{
    // Edit() comes last, so a bound dataset is put into Edit only when the other checks pass.
    return FIncrement != 0 && !CheckReadOnly() && DataLink()->Edit();
}

void TCustomDBNumberEditEh::Step(bool Up)
{
    if (!CanStep())
        return;
    // A null value steps to +Increment in either direction. With Increment 1, a value of 4 stepped
    // down becomes 3.
    const double V = FValue.IsNull() ? FIncrement : FValue.AsFloat() + (Up ? FIncrement : -FIncrement);
    InternalSetValue(NumberEditEh::LimitToRange(V, MinValue(), MaxValue()));
    DataLink()->SetModified();
    if (FocusedForEditing())
        selectAll();
}

void TCustomDBNumberEditEh::KeyDown(int& Key, TShiftState Shift)
{
    // While the calculator is open Enter is its own ("=" computes, "Ok"
    // accepts) and Esc closes it without a value.
    if (FDroppedDown && (Key == VK_RETURN || Key == VK_ESCAPE)) {
        if (Key == VK_RETURN) {
            // Enter reaches the calculator as character 13.
            QChar Enter(13);
            GetCalculator()->KeyPress(Enter);
        } else {
            CloseUp(false);
        }
        Key = 0;
        return;
    }
    // Alt+Up or Alt+Down closes the open calculator and takes its value.
    if (FDroppedDown && (Key == VK_UP || Key == VK_DOWN) && Shift.Contains(ssAlt)) {
        CloseUp(true);
        Key = 0;
        return;
    }
    // Enter commits the typed text before the base handling runs, and beeps when it is not a
    // number.
    if (Key == VK_RETURN && Modified() && !TakeTypedText())
        QApplication::beep();
    TCustomDBEditEh::KeyDown(Key, Shift);
    // Key 0 means the base class or OnKeyDown already used the key.
    if (Key == 0)
        return;
    if ((Key == VK_UP || Key == VK_DOWN) && !CheckReadOnly()) {
        Step(Key == VK_UP);
        Key = 0;
    } else if ((Key == 'V' && Shift == TShiftState{ssCtrl}) || (Key == VK_INSERT && Shift == TShiftState{ssShift})) {
        Key = 0;
        PasteFromClipboard();
    } else if (Key == VK_INSERT && Shift == TShiftState{ssCtrl, ssShift}) {
        // The X selection's paste key; the clipboard's where there is none.
        Key = 0;
        const QClipboard* Clip = QGuiApplication::clipboard();
        if (Clip->supportsSelection())
            PasteNumber(Clip->text(QClipboard::Selection));
        else
            PasteFromClipboard();
    }
}

void TCustomDBNumberEditEh::PasteFromClipboard()
{
    PasteNumber(TClipboard().AsText());
}

// Pasted text must be a number; anything else is refused whole.
void TCustomDBNumberEditEh::PasteNumber(const QString& Pasted)
{
    // Nothing to paste (an empty clipboard) changes nothing.
    if (CheckReadOnly() || Pasted.trimmed().isEmpty())
        return;
    // Builds the result just as IsValidChar does. For example, "12" with the caret at the end and
    // "3.5" pasted gives "123.5".
    QString T = text();
    const int Start = hasSelectedText() ? selectionStart() : cursorPosition();
    T.replace(Start, selectedText().size(), Pasted.trimmed());
    double V;
    // The text is parsed before Edit() is asked, so a refused paste never puts the dataset into
    // Edit.
    if (!TryStrToFloat(NumberEditEh::Normalize(T, FormatSettings()), V) || !DataLink()->Edit()) {
        QApplication::beep();
        return;
    }
    InternalSetValue(NumberEditEh::LimitToRange(V, MinValue(), MaxValue()));
    DataLink()->SetModified();
}

void TCustomDBNumberEditEh::KeyPress(QChar& Key)
{
    // Either "." or "," types the locale's decimal separator.
    if (Key == u',' || Key == u'.')
        Key = FormatSettings().DecimalSeparator;
    // While the calculator is open, every character goes to it and none reaches the box.
    if (FDroppedDown) {
        GetCalculator()->KeyPress(Key);
        Key = QChar();
        return;
    }
    // Esc brings back the stored value and drops what was typed.
    if (Key.unicode() == 27) {
        UpdateControlText();
        selectAll();
        Key = QChar();
        return;
    }
    TCustomDBEditEh::KeyPress(Key);
    // Control characters below 32 pass without the number check.
    if (!Key.isNull() && Key.unicode() >= 32 && !IsValidChar(Key)) {
        QApplication::beep();
        Key = QChar();
    }
}

void TCustomDBNumberEditEh::DoExit()
{
    // Leaving the edit commits typed text the same way Enter does.
    if (Modified() && !TakeTypedText())
        QApplication::beep();
    TCustomDBEditEh::DoExit();
}

void TCustomDBNumberEditEh::wheelEvent(QWheelEvent* Event)
{
    // A purely horizontal wheel has a y delta of 0 and scrolls as usual. Upward turns step up.
    const int Delta = Event->angleDelta().y();
    if (Delta == 0 || CheckReadOnly() || !DataLink()->CanModify()) {
        TCustomDBEditEh::wheelEvent(Event);
        return;
    }
    Step(Delta > 0);
    Event->accept();
}

void TCustomDBNumberEditEh::focusOutEvent(QFocusEvent* Event)
{
    // Focus moving into the calculator keeps it open; focus going anywhere else closes it without
    // a value.
    if (FDroppedDown && QApplication::focusWidget() != FCalculator)
        CloseUp(false);
    TCustomDBEditEh::focusOutEvent(Event);
}

// ---- calculator

TPopupCalculatorEh* TCustomDBNumberEditEh::GetCalculator()
{
    // The calculator is created on first use as a child of the edit. Its own close request routes
    // back through CloseUp.
    if (!FCalculator) {
        FCalculator = new TPopupCalculatorEh(this);
        FCalculator->OnCloseUp = [this](bool Accept) { CloseUp(Accept); };
    }
    return FCalculator;
}

void TCustomDBNumberEditEh::DropDown()
{
    if (FDroppedDown)
        return;
    if (OnDropDown)
        OnDropDown(this);
    TPopupCalculatorEh* Calc = GetCalculator();
    // A null value opens the calculator at 0.
    Calc->SetValue(FValue.IsNull() ? Variant(0.0) : FValue);
    Calc->Font()->SetFromQFont(font());
    // Under the edit, or above it when there is no room below.
    const QRect Edit(mapToGlobal(QPoint(0, 0)), size());
    const QScreen* S = screen();
    // Without a screen, a large area is used so the calculator can still be placed.
    const QRect Work = S ? S->availableGeometry() : QRect(0, 0, 1 << 16, 1 << 16);
    Calc->move(PlaceDropDownEh(Edit, Calc->size(), taLeftJustify, Work).Bounds.topLeft());
    Calc->show();
    FDroppedDown = true;
}

void TCustomDBNumberEditEh::CloseUp(bool Accept)
{
    if (!FDroppedDown)
        return;
    // The flag is cleared before hiding, so a nested CloseUp returns at once.
    FDroppedDown = false;
    FCalculator->hide();
    if (Accept && !CheckReadOnly() && DataLink()->Edit()) {
        const Variant V = FCalculator->Value();
        // Only a numeric result is taken; any other kind leaves the value unchanged.
        if (V.Kind() == Variant::TKind::Double || V.Kind() == Variant::TKind::Integer) {
            InternalSetValue(V);
            DataLink()->SetModified();
            if (FocusedForEditing())
                selectAll();
        }
    }
    // OnCloseUp runs on every close, whether the value was accepted or not.
    if (OnCloseUp)
        OnCloseUp(this, Accept);
}
