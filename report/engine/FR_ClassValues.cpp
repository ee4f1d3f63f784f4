// What expressions ask the report while pages are formed: the value of a
// name (the application's handler, the dictionary, the engine's special names,
// script variables, object properties, constants, and last the name as an
// expression of its own), function calls with the built-in commands, and the
// text a memo prints for a bracketed part.
#include "report/engine/FR_Class.h"

#include "platform/rtl/SysUtils.h"
#include "report/engine/FR_AheadState.h"
#include "report/engine/FR_Band.h"
#include "report/engine/FR_BandView.h"
#include "report/engine/FR_Dict.h"
#include "report/engine/FR_Funcs.h"
#include "report/engine/FR_Globals.h"
#include "report/engine/FR_Intrp.h"
#include "report/engine/FR_KeptAnswers.h"
#include "report/engine/FR_MemoView.h"
#include "report/engine/FR_Page.h"
#include "report/engine/FR_Pars.h"
#include "report/engine/FR_Prepare.h"
#include "report/engine/FR_ReportIntrp.h"
#include "report/engine/FR_Utils.h"
#include "report/engine/FR_Variables.h"
#include "report/engine/FR_View.h"

// Read by the "DATE" and "TIME" names.
TDateTime ReportDate = 0;
TDateTime ReportTime = 0;
// Read by the "VALUE" name; GetFormattedValue sets it to 0 and then to the value of the bracketed
// name it is formatting.
Variant CurValue;
QString CurVariable;
QStringList EvaluatingNames;
// When set, a name that comes back to itself yields an empty value instead of throwing, and
// GetFormattedValue returns the raw text without applying a format.
bool SuppressErrors = false;
QString frErrorText;

namespace {

// The band whose line numbers "LINE#" reads and whose break counters the
// "NEWPAGE" and "NEWCOLUMN" commands raise.
TfrBand* LineBand()
{
    TfrBand* Band = CurBand;
    // A band with its own dataset counts its own lines, and so does no band at all, which makes
    // callers see null.
    if (!Band || Band->DataSet)
        return Band;
    // A data band with no dataset walks back through Prev to the nearest band that has one, or to
    // the first band in the chain if none does.
    if (Band->Typ == btMasterData || Band->Typ == btDetailData || Band->Typ == btSubDetailData) {
        while (Band->Prev && !Band->DataSet)
            Band = Band->Prev;
        return Band;
    }
    // Any other band defers to its DataBand when it has one.
    return Band->DataBand ? Band->DataBand : Band;
}

// Answers the engine's built-in names and returns false for anything else, so the caller tries the
// next source. Counters shown to the user start at one: PageNo 0 reads as "PAGE#" 1, and CurColumn
// 0 as "COLUMN#" 1.
bool SpecialValue(const QString& Name, Variant& Value)
{
    if (Name == u"VALUE")
        Value = CurValue;
    else if (Name == u"PAGE#")
        Value = PageNo + 1;
    else if (Name == u"DATE")
        Value = Variant::FromDateTime(ReportDate);
    else if (Name == u"TIME")
        Value = Variant::FromDateTime(ReportTime);
    else if (Name == u"LINE#")
        Value = LineBand() ? LineBand()->LocalLine : 0;
    else if (Name == u"LINETHROUGH#")
        Value = LineBand() ? LineBand()->GlobalLine : 0;
    else if (Name == u"COLUMN#")
        Value = CurPage ? CurPage->CurColumn + 1 : 0;
    else if (Name == u"CURRENT#")
        Value = CurPage ? CurPage->RowCount : 0;
    else if (Name == u"TOTALPAGES")
        Value = TotalPages;
    else if (Name == u"CALCWIDTH") {
        // A memo reports the width it computes for its text; any other view reports its set width,
        // and no view gives 0.
        if (auto* Memo = dynamic_cast<TfrMemoView*>(CurView))
            Value = Memo->CalcWidth();
        else
            Value = CurView ? CurView->Width() : 0;
    } else
        return false;
    return true;
}

// Returns the report's descriptive fields, or false so the lookup goes on.
bool ReportInfoValue(const TfrReport* Report, const QString& Name, Variant& Value)
{
    if (Name == u"REPORTCOMMENT")
        Value = Report->ReportComment;
    else if (Name == u"REPORTNAME")
        Value = Report->ReportName;
    else if (Name == u"REPORTAUTOR")
        Value = Report->ReportAutor;
    else if (Name == u"VMAJOR")
        Value = Report->ReportVersionMajor;
    else if (Name == u"VMINOR")
        Value = Report->ReportVersionMinor;
    else if (Name == u"VRELEASE")
        Value = Report->ReportVersionRelease;
    else if (Name == u"VBUILD")
        Value = Report->ReportVersionBuild;
    else if (Name == u"REPORTDATE")
        Value = Variant::FromDateTime(Report->ReportCreateDate);
    else if (Name == u"REPORTLASTCHANGE")
        Value = Variant::FromDateTime(Report->ReportLastChange);
    else
        return false;
    return true;
}

bool PageValue(const QString& Name, Variant& Value)
{
    // Every name except "FINALPASS" reads CurPage, so without a page they are treated as unknown.
    // "FINALPASS" reads false when there is no MasterReport.
    if (!CurPage && Name != u"FINALPASS")
        return false;
    // "FREESPACE" is the room left before the bottom bound: CurBottomY 1000 and CurY 640 give 360.
    if (Name == u"CURY")
        Value = CurPage->CurY;
    else if (Name == u"FREESPACE")
        Value = CurPage->CurBottomY - CurPage->CurY;
    else if (Name == u"FINALPASS")
        Value = MasterReport ? MasterReport->FinalPass() : false;
    else if (Name == u"PAGEHEIGHT")
        Value = CurPage->CurBottomY;
    else if (Name == u"PAGEWIDTH")
        Value = CurPage->GetRightBound();
    else
        return false;
    return true;
}

// Keeps Name on the list of names being evaluated while it lives.
class TEvaluating
{
public:
    // Scopes nest, so removeLast in the destructor always pops the name this guard pushed. The
    // guard cannot be copied, so a copy can never pop twice.
    explicit TEvaluating(const QString& Name) { EvaluatingNames.append(Name); }
    ~TEvaluating() { EvaluatingNames.removeLast(); }
    TEvaluating(const TEvaluating&) = delete;
    TEvaluating& operator=(const TEvaluating&) = delete;
};

Variant Evaluate(const Variant& Text)
{
    // The argument is taken as expression text and evaluated, not used as a value.
    return frParser().Calc(VarToStr(Text));
}

// A band's method that moves its walk's source.
bool MovesASource(const TfrObject* Obj, const QString& Method)
{
    // The method name is compared case-insensitively, and only band views can match.
    const QString M = UpperCase(Method);
    return dynamic_cast<const TfrBandView*>(Obj) && (M == u"NEXT" || M == u"PRIOR" || M == u"FIRST");
}

QString ArrayCell(const QString& Array, const Variant& Index)
{
    // Cells live as ordinary script variables. Array "A" with index 3 is stored as "Arr_A_3", and
    // with index "x" as "Arr_A_x".
    const QString Key = Index.IsString() ? Index.AsString() : QString::number(Index.AsInteger());
    return QStringLiteral("Arr_") + Array + u'_' + Key;
}

} // namespace

void TfrReport::InstallParserCallbacks()
{
    TfrParser& Parser = frParser();
    // Every name the parser cannot resolve, and every function it meets, is routed to this report.
    Parser.OnGetValue = [this](TfrParser*, const QString& Name, Variant& Value) { GetVariableValue(Name, Value); };
    Parser.OnFunction = [this](TfrParser*, const QString& Name, const Variant& P1, const Variant& P2,
                               const Variant& P3, Variant& Value) { DoFunction(Name, P1, P2, P3, Value); };
    // The hook follows CurReport rather than this report, and gives empty text when no report is
    // current.
    frFormattedValue = [](const QString& Expression) {
        return CurReport ? CurReport->GetFormattedValue(Expression) : QString();
    };
    frRunScript = [](TStrings* Script) {
        // Null and empty scripts are skipped. The TfrAnsweringRun stays in scope for the whole
        // run.
        if (Script && Script->Count() > 0) {
            TfrAnsweringRun Run(Script);
            frInterpretator().RunScript(*Script);
        }
    };
    frCalcPostfix = [](const QString& Postfix) { return frParser().EvaluatePostfix(Postfix); };
}

// ---------------------------------------------------------------- names

void TfrReport::GetVariableValue(const QString& Name, Variant& Value)
{
    // The value starts empty so that an empty answer from the application can be told apart from a
    // real one.
    Value = Variant();
    if (OnGetValue) {
        TfrKeptAnswers::Answer(TfrKeptAnswers::TKind::Value, Name, {}, {}, {}, Value,
                               [&](Variant& V) { OnGetValue(Name, V); });
        if (!Value.IsEmpty())
            return;
    }
    // Dictionary, special and report-info lookups start from 0.
    Value = 0;
    if (FDictionary->IsVariable(Name)) {
        FDictionary->GetValue(Name, Value);
        return;
    }
    if (SpecialValue(Name, Value) || ReportInfoValue(this, Name, Value))
        return;
    TfrVariables& Variables = frVariables();
    // Script variables come before page values, object properties and constants, so a variable
    // named like one of them hides it.
    if (const int Index = Variables.IndexOf(Name); Index >= 0) {
        Value = Variables.GetValue(Index);
        return;
    }
    // The value is cleared here so that the emptiness test below shows whether a page value,
    // property or constant was found.
    Value = Variant();
    if (PageValue(Name, Value))
        return;
    TfrObject* Obj = nullptr;
    QString Prop;
    GetObjectAndProperty(Name, Obj, Prop);
    if (Obj && Obj->FindPropRec(Prop)) {
        Value = Obj->GetPropValue(Prop);
    } else if (const int Index = frConstants().IndexOf(Name); Index >= 0) {
        Value = frConstants().GetValue(Index);
    }
    if (!Value.IsEmpty())
        return;
    // A name may stand for an expression; one that comes back to a name
    // being evaluated is unknown.
    if (EvaluatingNames.contains(Name)) {
        // Text 55439 plus the quoted name. For example, "A" defined as "A + 1" asks for "A" again
        // inside the Calc below, finds it on the list and ends here.
        if (!SuppressErrors)
            throw EParserError(LoadEngineString(55439) + QStringLiteral(" \"") + Name + u'"');
        return;
    }
    TEvaluating Guard(Name);
    // The name is evaluated as an expression while it stays on the list, and the guard removes it
    // on every exit, throws included.
    Value = frParser().Calc(Name);
}

// ---------------------------------------------------------------- functions

bool TfrReport::RunCommand(const QString& Name, const Variant& P1, const Variant& P2, const Variant& P3,
                           Variant& Value)
{
    // A script run ahead (TfrAheadState) starts no stop, page, column or band.
    const bool Acts = !TfrAheadState::Active();
    // Names a band, a variable or an array for the commands below.
    const QString Arg1 = VarToStr(P1);
    if (Name == u"STOPREPORT") {
        if (CurReport && Acts)
            CurReport->SetTerminated(true);
    } else if (Name == u"NEWPAGE") {
        if (TfrBand* Band = Acts ? LineBand() : nullptr)
            ++Band->NewPagesRequested;
    } else if (Name == u"NEWCOLUMN") {
        if (TfrBand* Band = Acts ? LineBand() : nullptr)
            ++Band->NewColumnsRequested;
    } else if (Name == u"SHOWBAND") {
        if (CurPage && Acts)
            CurPage->ShowBandByName(Arg1);
    } else if (Name == u"INC" || Name == u"DEC") {
        Variant Old;
        GetVariableValue(Arg1, Old);
        // The old value comes through the full name lookup, so a name that is not yet a variable
        // starts from whatever that lookup yields. The new value is written through the
        // interpreter.
        frInterpretator().SetValue(Arg1, Name == u"INC" ? Old + Variant(1) : Old - Variant(1));
    } else if (Name == u"SETARRAY" || Name == u"GETARRAY") {
        const bool Set = Name == u"SETARRAY";
        // A dotted name such as "Obj.Prop" targets an object's indexed property; otherwise the
        // array lives in script variables through ArrayCell.
        if (Arg1.contains(u'.')) {
            TfrObject* Obj = nullptr;
            QString Prop;
            GetObjectAndProperty(Arg1, Obj, Prop);
            if (Obj) {
                const Variant Index = Evaluate(P2);
                if (!Set) {
                    Value = Obj->CallMethod(QStringLiteral("GETINDEXPROPERTY"), Prop, Index, Variant());
                } else {
                    // The object is registered with TfrAheadState before it changes.
                    TfrAheadState::Touch(Obj);
                    Obj->CallMethod(QStringLiteral("SETINDEXPROPERTY"), Prop, Index, Evaluate(P3));
                }
            }
        } else if (Set) {
            frVariables().SetVariable(ArrayCell(Arg1, Evaluate(P2)), Evaluate(P3));
        } else {
            Value = frVariables().GetVariable(ArrayCell(Arg1, Evaluate(P2)));
        }
    } else {
        // An unknown command returns false so DoFunction can go on to objects and the application.
        return false;
    }
    // Asked ahead, the application hears of the command when its band prints.
    if (OnUserFunction && Acts)
        OnUserFunction(Name, P1, P2, P3, Value);
    return true;
}

void TfrReport::DoFunction(const QString& Name, const Variant& P1, const Variant& P2, const Variant& P3,
                           Variant& Value)
{
    // MESSAGEBOX and INPUT skip the first library pass so that they are asked only inside
    // TfrKeptAnswers below.
    const bool Asks = Name == u"MESSAGEBOX" || Name == u"INPUT";
    // Library functions win over commands, objects and the application for every other name.
    if (!Asks && frCallLibraryFunction(Name, P1, P2, P3, Value))
        return;
    if (RunCommand(Name, P1, P2, P3, Value))
        return;
    TfrObject* Obj = nullptr;
    QString Prop;
    if (!Asks)
        GetObjectAndProperty(Name, Obj, Prop);
    // Run ahead, a method acts on a view that is put back afterwards
    // (TfrAheadState), and moving a walk's source is left to its band's run.
    const bool Ahead = TfrAheadState::Active();
    // When no object matches, Obj stays null and nothing is called.
    if (Obj && !(Ahead && MovesASource(Obj, Prop))) {
        // The object is registered before the call so that an ahead run can put it back.
        TfrAheadState::Touch(Obj);
        Value = Obj->CallMethod(Prop, P1, P2, P3);
    }
    // A method named with its object is the application's to hear of when
    // its band prints.
    if (Name.contains(u'.')) {
        if (OnUserFunction && !Ahead)
            OnUserFunction(Name, P1, P2, P3, Value);
        return;
    }
    // The user's answer and the application's function: a script run ahead
    // asks them too, and its band's run takes what they answered for the
    // same arguments (TfrKeptAnswers).
    TfrKeptAnswers::Answer(TfrKeptAnswers::TKind::Call, Name, P1, P2, P3, Value, [&](Variant& V) {
        if (Asks && frCallLibraryFunction(Name, P1, P2, P3, V))
            return;
        if (OnUserFunction)
            OnUserFunction(Name, P1, P2, P3, V);
    });
}

// ---------------------------------------------------------------- memo texts

namespace {

// The format after " #" in a memo's bracketed part.
void ParseInlineFormat(QString Text, uint32_t& Format, QString& FormatStr)
{
    // Empty text keeps the view's own format.
    if (Text.isEmpty())
        return;
    // A bare number means a numeric format: "2" is read as "N2".
    if (Text[0].isDigit())
        Text.prepend(u'N');
    const QChar Kind = Text[0].toUpper();
    if (Kind == u'N') {
        uint32_t Separator = '.';
        qsizetype SepAt = -1;
        // Only the last ',', '-' or '.' after the kind letter counts as the decimal separator, and
        // it is rewritten to '.'.
        for (qsizetype i = Text.size() - 1; i >= 1; --i)
            if (Text[i] == u',' || Text[i] == u'-' || Text[i] == u'.') {
                SepAt = i;
                break;
            }
        if (SepAt >= 0) {
            Separator = Text[SepAt].unicode() & 0xFF;
            Text[SepAt] = u'.';
        }
        // Format packs kind in bits 24 and up, style in 16–23, decimals in 8–15 and the separator
        // in 0–7. "N0,00" finds ',' at index 2, gives 5-2-1 = 2 decimals and yields kind 1, style
        // 1 (fixed), 2 decimals, separator ','. A zero-decimal example is "N2": it has no
        // separator, so it yields 0 decimals.
        if (Text.size() > 1 && Text[1].isDigit()) {
            const uint32_t Decimals = SepAt >= 0 ? static_cast<uint32_t>(Text.size() - SepAt - 1) : 0;
            Format = (1u << 24) | (1u << 16) | ((Decimals & 0xFF) << 8) | Separator;
        } else {
            // A non-digit after N, as in "N#,##0.00", makes the rest a custom picture (style 4).
            Format = (1u << 24) | (4u << 16) | Separator;
            FormatStr = Text.mid(1);
        }
    } else if (Kind == u'D' || Kind == u'T') {
        // Both D and T set kind 2 with the rest as the picture.
        Format = (2u << 24) | (4u << 16);
        FormatStr = Text.mid(1);
    } else if (Kind == u'B') {
        Format = (4u << 24) | (4u << 16);
        FormatStr = Text.mid(1);
    }
}

bool IsZeroNumber(const Variant& V)
{
    // Only numeric kinds count, so the text "0" is never hidden.
    return (V.Kind() == Variant::TKind::Integer || V.Kind() == Variant::TKind::Double) && V.AsFloat() == 0;
}

} // namespace

QString TfrReport::GetFormattedValue(const QString& AName)
{
    uint32_t Format = CurView ? CurView->Format() : 0;
    QString FormatStr = CurView ? CurView->FormatStr() : QString();
    QString Name = AName;
    // The " #" suffix and everything after it is cut from the name before lookup, even when its
    // letter selects no format.
    if (const qsizetype At = Name.indexOf(QStringLiteral(" #")); At >= 0) {
        ParseInlineFormat(Name.mid(At + 2), Format, FormatStr);
        Name = Name.left(At);
    }
    CurVariable = Name;
    CurValue = 0;
    GetVariableValue(Name, CurValue);
    // Hiding zeros applies to memo views only. The zero is replaced by empty text, which
    // FormatValue turns into an empty result.
    if (CurView && (CurView->Flags() & flHideZeroValues) && dynamic_cast<TfrMemoView*>(CurView) &&
        IsZeroNumber(CurValue))
        CurValue = QString();
    if (SuppressErrors)
        return VarToStr(CurValue);
    return FormatValue(CurValue, Format, FormatStr);
}

QString TfrReport::FormatValue(const Variant& Value, uint32_t Format, const QString& FormatStr)
{
    // Empty, null and blank-text values always print as nothing, whatever the format.
    if (Value.IsEmpty() || Value.IsNull() || (Value.IsString() && Value.AsString().trimmed().isEmpty()))
        return QString();
    const int Kind = (Format >> 24) & 0x0F;
    const int Style = (Format >> 16) & 0xFF;
    const int Decimals = (Format >> 8) & 0xFF;
    const char16_t Separator = Format & 0xFF;
    const TfrGlobals& G = frGlobals();
    try {
        switch (Kind) {
        case 0:
            return VarToStr(Value);
        case 1: {
            TFormatSettings Settings = FormatSettings();
            if (Separator != 0)
                Settings.DecimalSeparator = QChar(Separator);
            // A decimal comma must not also group thousands: 5000,5 is not "5,000,5".
            if (Settings.ThousandSeparator == Settings.DecimalSeparator)
                Settings.ThousandSeparator = Settings.DecimalSeparator == u',' ? u'.' : u',';
            const double Number = Value.AsFloat();
            switch (Style) {
            case 0:
                // Style 0 drops trailing zeros: Decimals 2 gives "##0.##", which prints 5.5 as
                // "5.5" and 5 as "5".
                return FormatFloat(QStringLiteral("##0.") + QString(Decimals, u'#'), Number, Settings);
            case 1:
                return FloatToStrF(Number, TFloatFormat::ffFixed, 15, Decimals, Settings);
            case 2:
                return FormatFloat(QStringLiteral("#,##0.") + QString(Decimals, u'#'), Number, Settings);
            case 3:
                return FloatToStrF(Number, TFloatFormat::ffNumber, 15, Decimals, Settings);
            case 4:
                return FormatFloat(FormatStr, Number, Settings);
            default:
                return QString();
            }
        }
        case 2:
        case 3: {
            QString Picture;
            if (Style == 4)
                Picture = FormatStr;
            else if (Kind == 2 && Style == 3)
                Picture = FormatSettings().LongDateFormat;
            else if (Style < 4)
                Picture = Kind == 2 ? G.DateFormats[Style] : G.TimeFormats[Style];
            else
                return QString();
            return FormatDateTime(Picture, Value.AsDateTime());
        }
        case 4: {
            QString Texts;
            if (Style == 4)
                Texts = FormatStr;
            else if (Style < 4)
                Texts = G.BoolStr[Style];
            else
                return QString();
            const qsizetype Semi = Texts.indexOf(u';');
            const bool False = Value.AsFloat() == 0;
            // The text before ';' is printed for zero and the text after it for anything else:
            // "No;Yes" prints 0 as "No" and 1 as "Yes". Without a ';', zero prints the whole text
            // and any other value prints nothing.
            return Semi < 0 ? (False ? Texts : QString()) : False ? Texts.left(Semi) : Texts.mid(Semi + 1);
        }
        default:
            return QString();
        }
    } catch (const Exception&) {
        // A value that cannot be converted to the format's kind prints as plain text.
        return VarToStr(Value);
    }
}
