/*
 * Implements a report page's owned view list, its paper and printable bounds, the property access
 * that scripts and the inspector use, the checks on margins and columns, and the page record of
 * the form stream, and defines the engine-wide hooks the header declares. ChangePaper is the one
 * path from requested paper to stored paper: the engine printer takes the values and the page
 * copies back what it accepted, together with PrnInfo, which the Get…Bound methods read. Layout
 * gathers the stored fields into a TfrPageLayout. frPageLimitError, frPageLayoutError and
 * LayoutFitError judge that record with shared limits and the shared LayoutFit decision.
 * LoadFromStream checks what it read against those limits before it hands the paper to
 * ChangePaper.
 */
#include "report/engine/FR_Page.h"

#include "platform/gui/Forms.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"
#include "report/engine/FR_Band.h"
#include "report/engine/FR_BandView.h"
#include "report/engine/FR_Class.h"
#include "report/engine/FR_Control.h"
#include "report/engine/FR_Control.h"
#include "report/engine/FR_DBFields.h"
#include "report/engine/FR_Dict.h"
#include "report/engine/FR_Globals.h"
#include "report/engine/FR_Intrp.h"
#include "report/engine/FR_MemoView.h"
#include "report/engine/FR_Pars.h"
#include "report/engine/FR_Prntr.h"
#include "report/engine/FR_SubReportView.h"
#include "report/engine/FR_Utils.h"
#include "report/engine/FR_View.h"

#include <QSize>
#include <algorithm>
#include <cmath>

TfrInterpretator* frInterpreter = nullptr;
std::function<void(TfrPage* Page, TfrBand* DataBand, const std::vector<int>& FooterTypes)>
    frPrepareAggregates;
std::function<bool(bool Show)> frShowProgress;
std::vector<TfrView*> frMemoHookViews;

// Goes through ChangePaper rather than assigning the fields, so Size, Width, Height, Orientation,
// Bin and PrnInfo start as the printer accepted them.
TfrPage::TfrPage(int32_t ASize, int32_t AWidth, int32_t AHeight, int32_t ABin,
                 TPrinterOrientation AOrientation)
{
    Caption = QStringLiteral("Form");
    ChangePaper(ASize, AWidth, AHeight, ABin, AOrientation);
}

TfrPage::~TfrPage()
{
    FreeBands();
    Clear();
}

void TfrPage::Add(std::unique_ptr<TfrView> View)
{
    FObjects.push_back(std::move(View));
}

// An index out of range is ignored; CurView is cleared first so it never points at a freed view.
void TfrPage::Delete(int Index)
{
    if (Index < 0 || Index >= Count())
        return;
    if (CurView == FObjects[Index].get())
        CurView = nullptr;
    FObjects.erase(FObjects.begin() + Index);
}

void TfrPage::Clear()
{
    // Views may look at their page while they go; free them back to front.
    while (!FObjects.empty()) {
        if (CurView == FObjects.back().get())
            CurView = nullptr;
        FObjects.pop_back();
    }
}

// The clamp makes any index valid: Insert(-3, V) puts V first and Insert(Count() + 5, V) appends
// it.
void TfrPage::Insert(int Index, std::unique_ptr<TfrView> View)
{
    Index = std::clamp(Index, 0, Count());
    FObjects.insert(FObjects.begin() + Index, std::move(View));
}

// The view is erased and then inserted at To in the shortened list, so To names its final place:
// From 0, To 2 on [a, b, c] gives [b, c, a].
void TfrPage::Move(int From, int To)
{
    if (From < 0 || From >= Count() || To < 0 || To >= Count() || From == To)
        return;
    auto View = std::move(FObjects[From]);
    FObjects.erase(FObjects.begin() + From);
    FObjects.insert(FObjects.begin() + To, std::move(View));
}

// Ownership passes to the caller; an index out of range gives null and leaves the list unchanged.
std::unique_ptr<TfrView> TfrPage::Extract(int Index)
{
    if (Index < 0 || Index >= Count())
        return nullptr;
    std::unique_ptr<TfrView> View = std::move(FObjects[Index]);
    FObjects.erase(FObjects.begin() + Index);
    return View;
}

// Linear search; the first view with the ID wins, and -1 means none.
int TfrPage::FindObjectByID(int32_t ID) const
{
    for (int i = 0; i < Count(); ++i)
        if (FObjects[i]->ID() == ID)
            return i;
    return -1;
}

TfrView* TfrPage::FindObject(const QString& AName) const
{
    for (const auto& View : FObjects)
        if (AnsiCompareText(View->Name(), AName) == 0)
            return View.get();
    return nullptr;
}

void TfrPage::ChangePaper(int32_t ASize, int32_t AWidth, int32_t AHeight, int32_t ABin,
                          TPrinterOrientation AOrientation)
{
    TfrPrinter* Prn = frPrinter();
    Prn->SetPaper(ASize, AWidth, AHeight, ABin, AOrientation, false);
    Prn->GetPrintableArea(PrnInfo);
    // What the printer accepted: an unknown paper code becomes its answer.
    Size = Prn->PaperSize;
    Width = Prn->PaperWidth;
    Height = Prn->PaperHeight;
    Orientation = Prn->Orientation == 1 ? poLandscape : poPortrait;
    // Only the low 16 bits are tested, so both -1 (what LoadFromStream passes for old records) and
    // 65535 leave the page with no bin; any other request takes the bin the printer chose.
    Bin = (ABin & 0xFFFF) == 0xFFFF ? frNoBin : Prn->Bin;
}

// With UseMargins off the bounds are the whole sheet; with it on, a margin of 0 means the
// printer's own offset rather than the sheet's edge.
int TfrPage::GetLeftBound() const
{
    if (!UseMargins)
        return 0;
    return LeftMargin != 0 ? LeftMargin : PrnInfo.OffsetX;
}

int TfrPage::GetTopBound() const
{
    if (!UseMargins)
        return 0;
    return TopMargin != 0 ? TopMargin : PrnInfo.OffsetY;
}

// A nonzero right margin is measured in from the paper edge: paper 794 px wide, margin 40, bound
// 754; with margin 0 the bound is OffsetX + PrintableWidth.
int TfrPage::GetRightBound() const
{
    if (!UseMargins)
        return PrnInfo.PaperWidthPx;
    return RightMargin != 0 ? PrnInfo.PaperWidthPx - RightMargin
                            : PrnInfo.OffsetX + PrnInfo.PrintableWidth;
}

int TfrPage::GetBottomBound() const
{
    int Bottom = PrnInfo.PaperHeightPx;
    if (UseMargins)
        Bottom = BottomMargin != 0 ? PrnInfo.PaperHeightPx - BottomMargin
                                   : PrnInfo.OffsetY + PrnInfo.PrintableHeight;
    // While printing, the page footer's height is reserved: a bottom of 1123 with a footer 30 high
    // gives 1093, so bands stop where the footer will go.
    if (DocMode == dmPrinting && BandExists(Bands[btPageFooter]))
        Bottom -= Bands[btPageFooter]->DY;
    return Bottom;
}

void TfrPage::CreateUniqueName()
{
    CreateUniqueName(CurReport ? CurReport->Pages() : nullptr);
}

void TfrPage::CreateUniqueName(const TfrPages* Pages)
{
    // The numbers the other pages take, gathered in one pass: asking for each
    // candidate in turn made reading a form of many pages take minutes.
    constexpr int MaxNumber = 10000;
    std::vector<bool> Taken(MaxNumber + 1);
    // The page itself is skipped so its own number stays free to it. Only canonical numbers count:
    // "Page07" gives 7 from toInt, but "7" differs from "07", so 7 stays free.
    for (int i = 0; Pages && i < Pages->Count(); ++i) {
        const QString& Other = Pages->Pages(i)->Name;
        if (Pages->Pages(i) == this || !Other.startsWith(QLatin1String("Page")))
            continue;
        bool Number = false;
        const int n = Other.mid(4).toInt(&Number);
        if (Number && n >= 1 && n <= MaxNumber && QString::number(n) == Other.mid(4))
            Taken[n] = true;
    }
    Name = QStringLiteral("Page");
    // Slot 0 is never used. If every number from 1 to 10000 is taken, Name stays plain "Page".
    for (int n = 1; n <= MaxNumber; ++n)
        if (!Taken[n]) {
            Name = QStringLiteral("Page") + QString::number(n);
            return;
        }
}

void TfrPage::SetPropValue(const QString& PropName, const Variant& Value)
{
    const QString N = PropName.toUpper();
    const bool Report = PageType == ptReport;
    if (N == u"LEFT")
        FormLeft = static_cast<int32_t>(Value.AsInteger());
    else if (N == u"TOP")
        FormTop = static_cast<int32_t>(Value.AsInteger());
    else if (N == u"WIDTH" && Report)
        Width = static_cast<int32_t>(RoundHalfEven(Value.AsFloat() * 10 * 5 / 18));
    else if (N == u"HEIGHT" && Report)
        Height = static_cast<int32_t>(RoundHalfEven(Value.AsFloat() * 10 * 5 / 18));
    else if (N == u"WIDTH")
        FormWidth = static_cast<int32_t>(Value.AsInteger());
    else if (N == u"HEIGHT")
        FormHeight = static_cast<int32_t>(Value.AsInteger());
    else if (N == u"TYPE")
        PageType = Value.AsInteger() == ptDialog ? ptDialog : ptReport;
    else if (N == u"BORDERSTYLE")
        BorderStyle = static_cast<uint8_t>(Value.AsInteger());
    else if (N == u"CAPTION")
        Caption = Value.AsString();
    else if (N == u"NAME")
        Name = Value.AsString();
    else if (N == u"COLOR")
        Color = static_cast<uint32_t>(Value.AsInteger());
    else if (N == u"POSITION")
        Position = static_cast<uint8_t>(Value.AsInteger());
    else if (N == u"SIZE")
        Size = static_cast<int32_t>(Value.AsInteger());
    else if (N == u"LEFTMARGIN")
        LeftMargin = static_cast<int32_t>(Value.AsInteger());
    else if (N == u"TOPMARGIN")
        TopMargin = static_cast<int32_t>(Value.AsInteger());
    else if (N == u"RIGHTMARGIN")
        RightMargin = static_cast<int32_t>(Value.AsInteger());
    else if (N == u"BOTTOMMARGIN")
        BottomMargin = static_cast<int32_t>(Value.AsInteger());
    else if (N == u"ORIENTATION")
        Orientation = Value.AsInteger() == poLandscape ? poLandscape : poPortrait;
    else if (N == u"PRINTTOPREVPAGE")
        PrintToPrevPage = Value.AsBoolean() ? 1 : 0;   // read back as "> 0"
    else if (N == u"STRETCHTOPRINTABLE")
        UseMargins = Value.AsBoolean() ? 0 : -1;
    else if (N == u"COLUMNS")
        Columns = static_cast<int32_t>(Value.AsInteger());
    else if (N == u"COLUMNGAP")
        ColumnGap = static_cast<int32_t>(Value.AsInteger());
    else if (N == u"COLUMNWIDTH")
        ColumnWidth = static_cast<int32_t>(Value.AsInteger());
    else if (N == u"VISIBLE")
        Visible = Value.AsBoolean();
}

Variant TfrPage::GetPropValue(const QString& PropName)
{
    const QString N = PropName.toUpper();
    const bool Report = PageType == ptReport;
    const bool Printing = DocMode == dmPrinting;
    if (N == u"LEFT")
        return FormLeft;
    if (N == u"TOP")
        return FormTop;
    if (N == u"WIDTH")
        return Report ? static_cast<int>(RoundHalfEven(Width / 10.0 * 18 / 5)) : FormWidth;
    if (N == u"HEIGHT")
        return Report ? static_cast<int>(RoundHalfEven(Height / 10.0 * 18 / 5)) : FormHeight;
    if (N == u"TYPE")
        return static_cast<int>(PageType);
    if (N == u"BORDERSTYLE")
        return static_cast<int>(BorderStyle);
    if (N == u"CAPTION")
        return Caption;
    if (N == u"NAME")
        return Name;
    // Widened to 64 bits so colours with the top bit set, such as the default 0xFF00000F, come out
    // positive rather than wrapping to negative.
    if (N == u"COLOR")
        return static_cast<int64_t>(Color);
    if (N == u"POSITION")
        return static_cast<int>(Position);
    if (N == u"SIZE")
        return Size;
    // While printing, the margin rows answer the effective bounds, not the stored margins:
    // RightMargin then gives the right edge's coordinate, e.g. 754, not 40.
    if (N == u"LEFTMARGIN")
        return Printing ? GetLeftBound() : LeftMargin;
    if (N == u"TOPMARGIN")
        return Printing ? GetTopBound() : TopMargin;
    if (N == u"RIGHTMARGIN")
        return Printing ? GetRightBound() : RightMargin;
    if (N == u"BOTTOMMARGIN")
        return Printing ? GetBottomBound() : BottomMargin;
    if (N == u"ORIENTATION")
        return static_cast<int>(Orientation);
    if (N == u"PRINTTOPREVPAGE")
        return PrintToPrevPage > 0;
    if (N == u"STRETCHTOPRINTABLE")
        return UseMargins == 0;
    if (N == u"COLUMNS")
        return Columns;
    if (N == u"COLUMNGAP")
        return ColumnGap;
    if (N == u"VISIBLE")
        return Visible;
    return Variant();
}

void TfrPage::RegisterProperties()
{
    // The rows depend on PageType, so a report page and a dialog page list different properties.
    // Each page type gets one script row, and both rows open EditScript.
    ClearPropList();
    AddEnumProperty(QStringLiteral("Type"), QStringLiteral("ptReport;ptDialog"), {0, 1});
    AddProperty(QStringLiteral("Visible"), PropBoolean);
    const TfrPropEditor ScriptEditor = [this] { EditScript(); };
    if (PageType == ptReport) {
        AddEnumProperty(QStringLiteral("Size"), PaperNameList(), PaperCodeList());
        for (const char* Name : {"Width", "Height", "LeftMargin", "TopMargin", "RightMargin", "BottomMargin"})
            AddProperty(QString::fromLatin1(Name), PropInteger);
        AddEnumProperty(QStringLiteral("Orientation"), QStringLiteral("poPortrait;poLandscape"), {0, 1});
        AddProperty(QStringLiteral("PrintToPrevPage"), PropBoolean);
        AddProperty(QStringLiteral("StretchToPrintable"), PropBoolean);
        for (const char* Name : {"Columns", "ColumnWidth", "ColumnGap"})
            AddProperty(QString::fromLatin1(Name), PropInteger);
        AddProperty(QStringLiteral("OnBeforePrint"), PropHasEditor, ScriptEditor);
    } else {
        // The enum values are the stored codes rather than list positions: bsDialog is 3,
        // bsSizeable 2, and poScreenCenter 4.
        AddEnumProperty(QStringLiteral("BorderStyle"), QStringLiteral("bsDialog;bsSizeable"), {3, 2});
        AddProperty(QStringLiteral("Caption"), PropString);
        AddProperty(QStringLiteral("Color"), PropColor);
        for (const char* Name : {"Left", "Top", "Width", "Height"})
            AddProperty(QString::fromLatin1(Name), PropInteger);
        AddEnumProperty(QStringLiteral("Position"), QStringLiteral("poDesigned;poScreenCenter"), {0, 4});
        AddProperty(QStringLiteral("OnActivate"), PropHasEditor, ScriptEditor);
    }
}

QString TfrPage::PaperNameList()
{
    const TfrPrinter* Prn = frPrinter();
    if (Prn->PaperNames.Count() == 0)
        return QStringLiteral("No data");
    QStringList Names;
    for (int i = 0; i < Prn->PaperNames.Count(); ++i)
        Names << Prn->PaperNames.Strings(i);
    return Names.join(u';');
}

QList<Variant> TfrPage::PaperCodeList()
{
    const TfrPrinter* Prn = frPrinter();
    QList<Variant> Codes;
    for (int i = 0; i < Prn->PaperCount; ++i)
        Codes << Variant(static_cast<int>(Prn->PaperSizes[i]));
    return Codes;
}

void TfrPage::EditScript()
{
    // Without an installed memo editor the script cannot be edited, and nothing happens.
    if (!frMemoEditor)
        return;
    // The memo editor works on a view; lend it one that carries the script.
    TfrControl Holder;
    Holder.Script()->Assign(Script);
    TfrView* SavedView = CurView;
    // CurView is swapped for the holder during the edit, then restored, and the edited script is
    // copied back into the page.
    CurView = &Holder;
    frMemoEditor();
    CurView = SavedView;
    Script.Assign(*Holder.Script());
}

namespace {

// The largest custom paper side, in millimetres; the table's largest paper fits.
constexpr double MaxPaperMM = 1200;
// A margin or column gap as wide as the largest paper, in pixels.
const int MaxLengthPx = static_cast<int>(std::nearbyint(MaxPaperMM * 18 / 5));

// The sides of paper Size as the page is laid out, in tenths of a mm: a table
// paper turned for landscape, an unknown code counting as A4; the custom
// paper's Width x Height are its sides as laid out already: the engine printer
// takes them as given in either orientation.
QSize PaperTenths(int Size, int Width, int Height, bool Landscape)
{
    if (Size == frCustomPaper)
        return QSize(Width, Height);
    const TfrPaperInfo* Paper = frFindPaper(Size);
    Width = Paper ? Paper->Width : 2100;
    Height = Paper ? Paper->Height : 2970;
    return Landscape ? QSize(Height, Width) : QSize(Width, Height);
}

// Tenths of a mm divided by 254 give inches, which frPaperPixelsPerInch scales to layout pixels,
// rounded to the nearest.
int TenthsToPixels(int Tenths)
{
    return static_cast<int>(std::nearbyint(Tenths / 254.0 * frPaperPixelsPerInch));
}

// Where a layout within the limits does not fit its paper.
enum class TLayoutFit { Fits, Across, Down, Columns };

// The checks run in order: margins across, then down, then columns, so a page failing several
// reports the first. Margin sums equal to the paper side also fail, since they leave no room.
TLayoutFit LayoutFit(const TfrPageLayout& L)
{
    const QSize Tenths = PaperTenths(L.Size, L.Width, L.Height, L.Landscape);
    const QSize Paper(TenthsToPixels(Tenths.width()), TenthsToPixels(Tenths.height()));
    if (L.UseMargins && L.Margins[0] + L.Margins[2] >= Paper.width())
        return TLayoutFit::Across;
    if (L.UseMargins && L.Margins[1] + L.Margins[3] >= Paper.height())
        return TLayoutFit::Down;
    const int Room = L.UseMargins ? Paper.width() - L.Margins[0] - L.Margins[2] : Paper.width();
    // Integer division makes each column need at least one whole pixel: room 700 with 3 columns
    // and gap 349 gives (700 − 698) / 3 = 0 and fails. With 0 columns the test is skipped.
    if (L.Columns >= 1 && (Room - (L.Columns - 1) * L.ColumnGap) / L.Columns < 1)
        return TLayoutFit::Columns;
    return TLayoutFit::Fits;
}

// A length as the page options show millimetres.
QString MM(double Value)
{
    // General format with four significant digits, so a margin of 40 px shows as 11.11 mm.
    return FloatToStrF(Value, TFloatFormat::ffGeneral, 4, 0);
}

QString PixelsMM(int Pixels)
{
    return MM(Pixels * 5.0 / 18);
}

} // namespace

QString frPageLimitError(const TfrPageLayout& L)
{
    // The column count is checked first and answered with the integer-value text rather than an
    // engine string.
    if (L.Columns < 0 || L.Columns > frMaxBandColumns)
        return QStringLiteral("'%1' is not a valid integer value").arg(L.Columns);
    const int MaxTenths = static_cast<int>(MaxPaperMM * 10);
    // Only custom paper sides are bounded here, 10 to 12000 tenths (1 to 1200 mm); table papers
    // take their sides from the table.
    if (L.Size == frCustomPaper && !(L.Width >= 10 && L.Width <= MaxTenths && L.Height >= 10 && L.Height <= MaxTenths))
        return LoadEngineString(55681);
    // One margin wider than the largest paper leaves no room on any.
    for (const int32_t M : L.Margins)
        if (M < 0 || M > MaxLengthPx)
            return LoadEngineString(55682);
    // Like each margin, the gap may be at most MaxLengthPx, 1200 × 18 / 5 = 4320 pixels.
    if (L.ColumnGap < 0 || L.ColumnGap > MaxLengthPx)
        return LoadEngineString(55683);
    return QString();
}

QString frPageLayoutError(const TfrPageLayout& L)
{
    // Limit errors come first, so LayoutFit never sees a negative count or an out-of-range length.
    // Fit failures reuse the margin and gap messages of the limit check.
    if (QString Error = frPageLimitError(L); !Error.isEmpty())
        return Error;
    switch (LayoutFit(L)) {
    case TLayoutFit::Across:
    case TLayoutFit::Down:
        return LoadEngineString(55682);
    case TLayoutFit::Columns:
        return LoadEngineString(55683);
    case TLayoutFit::Fits:
        break;
    }
    return QString();
}

TfrPageLayout TfrPage::Layout() const
{
    TfrPageLayout L;
    L.Size = Size;
    L.Width = Width;
    L.Height = Height;
    L.Landscape = Orientation == poLandscape;
    // Any nonzero UseMargins counts as true, so both -1 and 1 read as using margins.
    L.UseMargins = UseMargins != 0;
    L.Margins[0] = LeftMargin;
    L.Margins[1] = TopMargin;
    L.Margins[2] = RightMargin;
    L.Margins[3] = BottomMargin;
    L.ColumnGap = ColumnGap;
    L.Columns = Columns;
    return L;
}

// Runs only the fit part of the check, not the limits, and adds the page's name and the lengths in
// mm, taken from the same paper sides LayoutFit used.
QString TfrPage::LayoutFitError() const
{
    const TfrPageLayout L = Layout();
    const QSize Tenths = PaperTenths(L.Size, L.Width, L.Height, L.Landscape);
    const QString Head = Name + QStringLiteral(": ");
    switch (LayoutFit(L)) {
    case TLayoutFit::Across:
        return Head + LoadEngineString(55682)
               + QStringLiteral(" Left margin %1 mm and right margin %2 mm on a paper %3 mm wide.")
                     .arg(PixelsMM(LeftMargin), PixelsMM(RightMargin), MM(Tenths.width() / 10.0));
    case TLayoutFit::Down:
        return Head + LoadEngineString(55682)
               + QStringLiteral(" Top margin %1 mm and bottom margin %2 mm on a paper %3 mm high.")
                     .arg(PixelsMM(TopMargin), PixelsMM(BottomMargin), MM(Tenths.height() / 10.0));
    case TLayoutFit::Columns: {
        // The same room LayoutFit computed, shown in mm with the column count and gap.
        const int Room = TenthsToPixels(Tenths.width()) - (L.UseMargins ? LeftMargin + RightMargin : 0);
        return Head + LoadEngineString(55683)
               + QStringLiteral(" %1 columns with a gap of %2 mm in %3 mm.")
                     .arg(Columns)
                     .arg(PixelsMM(ColumnGap), PixelsMM(Room));
    }
    case TLayoutFit::Fits:
        break;
    }
    return QString();
}

void TfrPage::LoadFromStream(TStream& Stream)
{
    const int V = FormVersion;
    // A leading -1 marks a record that carries a script at its end; otherwise that first integer
    // is already the paper size. The script is read only when FormVersion is 24 or more.
    const int32_t First = Stream.ReadI32();
    const bool HasScript = First == -1;
    int32_t ASize = HasScript ? Stream.ReadI32() : First;
    int32_t AWidth = Stream.ReadI32();
    int32_t AHeight = Stream.ReadI32();
    LeftMargin = Stream.ReadI32();
    TopMargin = Stream.ReadI32();
    RightMargin = Stream.ReadI32();
    BottomMargin = Stream.ReadI32();
    auto AOrientation = static_cast<TPrinterOrientation>(Stream.ReadU8() != 0 ? 1 : 0);
    // Version 23 neither skips the six bytes nor reads a bin, so it gets ABin -1 like older
    // records, and ChangePaper then leaves no bin.
    if (V < 23)
        Stream.ReadBytes(6);
    int32_t ABin = V > 23 ? Stream.ReadI32() : -1;
    PrintToPrevPage = Stream.ReadI16();
    UseMargins = Stream.ReadI16();
    Columns = Stream.ReadI32();
    ColumnGap = Stream.ReadI32();
    if (V >= 24) {
        PageType = Stream.ReadU8() == 1 ? ptDialog : ptReport;
        Name = ReadStreamString(Stream);
        const uint8_t Border = Stream.ReadU8();
        // Stored codes 0 and 1 map to the bsDialog (3) and bsSizeable (2) values; any other code
        // is kept, so 3 and 2 written by SaveToStream read back unchanged.
        BorderStyle = Border == 0 ? 3 : Border == 1 ? 2 : Border;
        Caption = ReadStreamString(Stream);
        Color = Stream.ReadU32();
        FormLeft = Stream.ReadI32();
        FormTop = Stream.ReadI32();
        FormWidth = Stream.ReadI32();
        FormHeight = Stream.ReadI32();
        Position = Stream.ReadU8() != 0 ? 4 : 0;
        if (HasScript)
            ReadStreamStrings(Stream, Script);
    } else {
        // Older records carry no name, so the page takes the next free "PageN".
        CreateUniqueName();
    }
    // Lengths and counts past any paper are damage: past them the bounds
    // overflow. Margins and columns that only do not fit this paper are kept
    // (an earlier reading of a custom landscape sheet took some that do not
    // fit it as laid out now): the designer opens the form to correct them,
    // and the preparation says why it cannot form the page.
    TfrPageLayout Read = Layout();
    // The paper fields still hold their earlier values at this point, so the record's own size,
    // sides and orientation replace them in the copy before it is checked.
    Read.Size = ASize;
    Read.Width = AWidth;
    Read.Height = AHeight;
    Read.Landscape = AOrientation == poLandscape;
    if (const QString Error = frPageLimitError(Read); !Error.isEmpty())
        throw EReadError(QStringLiteral("Page %1 of the report form: %2").arg(Name, Error));
    // So are a dialog's bounds past the lengths of a view.
    const double L = FormLeft, T = FormTop, W = FormWidth, H = FormHeight;
    for (const double Length : {L, T, W, H, L + W, T + H})
        if (!frWithinCoordRange(Length))
            throw EReadError(QStringLiteral("Page %1 of the report form: the dialog lies beyond the page limits").arg(Name));
    // Last, so the printer only ever sees paper that passed both checks.
    ChangePaper(ASize, AWidth, AHeight, ABin, AOrientation);
}

void TfrPage::SaveToStream(TStream& Stream) const
{
    // Always writes the newest layout, with the -1 marker, the bin, the dialog fields and the
    // script, which LoadFromStream reads in full when FormVersion is 24 or more. Orientation is
    // written as 0 or 1, and the reader treats any nonzero byte as landscape.
    Stream.WriteI32(-1);
    Stream.WriteI32(Size);
    Stream.WriteI32(Width);
    Stream.WriteI32(Height);
    Stream.WriteI32(LeftMargin);
    Stream.WriteI32(TopMargin);
    Stream.WriteI32(RightMargin);
    Stream.WriteI32(BottomMargin);
    Stream.WriteU8(Orientation);
    Stream.WriteI32(Bin);
    Stream.WriteI16(PrintToPrevPage);
    Stream.WriteI16(UseMargins);
    Stream.WriteI32(Columns);
    Stream.WriteI32(ColumnGap);
    Stream.WriteU8(PageType);
    WriteStreamString(Stream, Name);
    Stream.WriteU8(BorderStyle);
    WriteStreamString(Stream, Caption);
    Stream.WriteU32(Color);
    Stream.WriteI32(FormLeft);
    Stream.WriteI32(FormTop);
    Stream.WriteI32(FormWidth);
    Stream.WriteI32(FormHeight);
    Stream.WriteU8(Position);
    WriteStreamStrings(Stream, Script);
}
