// The report form file: the pages stream with its markers, the view factory,
// the report-information block, the password check and wizard templates.
#include "report/engine/FR_Class.h"

#include "platform/rtl/GbkText.h"
#include "platform/rtl/Streams.h"
#include "report/engine/FR_BandView.h"
#include "report/engine/FR_Dict.h"
#include "report/engine/FR_Globals.h"
#include "report/engine/FR_LineView.h"
#include "report/engine/FR_MemoView.h"
#include "report/engine/FR_Page.h"
#include "report/engine/FR_Prntr.h"
#include "report/engine/FR_PictureView.h"
#include "report/engine/FR_SubReportView.h"
#include "report/engine/FR_Utils.h"
#include "report/engine/FR_XmlWriter.h"

#include <QBuffer>
#include <QImage>

// The registered add-in view classes. CreateAddIn searches them in order, so when two entries
// share a class name the earlier one is used. frRegisterObject stops adding at frMaxAddIns.
std::vector<TfrAddInObjectInfo> frAddIns;
std::vector<TfrToolInfo> frTools;

void frRegisterTool(TfrToolInfo Info)
{
    // Tools are kept in the order they were registered. Duplicates are not checked.
    frTools.push_back(std::move(Info));
}
// Optional. When set, the pages stream carries its data behind MarkExtension, and loading hands
// that data back to it. When null, no extension block is written, and a read extension marker
// still ends the record loop.
TfrFormExtension* frFormExtension = nullptr;

namespace {

// Markers share their byte with view types in the pages stream. TfrPages::LoadFromStream treats
// any value above gtAddIn that is not one of these four as damage. Any value up to gtAddIn is read
// as the type of a view record.
constexpr uint8_t MarkPage = 255;
constexpr uint8_t MarkDictionary = 254;
constexpr uint8_t MarkExtension = 253;
constexpr uint8_t MarkEnd = 252;
constexpr int MaxPages = 256;                 // the page index of a view record is one byte
// Written in place of the printer name when that name equals engine string 55007. On load it is
// turned back into that string as the running engine gives it.
const QString VirtualPrinterMark = QString(QChar(1));

// Raised once for each view that CreateViewByType makes, across all reports. Nothing here resets
// it, so IDs follow creation order.
int32_t frViewIDCounter = 0;

// Shown with the missing class names between head and tail. Each name ends in a carriage return.
const QString NotPluggedHead = QStringLiteral("Report contains the following non-plugged components:");
const QString NotPluggedTail = QStringLiteral("You must include these components into your project.");

std::unique_ptr<TfrView> CreateBuiltInView(uint8_t Type)
{
    // A registered class wins over the built-in one. A registry entry without a Create function
    // falls through to the switch. A type with no case gives null, which ReadView reports as an
    // unknown view type.
    if (const TfrViewClass* Class = frFindViewClass(Type); Class && Class->Create)
        return Class->Create();
    // The built-in classes are always there, also when no unit registered them.
    switch (Type) {
    case gtMemo: return std::make_unique<TfrMemoView>();
    case gtPicture: return std::make_unique<TfrPictureView>();
    case gtBand: return std::make_unique<TfrBandView>();
    case gtSubReport: return std::make_unique<TfrSubReportView>();
    case gtLine: return std::make_unique<TfrLineView>();
    default: return nullptr;
    }
}

std::unique_ptr<TfrView> CreateAddIn(const QString& ClassName)
{
    // First match wins. An entry without a creator is passed over, as if the name were not
    // registered.
    for (const TfrAddInObjectInfo& Info : frAddIns)
        if (Info.ClassName == ClassName && Info.Creator)
            return Info.Creator();
    return nullptr;
}

// Report-information strings: 2-byte length and bytes, no trailing byte.
void WriteInfoString(TStream& Stream, const QString& Text)
{
    // The length is counted in GBK bytes, not characters. A text of 40000 characters that each
    // take two bytes is 80000 bytes, so it is refused rather than cut at the 16-bit length.
    const QByteArray Bytes = ToGbk(Text);
    if (Bytes.size() > 0xFFFF)
        throw EWriteError(QStringLiteral("Report information text too long to save"));
    Stream.WriteU16(static_cast<uint16_t>(Bytes.size()));
    Stream.WriteBytes(Bytes);
}

QString ReadInfoString(TStream& Stream)
{
    // There is no terminator, so exactly Length bytes are taken. A length of 0 gives an empty
    // string.
    const uint16_t Length = Stream.ReadU16();
    return FromGbk(Stream.ReadBytes(Length));
}

int HexDigit(char C)
{
    // Both letter cases are accepted, although WriteReportInfo writes upper case. Any other
    // character makes the whole password damaged.
    if (C >= '0' && C <= '9')
        return C - '0';
    if (C >= 'A' && C <= 'F')
        return C - 'A' + 10;
    if (C >= 'a' && C <= 'f')
        return C - 'a' + 10;
    throw EReadError(QStringLiteral("Damaged password in the report form"));
}

QByteArray DecodeHex(const QByteArray& Hex)
{
    // The odd length is refused before the loop, so Hex[i + 1] is always in range. An empty input
    // gives an empty result.
    if (Hex.size() % 2 != 0)
        throw EReadError(QStringLiteral("Damaged password in the report form"));
    QByteArray Bytes;
    Bytes.reserve(Hex.size() / 2);
    for (qsizetype i = 0; i < Hex.size(); i += 2)
        Bytes.append(static_cast<char>(HexDigit(Hex[i]) * 16 + HexDigit(Hex[i + 1])));
    return Bytes;
}

// A bitmap file image: its header says how long it is.
QByteArray ReadBitmapImage(TStream& Stream)
{
    // The header is 'B', 'M', then the whole image's size as a 32-bit little-endian number in
    // bytes 2 to 5. Header bytes 36 0C 00 00 give 0x0C36 = 3126. The stream is rewound so the
    // returned bytes include the header.
    const int64_t Start = Stream.Position();
    const QByteArray Head = Stream.ReadBytes(6);
    // The top byte is widened to 32 bits before its shift by 24, so a value of 0x80 or more does
    // not shift into the sign bit of an int.
    const uint32_t Size = static_cast<uint8_t>(Head[2]) | static_cast<uint8_t>(Head[3]) << 8
                          | static_cast<uint8_t>(Head[4]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(Head[5])) << 24;
    // 14 is the size of the BMP file header alone, so any smaller size cannot be a whole image.
    if (Head[0] != 'B' || Head[1] != 'M' || Size < 14)
        throw EReadError(QStringLiteral("Damaged picture in the template"));
    Stream.SetPosition(Start);
    return Stream.ReadBytes(Size);
}

} // namespace

// ---------------------------------------------------------------- factory

int frAddInCount()
{
    return static_cast<int>(frAddIns.size());
}

bool frRegisterObject(TfrAddInObjectInfo Info)
{
    // A full table refuses with false. An equal class name is not checked, and CreateAddIn keeps
    // using the earlier entry.
    if (frAddInCount() >= frMaxAddIns)
        return false;
    frAddIns.push_back(std::move(Info));
    return true;
}

std::unique_ptr<TfrView> CreateViewByType(uint8_t Type, const QString& ClassName)
{
    std::unique_ptr<TfrView> View;
    // Types up to gtLine come from the built-in factory and gtAddIn comes from the add-in table.
    // Any other type gives null and takes no ID.
    if (Type <= gtLine) {
        View = CreateBuiltInView(Type);
    } else if (Type == gtAddIn) {
        View = CreateAddIn(ClassName);
        if (!View) {
            // The missing name is added to every name missing so far in this load. The flag stays
            // set, so TfrPages::LoadFromStream throws again with the whole list after its loop.
            frMissingClasses += ClassName + QChar(13);
            frErrorFlag = true;
            throw EClassNotFound(frMissingClasses);
        }
        // Marked as an add-in so that SaveToStream writes its class name into the record.
        View->SetObjectType(gtAddIn);
    }
    // Only views actually made take an ID.
    if (View)
        View->SetID(frViewIDCounter++);
    return View;
}

// ---------------------------------------------------------------- pages

TfrPages::TfrPages(TfrReport* AParent)
    : FParent(AParent)
{
}

TfrPages::~TfrPages()
{
    Clear();
}

void TfrPages::Clear()
{
    // Pages go from the back, and CurPage is cleared when it points at the one being destroyed, so
    // it never points into a freed page of this list.
    while (!FPages.empty()) {
        if (CurPage == FPages.back().get())
            CurPage = nullptr;
        FPages.pop_back();
    }
}

void TfrPages::Add()
{
    // The engine printer's default paper, portrait, no bin; its size comes
    // from the printer.
    FPages.push_back(std::make_unique<TfrPage>(frDefaultPaper(), 0, 0, frNoBin, poPortrait));
    // Named after it joins the list; CreateUniqueName is given the whole collection.
    FPages.back()->CreateUniqueName(this);
}

void TfrPages::Delete(int Index)
{
    // An index out of range is ignored.
    if (Index < 0 || Index >= Count())
        return;
    if (CurPage == FPages[Index].get())
        CurPage = nullptr;
    FPages.erase(FPages.begin() + Index);
}

void TfrPages::Move(int From, int To)
{
    // To is the page's index after the move: moving 0 to 2 in [A, B, C] gives [B, C, A]. Equal or
    // out-of-range indexes do nothing.
    if (From < 0 || From >= Count() || To < 0 || To >= Count() || From == To)
        return;
    std::unique_ptr<TfrPage> Page = std::move(FPages[From]);
    FPages.erase(FPages.begin() + From);
    FPages.insert(FPages.begin() + To, std::move(Page));
}

std::unique_ptr<TfrPage> TfrPages::Extract(int Index)
{
    // Ownership passes to the caller. An index out of range gives null.
    if (Index < 0 || Index >= Count())
        return nullptr;
    std::unique_ptr<TfrPage> Page = std::move(FPages[Index]);
    FPages.erase(FPages.begin() + Index);
    return Page;
}

void TfrPages::Insert(int Index, std::unique_ptr<TfrPage> Page)
{
    // The index is clamped: -3 becomes 0, and 99 with two pages becomes 2, which appends.
    Index = std::clamp(Index, 0, Count());
    FPages.insert(FPages.begin() + Index, std::move(Page));
}

void TfrPages::LoadFromStream(TStream& Stream)
{
    // The report is cleared first, so the loaded pages replace the old ones. Two 16-bit flags and
    // the printer name precede the markers.
    FParent->Clear();
    FParent->FPrintToDefault = Stream.ReadI16();
    FParent->FDoublePass = Stream.ReadI16();
    QString Printer = frReadString(Stream);
    if (Printer == VirtualPrinterMark)
        Printer = LoadEngineString(55007);
    FParent->SetPrinterName(Printer);

    // The stream may also just end without an end marker.
    while (Stream.Position() < Stream.Size()) {
        const uint8_t Marker = Stream.ReadU8();
        if (Marker == MarkPage) {
            // No view record could name a page past these; the writer
            // refuses more.
            if (Count() >= MaxPages)
                throw EReadError(QStringLiteral("A report form holds at most %1 pages").arg(MaxPages));
            // As Add makes it, but unnamed: the record names the page (an old
            // one has it named), and naming each in turn made the load grow
            // with the square of the pages.
            FPages.push_back(std::make_unique<TfrPage>(frDefaultPaper(), 0, 0, frNoBin, poPortrait));
            FPages.back()->LoadFromStream(Stream);
        } else if (Marker == MarkDictionary) {
            FParent->Dictionary()->LoadFromStream(Stream);
        } else if (Marker == MarkExtension) {
            if (frFormExtension)
                frFormExtension->LoadFromStream(Stream);
            // The end mark after the extension's data is missing where the
            // pages stream ends the file (wizard templates).
            if (Stream.Position() < Stream.Size())
                Stream.ReadU8();
            break;
        } else if (Marker == MarkEnd) {
            break;
        } else if (Marker > gtAddIn) {
            // Values above gtAddIn that are not markers are damage. Every value up to gtAddIn goes
            // to ReadView as a view type.
            throw EReadError(QStringLiteral("Unknown marker %1 in the report form").arg(Marker));
        } else {
            ReadView(Stream, Marker);
        }
    }

    // Missing add-in classes are reported once, after the whole stream, so the pages and
    // dictionary are read all the same. AfterLoad then does not run.
    if (frErrorFlag)
        throw EClassNotFound(frMissingClasses);
    // AfterLoad runs only once every page and view of the form exists.
    for (const auto& Page : FPages)
        for (int i = 0; i < Page->Count(); ++i)
            Page->Objects(i)->AfterLoad();
}

void TfrPages::ReadView(TStream& Stream, uint8_t Marker)
{
    // Record layout: type byte, class name for add-ins only, page index byte, then (FormVersion
    // above 23) the absolute offset where the record ends, then the view's own data.
    uint8_t Type = Marker;
    bool Framed = false;
    QString ClassName;
    if (Type == gtAddIn) {
        ClassName = frReadString(Stream);
        const QString Upper = ClassName.toUpper();
        // The compare is on the upper-cased name, so any letter case maps to TfrDBLookupControl.
        if (Upper == QLatin1String("TFRBDELOOKUPCONTROL") || Upper == QLatin1String("TFRIBXLOOKUPCONTROL"))
            ClassName = QStringLiteral("TfrDBLookupControl");
        // Read as a plain memo; the 8 bytes the framed memo keeps behind the memo data are skipped
        // further down.
        if (Upper == QLatin1String("TFRFRAMEDMEMOVIEW")) {
            Type = gtMemo;
            Framed = true;
        }
    }
    const uint8_t PageIndex = Stream.ReadU8();
    int64_t EndOffset = -1;
    // FormVersion is set by TfrReport::LoadForm, or by LoadTemplate, before the pages stream is
    // read.
    if (FormVersion > 23) {
        // An end offset behind the record or past the stream is damage, not a
        // view to skip.
        EndOffset = Stream.ReadU32();
        if (EndOffset < Stream.Position() || EndOffset > Stream.Size())
            throw EReadError(QStringLiteral("Damaged view record in the report form"));
    }
    // A page index beyond the loaded pages can be stepped over only by its end offset. An old
    // record has none, so the next record could not be found.
    if (PageIndex >= Count()) {
        if (EndOffset < 0)
            throw EReadError(QStringLiteral("View record names page %1 of %2").arg(PageIndex).arg(Count()));
        Stream.SetPosition(EndOffset);
        return;
    }
    TfrPage* Page = FPages[PageIndex].get();
    // CurPage is set before the view is made and read.
    CurPage = Page;
    TfrView* View = nullptr;
    try {
        std::unique_ptr<TfrView> Created = CreateViewByType(Type, ClassName);
        if (!Created)
            throw EReadError(QStringLiteral("Unknown view type %1 in the report form").arg(Type));
        View = Created.get();
        // The view joins its page before it is read, so a view whose data fails stays on the page,
        // read in part.
        Page->Add(std::move(Created));
        try {
            View->LoadFromStream(Stream);
        } catch (...) {
            // The name is applied even when reading fails, then the failure goes on to the outer
            // handler.
            View->SetPropValue(QStringLiteral("Name"), View->Name());
            throw;
        }
        View->SetPropValue(QStringLiteral("Name"), View->Name());
        if (Framed)
            Stream.Seek(8, TSeekOrigin::soCurrent);
        if (EndOffset >= 0)
            Stream.SetPosition(EndOffset);
    } catch (const Exception&) {
        // A view that cannot be made or read is skipped; old forms carry no end
        // offset and go on from where they stand.
        if (EndOffset >= 0)
            Stream.SetPosition(EndOffset);
    }
    // A view (also one read only in part) beyond the lengths the designer
    // takes is damage: its sums overflow and its drawing never ends.
    if (View && !frViewWithinLimits(View))
        throw EReadError(QStringLiteral("View %1 of the report form lies beyond the page limits").arg(View->Name()));
}

void TfrPages::SaveToStream(TStream& Stream)
{
    // An XML save writes the whole template and nothing of the binary layout below.
    if (FParent->SaveAsXML()) {
        frWriteXmlTemplate(*FParent, Stream);
        return;
    }
    if (Count() > MaxPages)
        throw EWriteError(QStringLiteral("A report form holds at most %1 pages").arg(MaxPages));
    Stream.WriteI16(FParent->FPrintToDefault);
    Stream.WriteI16(FParent->FDoublePass);
    const QString Printer = FParent->PrinterName();
    // The printer name is stored as the mark when it equals engine string 55007, matching the
    // replacement on load.
    WriteStreamString(Stream, Printer == LoadEngineString(55007) ? VirtualPrinterMark : Printer);
    // Every page record comes before any view record, so the loader has every page when a view
    // names its page by index.
    for (const auto& Page : FPages) {
        Stream.WriteU8(MarkPage);
        Page->SaveToStream(Stream);
    }
    for (int PageIndex = 0; PageIndex < Count(); ++PageIndex) {
        TfrPage* Page = FPages[PageIndex].get();
        for (int i = 0; i < Page->Count(); ++i) {
            TfrView* View = Page->Objects(i);
            Stream.WriteU8(View->ObjectType());
            if (View->ObjectType() == gtAddIn)
                WriteStreamString(Stream, View->ClassName());
            Stream.WriteU8(static_cast<uint8_t>(PageIndex));
            // A zero is written as a placeholder. Once the view is saved, the absolute end is
            // written over it and the stream returns to its end. Data starting at 100 that takes
            // 40 bytes stores 140.
            const int64_t OffsetAt = Stream.Position();
            Stream.WriteU32(0);
            View->SaveToStream(Stream);
            const int64_t End = Stream.Position();
            // The end offset field is 32 bits wide.
            if (End > UINT32_MAX)
                throw EWriteError(QStringLiteral("Report form too large"));
            Stream.SetPosition(OffsetAt);
            Stream.WriteU32(static_cast<uint32_t>(End));
            Stream.Seek(0, TSeekOrigin::soEnd);
        }
    }
    // The dictionary is always written and the extension only when one is set. The end mark is
    // left to TfrReport::SaveToStream, so a wizard template's pages stream ends here.
    Stream.WriteU8(MarkDictionary);
    FParent->Dictionary()->SaveToStream(Stream);
    if (frFormExtension) {
        Stream.WriteU8(MarkExtension);
        frFormExtension->SaveToStream(Stream);
    }
}

// ---------------------------------------------------------------- report form

bool TfrReport::LoadFromStream(TStream& Stream)
{
    // The password is asked for only when the stream is not a TMemoryStream.
    return LoadForm(Stream, dynamic_cast<TMemoryStream*>(&Stream) == nullptr);
}

void TfrReport::RestoreForm(TStream& Copy, bool ViewsSkipped)
{
    // Reads a copy made by SaveToStream from its start, with no password prompt. FViewsSkipped is
    // set afterwards because LoadForm clears it.
    Copy.SetPosition(0);
    LoadForm(Copy, false);
    FViewsSkipped = ViewsSkipped;
}

bool TfrReport::LoadForm(TStream& Stream, bool AskPassword)
{
    DocMode = dmDesigning;
    CurReport = this;
    FDictionary->Clear();
    // Cleared before anything can return, so that a caller reading them after
    // this load never sees an earlier load's missing classes.
    frErrorFlag = false;
    frMissingClasses.clear();
    FViewsSkipped = false;
    // An empty stream returns true having cleared only the dictionary and the flags; the pages are
    // left as they were.
    if (Stream.Remaining() <= 0)
        return true;

    const int64_t Start = Stream.Position();
    // A first byte below frOldestVersion is not taken as a version: the stream is rewound and read
    // whole at the oldest version.
    FormVersion = Stream.ReadU8();
    if (FormVersion < frOldestVersion) {
        FormVersion = frOldestVersion;
        Stream.SetPosition(Start);
    }
    // A form newer than this engine is refused and replaced by an empty report.
    if (FormVersion > frCurrentVersion) {
        frShowError(LoadEngineString(55345));
        MakeEmptyReport();
        return false;
    }

    // Views of classes no application registered are skipped, but the rest
    // of the form (report information, password) is read all the same: a
    // protected report must not open unprotected because an add-in is missing.
    QString Missing;
    try {
        try {
            FPages->LoadFromStream(Stream);
        } catch (const EClassNotFound& E) {
            Missing = E.Message();
            FViewsSkipped = true;
        }
        // The report information follows the end mark. A stream that ends there resets it.
        if (Stream.Position() < Stream.Size())
            ReadReportInfo(Stream);
        else
            ResetReportInfo();
    } catch (const Exception&) {
        // Any other failure while reading leaves an empty report and false.
        frShowError(LoadEngineString(55345));
        MakeEmptyReport();
        return false;
    }

    // A wrong or cancelled password leaves one new empty page, reset information and the file name
    // of engine string 55209. The missing-class message is then never shown.
    if (ReportPasswordProtected && AskPassword && !CheckPassword()) {
        ResetReportInfo();
        FFileName = LoadEngineString(55209);
        FPages->Clear();
        FPages->Add();
        return false;
    }
    if (!Missing.isEmpty())
        frShowError(NotPluggedHead + QChar(13) + Missing + NotPluggedTail);
    return true;
}

bool TfrReport::CheckPassword()
{
    QString Entered;
    // No query callback, or a cancelled query, fails. The compare is exact and case-sensitive.
    if (!frPasswordQuery || !frPasswordQuery(Entered))
        return false;
    return Entered == ReportPassword;
}

void TfrReport::ReadReportInfo(TStream& Stream)
{
    // The order must match WriteReportInfo: seven strings, the hex password, mark byte, protected
    // byte, then two doubles.
    ReportComment = ReadInfoString(Stream);
    ReportName = ReadInfoString(Stream);
    ReportAutor = ReadInfoString(Stream);
    ReportVersionMajor = ReadInfoString(Stream);
    ReportVersionMinor = ReadInfoString(Stream);
    ReportVersionRelease = ReadInfoString(Stream);
    ReportVersionBuild = ReadInfoString(Stream);
    // The password is stored as upper-case hex of its GBK bytes, preceded by the digit count: "ab"
    // is stored as 4 then "6162".
    ReportPassword = FromGbk(DecodeHex(Stream.ReadBytes(Stream.ReadU16())));
    ReportMark = QChar(Stream.ReadU8());
    ReportPasswordProtected = Stream.ReadU8() != 0;
    // Dates are kept as read, whatever they hold: they are only shown.
    ReportCreateDate = Stream.ReadF64();
    ReportLastChange = Stream.ReadF64();
}

void TfrReport::WriteReportInfo(TStream& Stream)
{
    for (const QString* Text : {&ReportComment, &ReportName, &ReportAutor, &ReportVersionMajor,
                                &ReportVersionMinor, &ReportVersionRelease, &ReportVersionBuild})
        WriteInfoString(Stream, *Text);
    // The hex form doubles the byte count, so a password over 32767 GBK bytes is refused.
    const QByteArray Password = ToGbk(ReportPassword).toHex().toUpper();
    if (Password.size() > 0xFFFF)
        throw EWriteError(QStringLiteral("Report password too long to save"));
    Stream.WriteU16(static_cast<uint16_t>(Password.size()));
    Stream.WriteBytes(Password);
    // QChar::toLatin1 gives 0 for a character outside Latin-1, so such a mark is saved as 0.
    Stream.WriteU8(static_cast<uint8_t>(ReportMark.toLatin1()));
    Stream.WriteU8(ReportPasswordProtected ? 1 : 0);
    Stream.WriteF64(ReportCreateDate);
    Stream.WriteF64(ReportLastChange);
}

void TfrReport::SaveToStream(TStream& Stream)
{
    // The binary layout is a version byte, the pages stream, the end mark, then the report
    // information. The XML path writes neither the version byte nor the information.
    CurReport = this;
    if (FSaveAsXML) {
        FPages->SaveToStream(Stream);
        return;
    }
    FormVersion = frCurrentVersion;
    Stream.WriteU8(frCurrentVersion);
    FPages->SaveToStream(Stream);
    Stream.WriteU8(MarkEnd);
    // Every binary save sets these members on the report itself before writing them.
    ReportMark = u'X';
    ReportLastChange = Now();
    WriteReportInfo(Stream);
}

bool TfrReport::LoadFromFile(const QString& AFileName)
{
    // The whole file is read into memory first. An unreadable file returns false with the report
    // untouched.
    if (!FileExists(AFileName))
        return false;
    TMemoryStream Stream;
    try {
        Stream.LoadFromFile(AFileName);
    } catch (const Exception&) {
        return false;
    }
    Stream.SetPosition(0);
    if (!LoadForm(Stream, true))
        return false;
    // The file name is kept only after a load that passed the password check.
    FFileName = AFileName;
    return true;
}

void TfrReport::SaveToFile(const QString& AFileName)
{
    TMemoryStream Stream;
    // The whole form is built in memory before frSaveBytesToFile is called, so a failing save does
    // not reach it.
    SaveToStream(Stream);
    frSaveBytesToFile(AFileName, Stream.Data());
}

void TfrReport::SaveToFR3File(const QString& AFileName)
{
    // The whole document is made before the file is touched, so a refused
    // save leaves no file behind.
    TMemoryStream Stream;
    FSaveAsXML = true;
    try {
        SaveToStream(Stream);
    } catch (...) {
        // The flag is reset on both paths, so later saves are binary again.
        FSaveAsXML = false;
        throw;
    }
    FSaveAsXML = false;
    // A name ending in ".fr3" in another letter case ("T.FR3") is written as
    // it stands: it is the file the caller asked about, and here it is not
    // the same file as "T.fr3".
    const QString Ext = QStringLiteral(".fr3");
    // A name with another extension or none, such as "T.txt", is written as "T.fr3".
    const bool HasExt = ExtractFileExt(AFileName).compare(Ext, Qt::CaseInsensitive) == 0;
    frSaveBytesToFile(HasExt ? AFileName : ChangeFileExt(AFileName, Ext), Stream.Data());
}

// ---------------------------------------------------------------- wizard templates

void TfrReport::SaveTemplate(const QString& AFileName, TStrings* Comment, const QImage* Picture)
{
    // Layout: comment strings, 32-bit offset of the pages stream, picture flag byte, BMP image,
    // then the pages stream. There is no version byte, end mark or report information, so
    // LoadTemplate reads the pages at the current version.
    FormVersion = frCurrentVersion;
    TMemoryStream Stream;
    TStringList NoComment;
    WriteStreamStrings(Stream, Comment ? *Comment : NoComment);
    // Placeholder, written over once the picture's length is known.
    const int64_t PositionAt = Stream.Position();
    Stream.WriteU32(0);
    const bool HasPicture = Picture && !Picture->isNull();
    Stream.WriteU8(HasPicture ? 1 : 0);
    if (HasPicture) {
        QByteArray Image;
        QBuffer Buffer(&Image);
        Buffer.open(QIODevice::WriteOnly);
        // The picture is stored as BMP, because ReadBitmapImage takes the image's length from the
        // BMP header.
        if (!Picture->save(&Buffer, "BMP"))
            throw EWriteError(QStringLiteral("Cannot store the template picture"));
        Stream.WriteBytes(Image);
    }
    const int64_t PagesAt = Stream.Position();
    Stream.SetPosition(PositionAt);
    Stream.WriteU32(static_cast<uint32_t>(PagesAt));
    Stream.SetPosition(PagesAt);
    FPages->SaveToStream(Stream);
    frSaveBytesToFile(AFileName, Stream.Data());
}

bool TfrReport::LoadTemplate(const QString& AFileName, TStrings* Comment, QImage* Picture, bool Load)
{
    if (!FileExists(AFileName))
        return false;
    TMemoryStream Stream;
    try {
        Stream.LoadFromFile(AFileName);
    } catch (const Exception&) {
        return false;
    }
    Stream.SetPosition(0);
    // Templates carry no version byte, so their pages are read as the current version.
    FormVersion = frCurrentVersion;
    try {
        TStringList Scratch;
        // With Load set, or no Comment list, the comment is read into Scratch and dropped. Without
        // Load, only the comment and picture are read and the pages are untouched.
        ReadStreamStrings(Stream, Load || !Comment ? Scratch : *Comment);
        const uint32_t PagesAt = Stream.ReadU32();
        if (!Load && Picture)
            *Picture = QImage();
        // A flag of 1 means a BMP image follows. A damaged header fails the whole template, even
        // when the picture is not wanted.
        if (Stream.ReadU8() == 1) {
            const QByteArray Image = ReadBitmapImage(Stream);
            if (!Load && Picture)
                Picture->loadFromData(Image, "BMP");
        }
        if (!Load)
            return true;
        // An offset past the stream's end is damage. One within it is trusted and the pages stream
        // is read from there.
        if (PagesAt > Stream.Size())
            throw EReadError(QStringLiteral("Damaged template"));
        Stream.SetPosition(PagesAt);
        DocMode = dmDesigning;
        CurReport = this;
        frErrorFlag = false;
        frMissingClasses.clear();
        FViewsSkipped = false;
        FPages->LoadFromStream(Stream);
    } catch (const EClassNotFound& E) {
        FViewsSkipped = true;
        // Views of missing classes are skipped and the rest of the template stays loaded, so this
        // still returns true.
        frShowError(NotPluggedHead + QChar(13) + E.Message() + NotPluggedTail);
        return true;
    } catch (const Exception&) {
        frShowError(LoadEngineString(55345));
        // Only a load of the pages replaces the form with an empty report. A failing comment or
        // picture read leaves the form as it was.
        if (Load)
            MakeEmptyReport();
        return false;
    }
    return true;
}
