// The export side of the grid's exchange formats and the copy to the clipboard.
#include "grid/DBGridEhImpExp.h"

#include "grid/DBGridEh.h"
#include "grid/DBGridEhTitles.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/gui/Clipbrd.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/SystemMetrics.h"
#include "platform/rtl/GbkText.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <set>

// Writes the rows a grid has selected, with optional title and footer rows, as tab-separated text,
// CSV, RTF or a tagged binary record format. TDBGridEhExport::ExportToStream chooses the columns
// and the walk over the records, and saves and restores the dataset position around it. It calls
// virtual hooks in a fixed order: BeginExport, WritePrefix, WriteTitle, one WriteRecord per
// record, WriteFooter per footer row, then WriteSuffix. Each format overrides those hooks and
// writes through the shared FStream, and footer sums and counts are kept as integers in units of
// 1/10000. A copy runs one walk that passes every hook to all four formats, then puts each result
// on the clipboard.
const QString ClipboardCsvFormat = QStringLiteral("Csv");
// CopyGridSelection stores the same CSV bytes under both this MIME name and ClipboardCsvFormat.
const QString ClipboardCsvMimeType = QStringLiteral("text/csv");
const QString ClipboardRtfFormat = QStringLiteral("Rich Text Format");
const QString ClipboardVCLDBIFFormat = QStringLiteral("VCLDBIF");
const QString ClipboardRecordsFormat = QStringLiteral("Grid records text");

TDataSet* GridDataSet(const TCustomDBGridEh* Grid)
{
    // Gives nullptr for a null grid or an inactive data link, so callers test one pointer before
    // any walk.
    return Grid && Grid->DataLink()->Active() ? Grid->DataLink()->DataSet() : nullptr;
}

namespace {

// Disables the dataset's controls for a walk and enables them again on every path.
class TControlsDisabled
{
public:
    // A null dataset makes both the constructor and the destructor do nothing.
    explicit TControlsDisabled(TDataSet* D) : FDataSet(D)
    {
        if (FDataSet)
            FDataSet->DisableControls();
    }
    ~TControlsDisabled()
    {
        if (FDataSet)
            FDataSet->EnableControls();
    }
    // Copying is deleted so that each guard makes exactly one EnableControls call.
    TControlsDisabled(const TControlsDisabled&) = delete;
    TControlsDisabled& operator=(const TControlsDisabled&) = delete;

private:
    TDataSet* FDataSet;
};

void AppendInt(QByteArray& B, int64_t V)
{
    // Any int64_t takes at most 20 characters in decimal, sign included, so 24 bytes always leave
    // to_chars room.
    char Buf[24];
    const auto R = std::to_chars(Buf, Buf + sizeof Buf, V);
    B.append(Buf, R.ptr - Buf);
}

// Appends Text as UTF-8; with Quote, inside double quotes with inner quotes
// doubled. Written out by hand: a copy converts a million cells.
void AppendUtf8(QByteArray& B, const QString& Text, bool Quote = false)
{
    if (Quote)
        B.append('"');
    const qsizetype N = Text.size();
    const QChar* P = Text.constData();
    for (qsizetype i = 0; i < N; ++i) {
        uint32_t U = P[i].unicode();
        // ASCII takes one byte. With Quote, a double quote is written twice, so a"b becomes
        // "a""b".
        if (U < 0x80) {
            if (Quote && U == '"')
                B.append('"');
            B.append(char(U));
            continue;
        }
        // A high surrogate followed by a low one is combined and the index moves past both. A lone
        // surrogate of either kind becomes U+FFFD, written as EF BF BD.
        if (QChar::isHighSurrogate(U) && i + 1 < N && P[i + 1].isLowSurrogate())
            U = QChar::surrogateToUcs4(char16_t(U), P[++i].unicode());
        else if (QChar::isSurrogate(U))
            U = 0xFFFD;
        char Bytes[4];
        int Len;
        // The length follows the code point: U+00E9 gives C3 A9, anything below 0x10000 takes
        // three bytes, and U+1F600 gives F0 9F 98 80.
        if (U < 0x800) {
            Bytes[0] = char(0xC0 | (U >> 6));
            Bytes[1] = char(0x80 | (U & 0x3F));
            Len = 2;
        } else if (U < 0x10000) {
            Bytes[0] = char(0xE0 | (U >> 12));
            Bytes[1] = char(0x80 | ((U >> 6) & 0x3F));
            Bytes[2] = char(0x80 | (U & 0x3F));
            Len = 3;
        } else {
            Bytes[0] = char(0xF0 | (U >> 18));
            Bytes[1] = char(0x80 | ((U >> 12) & 0x3F));
            Bytes[2] = char(0x80 | ((U >> 6) & 0x3F));
            Bytes[3] = char(0x80 | (U & 0x3F));
            Len = 4;
        }
        B.append(Bytes, Len);
    }
    if (Quote)
        B.append('"');
}

bool IsAscii(const QString& Text)
{
    // Lets WriteBytes skip the GBK conversion when no unit reaches 0x80.
    for (const QChar C : Text)
        if (C.unicode() >= 0x80)
            return false;
    return true;
}

} // namespace

// ---------------------------------------------------------------- base export

// Where a footer's running value comes from: the field, once per export.
struct TDBGridEhExport::TFooterSource
{
    // Stays nullptr when no field name applies or FindField finds none; CalcFooterValues then
    // skips the slot, whatever its Type.
    TField* Field = nullptr;
    TFooterValueType Type = fvtNon;
};

// What a cell starts from, read from its column once per export.
struct TDBGridEhExport::TColumnDefaults
{
    // Null until CellParams first meets the column; a non-null Font marks the entry as filled.
    std::unique_ptr<TFont> Font;
    TColor Color = clWindow;
    TAlignment Alignment = taLeftJustify;
    bool Checkboxes = false;
    bool ReadOnly = false;
};

// FCellFont is the one font that every cell and footer receives, reassigned before each use.
TDBGridEhExport::TDBGridEhExport() : FCellFont(std::make_unique<TFont>()) {}

TDBGridEhExport::~TDBGridEhExport() = default;

void TDBGridEhExport::Write(const char* Data, qsizetype Size)
{
    FStream->WriteBuffer(Data, Size);
}

void TDBGridEhExport::Write(const char* Text)
{
    Write(Text, qsizetype(std::strlen(Text)));
}

void TDBGridEhExport::ExportToFile(const QString& FileName, bool AllSelected)
{
    // The whole export is built in memory and saved in one call, so a throw during the walk never
    // reaches the file. A failed save raises EWriteError.
    TMemoryStream Data;
    ExportToStream(Data, AllSelected);
    if (SaveWholeFile(FileName, Data.Data()) != srSaved)
        throw EWriteError(QStringLiteral("Cannot create file \"%1\"").arg(FileName));
}

void TDBGridEhExport::ExportToStream(TStream& AStream, bool AllSelected)
{
    // FStream is set first. With no active dataset, or a selection of kind gstNon, nothing at all
    // is written, not even the prefix or suffix.
    FStream = &AStream;
    TCustomDBGridEh* G = FDBGrid;
    TDataSet* D = GridDataSet(G);
    if (!D)
        return;
    TDBGridEhSelection* S = G->Selection();
    const TDBGridEhSelectionType Kind = AllSelected ? gstAll : S->SelectionType();
    if (Kind == gstNon)
        return;
    // FExpCols fixes the column order for titles, records and footers, and the layout of the
    // footer arrays.
    FExpCols.clear();
    {
        TControlsDisabled Disabled(D);
        // TRestore's destructor restores the bookmark on every exit from the block, a throwing
        // hook included. It is declared after Disabled, so it runs first and the position comes
        // back while controls are still disabled.
        G->SaveBookmark();
        struct TRestore
        {
            TCustomDBGridEh* Grid;
            ~TRestore() { Grid->RestoreBookmark(); }
        } Restore{G};
        TDBGridColumnsEh* Columns = G->Columns();
        switch (Kind) {
        case gstRectangle:
            // Takes the selected column range, capped at the column count, and keeps only the
            // visible columns.
            for (int i = S->Rect()->LeftCol(); i <= S->Rect()->RightCol() && i < Columns->Count(); ++i)
                if (Columns->Items(i)->Visible())
                    FExpCols.push_back(Columns->Items(i));
            break;
        case gstColumns:
            FExpCols = S->Columns()->List();
            break;
        default:
            // Every other kind, gstAll and gstRecordBookmarks included, exports each visible
            // column.
            for (int i = 0; i < Columns->Count(); ++i)
                if (Columns->Items(i)->Visible())
                    FExpCols.push_back(Columns->Items(i));
            break;
        }
        // Column defaults are read afresh in each export. PrepareFooters must follow the column
        // choice because its slots are indexed by column position.
        FDefaults.clear();
        PrepareFooters();
        BeginExport();
        WritePrefix();
        if (G->Options().Contains(dgTitles))
            WriteTitle(FExpCols);
        switch (Kind) {
        case gstRecordBookmarks:
            // Visits the bookmarks that Reachable yields, in its order, making each record current
            // before its footer values and cells are read.
            for (const TBookmark& B : G->SelectedRows()->Reachable()) {
                D->GotoBookmark(B);
                CalcFooterValues();
                WriteRecord(FExpCols);
            }
            break;
        case gstRectangle:
            S->Rect()->ForEachRow([this] {
                WriteRecord(FExpCols);
                CalcFooterValues();
                return true;
            });
            break;
        default:
            D->First();
            while (!D->Eof()) {
                WriteRecord(FExpCols);
                CalcFooterValues();
                D->Next();
            }
            break;
        }
        // Footer rows follow all records, so FooterValue sees the totals of every exported record.
        for (int r = 0; r < G->FooterRowCount(); ++r)
            WriteFooter(FExpCols, r);
    }
    // WriteSuffix runs after controls are enabled and the bookmark is restored. Emptying the
    // footer arrays leaves a later CalcFooterValues with no slots.
    WriteSuffix();
    FFooters.clear();
    FFooterValues.clear();
}

void TDBGridEhExport::PrepareFooters()
{
    TCustomDBGridEh* G = FDBGrid;
    TDataSet* D = G->DataLink()->DataSet();
    // Slots are row-major, at row r times the column count plus position p. With 3 columns, footer
    // row 1 at position 2 is slot 5. A negative FooterRowCount gives no slots.
    const size_t N = size_t(std::max(0, G->FooterRowCount())) * FExpCols.size();
    FFooters.assign(N, TFooterSource());
    FFooterValues.assign(N, 0);
    for (int r = 0; r < G->FooterRowCount(); ++r) {
        for (size_t p = 0; p < FExpCols.size(); ++p) {
            TColumnEh* C = FExpCols[p];
            TColumnFooterEh* F = C->UsedFooter(r);
            TFooterSource& Source = FFooters[size_t(r) * FExpCols.size() + p];
            Source.Type = F->ValueType();
            // The footer's own field name wins; an empty one falls back to the column's field.
            const QString Name = F->FieldName().isEmpty() ? C->FieldName() : F->FieldName();
            Source.Field = Name.isEmpty() ? nullptr : D->FindField(Name);
        }
    }
}

// Sums and counts of the exported records only.
void TDBGridEhExport::CalcFooterValues()
{
    for (size_t i = 0; i < FFooters.size(); ++i) {
        const TFooterSource& S = FFooters[i];
        if (!S.Field)
            continue;
        // Sums skip null values and are added in the units FooterValue divides by 10000. A count
        // adds 10000, one record, but only where a field was resolved, so a count footer without a
        // field stays 0.
        if (S.Type == fvtSum && !S.Field->IsNull())
            FFooterValues[i] += SumUnits(S.Field->AsFloat());
        else if (S.Type == fvtCount)
            FFooterValues[i] += 10000;
    }
}

QString TDBGridEhExport::FooterValue(int Row, int Pos) const
{
    // A count is answered before the field check: after three records the slot holds 30000 and the
    // text is 3.
    const size_t i = size_t(Row) * FExpCols.size() + size_t(Pos);
    const TFooterSource& S = FFooters[i];
    const TSumUnitsEh V = FFooterValues[i];
    if (S.Type == fvtCount)
        return FloatToStr(double(V) / 10000);
    TField* F = S.Field;
    if (!F)
        return QString();
    const double Value = double(V) / 10000;
    const TFormatSettings& Fmt = FormatSettings();
    switch (F->DataType()) {
    case ftSmallint: case ftInteger: case ftWord: case ftAutoInc:
        // Integer totals are divided back with integer division, so 123450000 units shows as
        // 12345.
        if (!F->DisplayFormat().isEmpty())
            return FormatFloat(F->DisplayFormat(), Value);
        // A total past the exact range shows as the floating-point value.
        return SumUnitsFit(V) ? IntToStr(int64_t(V / 10000)) : FloatToStrF(Value, TFloatFormat::ffGeneral, 15, 0);
    case ftFloat: case ftCurrency:
        if (!F->DisplayFormat().isEmpty())
            return FormatFloat(F->DisplayFormat(), Value);
        // Float and currency fields use the field's Precision as significant digits. Currency
        // switches to the currency format with the locale's CurrencyDecimals.
        return F->Currency() ? FloatToStrF(Value, TFloatFormat::ffCurrency, F->Precision(), Fmt.CurrencyDecimals)
                             : FloatToStrF(Value, TFloatFormat::ffGeneral, F->Precision(), 0);
    case ftBCD:
        if (!F->DisplayFormat().isEmpty())
            return FormatCurr(F->DisplayFormat(), Value);
        return F->Currency() ? CurrToStrF(Value, TFloatFormat::ffCurrency, Fmt.CurrencyDecimals)
                             : CurrToStrF(Value, TFloatFormat::ffGeneral, 0);
    // Other field types give an empty footer text.
    default:
        return QString();
    }
}

TColCellParamsEh& TDBGridEhExport::CellParams(TColumnEh* Column)
{
    // Defaults are cached by column Index, and the vector grows on demand; a negative Index uses
    // slot 0.
    const size_t i = size_t(std::max(0, Column->Index()));
    if (FDefaults.size() <= i)
        FDefaults.resize(i + 1);
    TColumnDefaults& D = FDefaults[i];
    if (!D.Font) {
        D.Font = std::make_unique<TFont>();
        D.Font->Assign(*Column->Font());
        D.Color = Column->Color();
        D.Alignment = Column->Alignment();
        D.Checkboxes = Column->GetColumnType() == ctCheckboxes;
        D.ReadOnly = Column->ReadOnly();
    }
    // Every call refills and returns the same FColCellParams and FCellFont. The result is
    // therefore valid only until the next CellParams call, and each caller uses it before asking
    // for the next column.
    TColCellParamsEh& P = FColCellParams;
    // A font of its own: the cell events may change it.
    FCellFont->Assign(*D.Font);
    P.Col = P.Row = -1;
    P.State = 0;
    P.Font = FCellFont.get();
    P.Background = D.Color;
    P.Alignment = D.Alignment;
    P.ImageIndex = -1;
    P.Text = Column->GetDisplayText();
    P.CheckboxState = D.Checkboxes ? Column->CheckboxState() : cbUnchecked;
    P.ReadOnly = D.ReadOnly;
    TCustomDBGridEh* G = FDBGrid;
    // The grid event sees the font and background first. GetColCellParams then receives the whole
    // parameter set and can override what the event set.
    if (G->OnGetCellParams)
        G->OnGetCellParams(G, Column, P.Font, P.Background, TGridDrawState());
    Column->GetColCellParams(false, P);
    return P;
}

void TDBGridEhExport::FooterParams(int FooterNo, int Pos, TColumnEh* Column, TColor& Background,
                                   TAlignment& Alignment, QString& Text)
{
    TCustomDBGridEh* G = FDBGrid;
    TColumnFooterEh* F = Column->UsedFooter(FooterNo);
    // The footer's font goes into FCellFont instead of being returned, so WriteFooter passes that
    // same font on to WriteFooterCell.
    FCellFont->Assign(*F->Font());
    Background = F->Color();
    Alignment = F->Alignment();
    // Sum and count footers take this export's own totals; other kinds take the grid's footer
    // text.
    Text = F->ValueType() == fvtSum || F->ValueType() == fvtCount ? FooterValue(FooterNo, Pos)
                                                                  : G->GetFooterValueText(FooterNo, Column);
    // The event may still change font, colour, alignment and text.
    if (G->OnGetFooterParams)
        G->OnGetFooterParams(G, Column->Index(), FooterNo, Column, FCellFont.get(), Background, Alignment,
                             TGridDrawState(), Text);
}

void TDBGridEhExport::WriteRecord(const TColumnsEhList& Columns)
{
    BeginRecord(Columns);
    // Each cell's parameters are built just before that cell is written, in column order.
    for (TColumnEh* C : Columns)
        WriteDataCell(C, CellParams(C));
    EndRecord();
}

void TDBGridEhExport::WriteFooter(const TColumnsEhList& Columns, int FooterNo)
{
    BeginFooter(Columns, FooterNo);
    for (size_t p = 0; p < Columns.size(); ++p) {
        TColor Background;
        TAlignment Alignment;
        QString Text;
        FooterParams(FooterNo, int(p), Columns[p], Background, Alignment, Text);
        WriteFooterCell(int(p), FooterNo, Columns[p], FCellFont.get(), Background, Alignment, Text);
    }
    EndFooter();
}

// A format that does not override this writes nothing for footer cells, as the binary format here
// does.
void TDBGridEhExport::WriteFooterCell(int, int, TColumnEh*, TFont*, TColor, TAlignment, const QString&) {}

// ---------------------------------------------------------------- text

void TDBGridEhExportAsText::CheckFirstRec()
{
    // Rows are separated, not terminated: CRLF goes before every row except the first, so the
    // output ends without a line break.
    if (!FFirstRec)
        Write("\r\n", 2);
    FFirstRec = false;
}

bool TDBGridEhExportAsText::TakeFirstCell()
{
    // Returns true once per row and false after that, so exactly one cell of each row has no
    // leading separator.
    const bool First = FFirstCell;
    FFirstCell = false;
    return First;
}

void TDBGridEhExportAsText::CheckFirstCell()
{
    if (!TakeFirstCell())
        Write("\t", 1);
}

void TDBGridEhExportAsText::WriteText(const QString& Text)
{
    // FBuffer is reused so that a large copy does not allocate for every cell.
    FBuffer.clear();
    AppendUtf8(FBuffer, Text);
    Write(FBuffer);
}

void TDBGridEhExportAsText::WriteTitle(const TColumnsEhList& Columns)
{
    // The title row is one caption per exported column, separated like any record.
    CheckFirstRec();
    FFirstCell = true;
    for (TColumnEh* C : Columns) {
        CheckFirstCell();
        WriteText(C->Title()->Caption());
    }
}

void TDBGridEhExportAsText::BeginRecord(const TColumnsEhList&)
{
    CheckFirstRec();
    FFirstCell = true;
}

void TDBGridEhExportAsText::WriteDataCell(TColumnEh*, TColCellParamsEh& Params)
{
    CheckFirstCell();
    WriteText(Params.Text);
}

void TDBGridEhExportAsText::BeginFooter(const TColumnsEhList&, int)
{
    // Footer rows are ordinary tab-separated lines after the records.
    CheckFirstRec();
    FFirstCell = true;
}

void TDBGridEhExportAsText::WriteFooterCell(int, int, TColumnEh*, TFont*, TColor, TAlignment, const QString& Text)
{
    CheckFirstCell();
    WriteText(Text);
}

// ---------------------------------------------------------------- CSV

TDBGridEhExportAsCSV::TDBGridEhExportAsCSV() : FSeparator(QString(FormatSettings().ListSeparator).toUtf8()) {}

void TDBGridEhExportAsCSV::CheckFirstCell()
{
    // Works as in the text form, but uses the locale's list separator, encoded to UTF-8 once in
    // the constructor.
    if (!TakeFirstCell())
        Write(FSeparator);
}

void TDBGridEhExportAsCSV::WriteText(const QString& Text)
{
    QByteArray& B = Buffer();
    B.clear();
    // Every cell is quoted, an empty one as "", with inner quotes doubled. Rows keep the text
    // form's CRLF separation.
    AppendUtf8(B, Text, true);
    Write(B);
}

// ---------------------------------------------------------------- RTF

namespace {

// 7-bit RTF text: the three special characters escaped, every other
// non-ASCII UTF-16 unit as \uN? (N signed 16-bit) so that any reader shows
// the characters whatever its code page.
void AppendRtfText(QByteArray& B, const QString& Text)
{
    for (const QChar Ch : Text) {
        const ushort U = Ch.unicode();
        if (U == '\\' || U == '{' || U == '}') {
            B.append('\\');
            B.append(char(U));
        } else if (U < 0x80) {
            B.append(char(U));
        } else {
            B.append("\\u", 2);
            AppendInt(B, int16_t(U));
            B.append('?');
        }
    }
}

int Twips(int Pixels, int Dpi)
{
    // Converts pixels to twips at 1440 per inch: 64 px at 96 dpi is 960.
    return int(std::lround(double(Pixels) / Dpi * 1440));
}

} // namespace

TDBGridEhExportAsRTF::TDBGridEhExportAsRTF() = default;
TDBGridEhExportAsRTF::~TDBGridEhExportAsRTF() = default;

int TDBGridEhExportAsRTF::ColorIndex(TColor Color)
{
    // Caching by TColor means each system colour goes through ColorToRGB once. Different TColor
    // values with the same RGB still share one table entry through ColorIndexOf.
    for (const auto& [Known, Index] : FColorCache)
        if (Known == Color)
            return Index;
    const int Index = ColorIndexOf(Color);
    FColorCache.emplace_back(Color, Index);
    return Index;
}

int TDBGridEhExportAsRTF::ColorIndexOf(TColor Color)
{
    const TColor Rgb = ColorToRGB(Color);
    char Entry[16];
    // Each entry is three fixed-width fields of three characters, so RGB 255,0,12 becomes "255  0
    // 12". WriteDocument slices it back at offsets 0, 3 and 6 and trims the padding.
    std::snprintf(Entry, sizeof Entry, "%3d%3d%3d", GetRValue(Rgb), GetGValue(Rgb), GetBValue(Rgb));
    for (size_t i = 0; i < FColors.size(); ++i)
        if (FColors[i] == Entry)
            return int(i);
    FColors.emplace_back(Entry);
    return int(FColors.size() - 1);
}

int TDBGridEhExportAsRTF::FontIndex(const QString& Name)
{
    // Remembers the last index, since neighbouring cells mostly use the same font name.
    if (FLastFont >= 0 && FFonts[size_t(FLastFont)] == Name)
        return FLastFont;
    FLastFont = FontIndexOf(Name);
    return FLastFont;
}

int TDBGridEhExportAsRTF::FontIndexOf(const QString& Name)
{
    for (size_t i = 0; i < FFonts.size(); ++i)
        if (FFonts[i] == Name)
            return int(i);
    FFonts.push_back(Name);
    return int(FFonts.size() - 1);
}

const char* TDBGridEhExportAsRTF::Spacing() const
{
    // The gap before and after a cell's paragraph, in twips.
    return DBGrid()->Flat() ? "12" : "24";
}

void TDBGridEhExportAsRTF::BeginExport()
{
    // All tables are reset before each export. Seeding black first puts it at index 0, which is
    // the colour the \brdrcf0 borders in CellDefs refer to.
    FColors.clear();
    FColorCache.clear();
    FFonts.clear();
    FLastFont = -1;
    FRowShades.clear();
    FRowDefs.clear();
    ColorIndex(clBlack);
    ColorIndex(clWhite);
    ColorIndex(clBtnFace);
    // FDpi is at least 1 because Twips divides by it.
    FDpi = std::max(1, ScreenDpi());
}

void TDBGridEhExportAsRTF::ExportToStream(TStream& AStream, bool AllSelected)
{
    // The body goes to a memory stream first, because the colour and font tables in the header are
    // complete only after every cell is written.
    BeginExport();
    TMemoryStream Body;
    TDBGridEhExport::ExportToStream(Body, AllSelected);
    WriteDocument(AStream, Body.Data());
}

void TDBGridEhExportAsRTF::WriteDocument(TStream& Target, const QByteArray& Body)
{
    QByteArray Head("{\\rtf0\\ansi\\ansicpg936\\uc1\r\n{\\colortbl");
    for (const QByteArray& Entry : FColors) {
        Head.append("\\red").append(Entry.mid(0, 3).trimmed());
        Head.append("\\green").append(Entry.mid(3, 3).trimmed());
        Head.append("\\blue").append(Entry.mid(6, 3).trimmed()).append(';');
    }
    Head.append("}\r\n{\\fonttbl");
    for (size_t i = 0; i < FFonts.size(); ++i) {
        Head.append("\\f");
        AppendInt(Head, int64_t(i));
        Head.append("\\fnil\\fcharset134 ");
        AppendRtfText(Head, FFonts[i]);
        Head.append(';');
    }
    Head.append("}\r\n");
    Target.WriteBuffer(Head.constData(), Head.size());
    Target.WriteBuffer(Body.constData(), Body.size());
}

void TDBGridEhExportAsRTF::WriteSuffix()
{
    // Closes the group that the header opens with {\rtf.
    Write("}");
}

QByteArray TDBGridEhExportAsRTF::CellDefs(const TColumnsEhList& Columns, const std::vector<TColor>& Shades,
                                          const std::vector<TBorders>* Borders)
{
    QByteArray B;
    // Right accumulates because \cellx gives each cell's right edge from the row start: widths of
    // 64 and 100 px at 96 dpi give \cellx960 and \cellx2460.
    int Right = 0;
    for (size_t i = 0; i < Columns.size(); ++i) {
        // Without Borders, no edge is drawn. With Borders, it must hold one entry per column.
        const TBorders Edges = Borders ? (*Borders)[i] : TBorders();
        if (Edges.Left)
            B.append("\\clbrdrl\\brdrs\\brdrcf0\r\n");
        if (Edges.Top)
            B.append("\\clbrdrt\\brdrs\\brdrcf0\r\n");
        if (Edges.Bottom)
            B.append("\\clbrdrb\\brdrs\\brdrcf0\r\n");
        if (Edges.Right)
            B.append("\\clbrdrr\\brdrs\\brdrcf0\r\n");
        B.append("\\clshdng10000\\clcfpat");
        AppendInt(B, ColorIndex(Shades[i]));
        Right += Twips(Columns[i]->Width(), FDpi);
        B.append("\\cellx");
        AppendInt(B, Right);
        B.append("\r\n");
    }
    return B;
}

void TDBGridEhExportAsRTF::WriteCell(TAlignment Alignment, const TFont* Font, TColor Background, const QString& Text,
                                     bool Spacing, const char* Space)
{
    // FCell is reused for every cell. Space, when given, replaces Spacing() for the gaps, which
    // are written only when Spacing is true.
    QByteArray& B = FCell;
    B.clear();
    B.append("\\pard\\intbl{");
    B.append(Alignment == taRightJustify ? "\\qr" : Alignment == taCenter ? "\\qc" : "\\ql");
    if (Spacing) {
        const char* S = Space ? Space : this->Spacing();
        B.append("\\sb").append(S).append("\\sa").append(S);
    }
    B.append("\\fs");
    // \fs counts half points, so a 10-point font writes \fs20.
    AppendInt(B, Font->Size() * 2);
    const TFontStyles Style = Font->Style();
    if (Style.Contains(fsBold))
        B.append("\\b");
    if (Style.Contains(fsItalic))
        B.append("\\i");
    if (Style.Contains(fsStrikeOut))
        B.append("\\strike");
    if (Style.Contains(fsUnderline))
        B.append("\\ul");
    B.append("\\f");
    // An unseen font name is appended to the font table, and its position becomes the \f index.
    AppendInt(B, FontIndex(Font->Name()));
    B.append("\\cf");
    AppendInt(B, ColorIndex(Font->Color()));
    B.append("\\cb");
    AppendInt(B, ColorIndex(Background));
    B.append(' ');
    AppendRtfText(B, Text);
    B.append("\\cell}\r\n");
    Write(B);
}

// Rows of one list mostly share their cell definitions: they are made again
// only when the shading changes.
void TDBGridEhExportAsRTF::BeginRow(const TColumnsEhList& Columns, const std::vector<TColor>& Shades)
{
    Write("\\trowd\\trgaph40\r\n");
    // An empty FRowDefs means no record or footer row has been defined yet in this export, so the
    // first such row always builds its definitions.
    if (Shades != FRowShades || FRowDefs.isEmpty()) {
        FRowShades = Shades;
        FRowDefs = CellDefs(Columns, Shades);
    }
    Write(FRowDefs);
    Write("{\\trrh0\r\n");
}

void TDBGridEhExportAsRTF::BeginRecord(const TColumnsEhList& Columns)
{
    TCustomDBGridEh* G = DBGrid();
    // Backgrounds must be known before any cell is written, because they go into the row's cell
    // definitions. The event is asked here for the background alone, with a throwaway font, and
    // CellParams asks it again for each cell.
    FShades.clear();
    TFont Font;
    for (TColumnEh* C : Columns) {
        TColor Background = C->Color();
        if (G->OnGetCellParams) {
            Font.Assign(*C->Font());
            G->OnGetCellParams(G, C, &Font, Background, TGridDrawState());
        }
        FShades.push_back(Background);
    }
    BeginRow(Columns, FShades);
}

void TDBGridEhExportAsRTF::EndRecord()
{
    // Ends the row and closes the group that BeginRow opened with {\trrh0.
    Write("\\pard\\intbl\\row}\r\n");
}

void TDBGridEhExportAsRTF::WriteDataCell(TColumnEh*, TColCellParamsEh& Params)
{
    WriteCell(Params.Alignment, Params.Font, Params.Background, Params.Text);
}

void TDBGridEhExportAsRTF::BeginFooter(const TColumnsEhList& Columns, int FooterNo)
{
    TCustomDBGridEh* G = DBGrid();
    // Takes the backgrounds from each footer and from the footer event, for the row's cell
    // definitions.
    FShades.clear();
    TFont Font;
    for (TColumnEh* C : Columns) {
        TColumnFooterEh* F = C->UsedFooter(FooterNo);
        TColor Background = F->Color();
        if (G->OnGetFooterParams) {
            Font.Assign(*F->Font());
            TAlignment Alignment = F->Alignment();
            QString Text = G->GetFooterValueText(FooterNo, C);
            G->OnGetFooterParams(G, C->Index(), FooterNo, C, &Font, Background, Alignment, TGridDrawState(), Text);
        }
        FShades.push_back(Background);
    }
    BeginRow(Columns, FShades);
}

void TDBGridEhExportAsRTF::WriteFooterCell(int, int, TColumnEh*, TFont* AFont, TColor Background,
                                           TAlignment Alignment, const QString& Text)
{
    WriteCell(Alignment, AFont, Background, Text);
}

void TDBGridEhExportAsRTF::WriteTitle(const TColumnsEhList& Columns)
{
    TCustomDBGridEh* G = DBGrid();
    // Multi-line titles are used only when each exported column has an entry in LeafFieldArr;
    // otherwise one caption row is written.
    bool Multi = G->UseMultiTitle();
    for (TColumnEh* C : Columns)
        Multi = Multi && C->Index() < int(G->LeafFieldArr().size());
    if (Multi) {
        WriteMultiTitle(Columns);
        return;
    }
    std::vector<TColor> Shades;
    for (TColumnEh* C : Columns)
        Shades.push_back(C->Title()->Color());
    // The title row writes its own definitions and leaves FRowShades alone, so the first record's
    // BeginRow still builds fresh ones.
    Write("\\trowd\\trgaph40\r\n");
    Write(CellDefs(Columns, Shades));
    Write("{\\trrh0\r\n");
    for (TColumnEh* C : Columns)
        WriteCell(C->Title()->Alignment(), C->Title()->Font(), C->Title()->Color(), C->Title()->Caption());
    Write("\\pard\\intbl\\row}\r\n");
}

// Multi-line titles as rows of cells, one row per level of the title tree;
// a caption shared by neighbouring columns, or reaching down over levels,
// is one block whose inner cells have no borders between them.
void TDBGridEhExportAsRTF::WriteMultiTitle(const TColumnsEhList& Columns)
{
    TCustomDBGridEh* G = DBGrid();
    const THeadTreeNode* Root = G->HeadTree();
    const size_t N = Columns.size();
    std::vector<const THeadTreeNode*> Current(N);
    std::vector<int> Height(N);
    for (size_t c = 0; c < N; ++c) {
        // Each column starts at its leaf node, and Height[c] holds the total height climbed so
        // far.
        Current[c] = G->LeafFieldArr()[size_t(Columns[c]->Index())];
        Height[c] = Current[c]->Height;
    }
    // Bottom-up: the columns whose captions end highest climb to their group first.
    std::vector<std::vector<const THeadTreeNode*>> Levels{Current};
    for (;;) {
        // Each pass lifts only the columns with the lowest climbed height, and never to the root.
        // A snapshot of every column's node is kept after each pass that lifted something.
        const int Lowest = N ? *std::min_element(Height.begin(), Height.end()) : 0;
        bool Replaced = false;
        for (size_t c = 0; c < N; ++c) {
            const THeadTreeNode* Parent = Current[c]->Parent;
            if (Height[c] == Lowest && Parent && Parent != Root) {
                Current[c] = Parent;
                Height[c] += Parent->Height;
                Replaced = true;
            }
        }
        if (!Replaced)
            break;
        Levels.push_back(Current);
    }
    char Space[16];
    std::snprintf(Space, sizeof Space, "%d",
                  std::abs(int(std::lround(double(G->VTitleMargin()) / 2 / FDpi * 1440 - 20))));
    // Covered holds the cells of a block whose caption sits in another cell. The caption is held
    // only by the block's cell in its leftmost column and highest level.
    std::set<std::pair<size_t, int>> Covered;
    std::map<std::pair<size_t, int>, TBorders> Borders;
    // Snapshots are written from the highest level down, so group captions come first and the leaf
    // captions form the last row.
    for (int L = int(Levels.size()) - 1; L >= 0; --L) {
        const auto& Level = Levels[size_t(L)];
        for (size_t c = 0; c < N; ++c) {
            if (Covered.count({c, L}))
                continue;
            size_t W = 1;
            // W counts the neighbours to the right that show the same node at this level. H counts
            // the lower levels where this column still shows it.
            while (c + W < N && Level[c + W] == Level[c])
                ++W;
            int H = 1;
            while (L - H >= 0 && Levels[size_t(L - H)][c] == Level[c])
                ++H;
            for (size_t x = 0; x < W; ++x) {
                for (int y = 0; y < H; ++y) {
                    if (x || y)
                        Covered.insert({c + x, L - y});
                    Borders[{c + x, L - y}] = TBorders{x == 0, y == 0, y == H - 1, x == W - 1};
                }
            }
        }
        std::vector<TColor> Shades;
        std::vector<TBorders> RowBorders;
        for (size_t c = 0; c < N; ++c) {
            // Group rows use the grid's fixed colour and title font; only the leaf row, at L of 0,
            // uses each column's own title colour and font.
            Shades.push_back(L > 0 ? G->FixedColor() : Columns[c]->Title()->Color());
            RowBorders.push_back(Borders[{c, L}]);
        }
        Write("\\trowd\\trgaph40\r\n");
        Write(CellDefs(Columns, Shades, &RowBorders));
        Write("{\\trrh0\r\n");
        for (size_t c = 0; c < N; ++c) {
            // Covered cells are written empty and without spacing, so each row still has one \cell
            // per column.
            const bool Holds = !Covered.count({c, L});
            const QString Text = Holds ? Level[c]->Text : QString();
            if (L > 0)
                WriteCell(taCenter, G->TitleFont(), G->FixedColor(), Text, Holds, Space);
            else
                WriteCell(taCenter, Columns[c]->Title()->Font(), Columns[c]->Title()->Color(), Text, Holds, Space);
        }
        Write("\\pard\\intbl\\row}\r\n");
    }
}

// ---------------------------------------------------------------- VCLDBIF

void TDBGridEhExportAsVCLDBIF::WritePrefix()
{
    // An 8-byte signature comes first, then the column count as 4 bytes in the machine's byte
    // order, then two bytes per column: 1 or 0 for visibility, and a zero.
    QByteArray B("VCLDBIF\x01", 8);
    const int32_t N = int32_t(ExpCols().size());
    B.append(reinterpret_cast<const char*>(&N), 4);
    for (TColumnEh* C : ExpCols()) {
        B.append(char(C->Visible() ? 1 : 0));
        B.append('\0');
    }
    Write(B);
}

void TDBGridEhExportAsVCLDBIF::WriteSuffix()
{
    // A single zero byte ends the data.
    Write("\0", 1);
}

void TDBGridEhExportAsVCLDBIF::WriteBytes(uint8_t Tag, const QString& Text)
{
    const bool Ascii = IsAscii(Text);
    // FLostText is set once any non-ASCII text cannot be fully encoded in GBK, and nothing here
    // clears it again; CopyGridSelection then withholds this format.
    if (!Ascii && !FLostText && !GbkCanEncode(Text))
        FLostText = true;
    // For ASCII text, toLatin1 gives the same bytes as any other encoding.
    const QByteArray Bytes = Ascii ? Text.toLatin1() : ToGbk(Text);
    // Each string is written as its tag byte, its byte length as a 32-bit integer, and then the
    // bytes.
    const int32_t L = int32_t(Bytes.size());
    Stream()->WriteU8(Tag);
    Stream()->WriteI32(L);
    Write(Bytes);
}

void TDBGridEhExportAsVCLDBIF::WriteDataCell(TColumnEh* Column, TColCellParamsEh&)
{
    TField* F = Column->Field();
    // A lookup column carries its key, not the text looked up.
    if (F && F->Lookup())
        F = F->KeyFields().isEmpty() ? nullptr : F->DataSet()->FindField(F->KeyFields());
    // Each cell starts with one tag byte: 1 for no field or an unhandled type, 2 for null, 3
    // before a 32-bit integer, and 4 before a double, dates and times included. Tags 5 and 6 come
    // before a length-prefixed string.
    if (!F) {
        Stream()->WriteU8(1);
        return;
    }
    if (F->IsNull()) {
        Stream()->WriteU8(2);
        return;
    }
    switch (F->DataType()) {
    case ftSmallint: case ftInteger: case ftWord: case ftAutoInc:
        Stream()->WriteU8(3);
        Stream()->WriteI32(F->AsInteger());
        break;
    case ftFloat: case ftCurrency: case ftBCD: case ftDate: case ftTime: case ftDateTime:
        Stream()->WriteU8(4);
        Stream()->WriteF64(F->AsFloat());
        break;
    // Large integers are written as text under tag 5.
    case ftString: case ftBoolean: case ftMemo: case ftFixedChar: case ftLargeint:
        WriteBytes(5, F->AsString());
        break;
    case ftBytes: case ftVarBytes: case ftBlob: case ftGraphic: case ftFmtMemo: case ftParadoxOle:
    case ftDBaseOle: case ftTypedBinary: case ftWideString:
        WriteBytes(6, F->AsString());
        break;
    default:
        Stream()->WriteU8(1);
        break;
    }
}

// ---------------------------------------------------------------- clipboard

// The four formats of a copy written in one walk over the selection: each
// cell's parameters and events are evaluated once and handed to every format.
class TDBGridEhCopyExport : public TDBGridEhExport
{
public:
    TDBGridEhExportAsText Text;
    TDBGridEhExportAsCSV Csv;
    TDBGridEhExportAsRTF Rtf;
    TDBGridEhExportAsVCLDBIF Binary;
    // Each part writes into its own stream here, assigned in BeginExport.
    TMemoryStream TextData, CsvData, RtfBody, BinaryData;

    void Run(bool AllSelected)
    {
        // An empty selection still gives the RTF its header and tables.
        Rtf.BeginExport();
        // Every hook of the copy is passed on to the parts, so nothing is written to None.
        TMemoryStream None;
        ExportToStream(None, AllSelected);
    }
    QByteArray RtfDocument()
    {
        TMemoryStream S;
        // The RTF header is made only now, after the walk has filled its colour and font tables.
        Rtf.WriteDocument(S, RtfBody.Data());
        return S.Data();
    }
    // The text's records without the title and footer rows.
    QByteArray RecordsText() const
    {
        if (RecordsBegin < 0)
            return QByteArray();
        // The offsets come from WriteRecord. A title of A, tab and B is 3 bytes, so the records
        // start at 3 with the CRLF that separates them from the title, which is removed here.
        QByteArray R = TextData.Data().mid(RecordsBegin, RecordsEnd - RecordsBegin);
        if (R.startsWith("\r\n"))
            R.remove(0, 2);
        return R;
    }

protected:
    void BeginExport() override
    {
        // The streams follow Part's order of Text, Csv, Rtf and Binary. Each part gets the grid,
        // its own stream and the copy's columns before its own BeginExport.
        TMemoryStream* Streams[] = {&TextData, &CsvData, &RtfBody, &BinaryData};
        for (size_t i = 0; i < 4; ++i) {
            TDBGridEhExport* P = Part(i);
            P->FDBGrid = DBGrid();
            P->FStream = Streams[i];
            P->FExpCols = ExpCols();
            P->BeginExport();
        }
    }
    void WritePrefix() override
    {
        for (size_t i = 0; i < 4; ++i)
            Part(i)->WritePrefix();
    }
    void WriteSuffix() override
    {
        for (size_t i = 0; i < 4; ++i)
            Part(i)->WriteSuffix();
    }
    void WriteTitle(const TColumnsEhList& Columns) override
    {
        for (size_t i = 0; i < 4; ++i)
            Part(i)->WriteTitle(Columns);
    }
    void WriteRecord(const TColumnsEhList& Columns) override
    {
        // RecordsBegin marks the text stream just before the first record's separator. RecordsEnd
        // moves past each record, so it ends before any footer row.
        if (RecordsBegin < 0)
            RecordsBegin = TextData.Size();
        for (size_t i = 0; i < 4; ++i)
            Part(i)->BeginRecord(Columns);
        for (TColumnEh* C : Columns) {
            // The parameters must reach all four parts before the next CellParams call reuses
            // them.
            TColCellParamsEh& P = CellParams(C);
            for (size_t i = 0; i < 4; ++i)
                Part(i)->WriteDataCell(C, P);
        }
        for (size_t i = 0; i < 4; ++i)
            Part(i)->EndRecord();
        RecordsEnd = TextData.Size();
    }
    void WriteFooter(const TColumnsEhList& Columns, int FooterNo) override
    {
        for (size_t i = 0; i < 4; ++i)
            Part(i)->BeginFooter(Columns, FooterNo);
        for (size_t p = 0; p < Columns.size(); ++p) {
            TColor Background;
            TAlignment Alignment;
            QString Value;
            // The footer text and colours are worked out once per cell, and CellFont then holds
            // the footer's font for every part.
            FooterParams(FooterNo, int(p), Columns[p], Background, Alignment, Value);
            for (size_t i = 0; i < 4; ++i)
                Part(i)->WriteFooterCell(int(p), FooterNo, Columns[p], CellFont(), Background, Alignment, Value);
        }
        for (size_t i = 0; i < 4; ++i)
            Part(i)->EndFooter();
    }

private:
    qint64 RecordsBegin = -1, RecordsEnd = -1;
    TDBGridEhExport* Part(size_t i)
    {
        // Indexes 0 to 3 only; every loop here stops at 4.
        TDBGridEhExport* Parts[] = {&Text, &Csv, &Rtf, &Binary};
        return Parts[i];
    }
};

void CopyGridSelection(TCustomDBGridEh* Grid, bool AllSelected)
{
    // Without an active dataset, nothing is copied and the clipboard is left as it was.
    TDataSet* D = GridDataSet(Grid);
    if (!D)
        return;
    TDBGridEhCopyExport Copy;
    {
        TControlsDisabled Disabled(D);
        // The walk finishes, and controls are enabled again, before the clipboard is opened.
        Copy.SetDBGrid(Grid);
        Copy.Run(AllSelected);
    }
    // Every format of one copy goes out together, and only when all were made.
    TClipboard* C = Clipboard();
    C->Open();
    // The text part was written as UTF-8, so it is decoded from UTF-8 here.
    C->SetAsText(QString::fromUtf8(Copy.TextData.Data()));
    C->SetFormat(ClipboardCsvMimeType, Copy.CsvData.Data());
    C->SetFormat(ClipboardCsvFormat, Copy.CsvData.Data());
    C->SetFormat(ClipboardRtfFormat, Copy.RtfDocument());
    // Texts GBK cannot hold would come back as '?': a paste takes the text
    // then, without the title and footer rows.
    if (!Copy.Binary.LostText())
        C->SetFormat(ClipboardVCLDBIFFormat, Copy.BinaryData.Data());
    else
        C->SetFormat(ClipboardRecordsFormat, Copy.RecordsText());
    C->Close();
}

void CutGridSelection(TCustomDBGridEh* Grid, bool AllSelected)
{
    // Deletion runs only after CopyGridSelection returns, with the same AllSelected value.
    CopyGridSelection(Grid, AllSelected);
    DeleteGridSelection(Grid, AllSelected);
}
