/*
 * Backs TPrinter with Qt PrintSupport. Refresh fills parallel per-printer descriptions and
 * device-mode records, either from the fake list a TFakePrinters installs or from QPrinterInfo
 * when a QGuiApplication runs. FIndex picks one of those printers, or, at -1, the PDF writer held
 * in TState. The geometry methods build a QPageLayout from the current record and convert its
 * millimetres to device pixels at the description's DPI. BeginDoc wraps a QPrinter, QPainter and
 * TCanvas in a TJob; with an output file the PDF goes to a temporary sibling that EndDoc copies to
 * the target only after WholePdf accepts it. The printer list and index cannot change while a job
 * is open.
 */
#include "platform/gui/Printers.h"

#include "platform/gui/Graphics.h"
#include "platform/gui/ModalSeam.h"

#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>

#include <cmath>
#include <cstring>
#include <optional>

// When set, ShowPropertiesDialog answers through it instead of showing Qt's dialog.
std::function<bool(TPrinter* Sender, TDeviceMode& Mode)> TPrinter::PropertiesDialogHook;

namespace {

// Installed by TFakePrinters; none means the system's printers.
struct TFakeList
{
    QList<TPrinterDescription> Printers;
    // Refresh clamps this into range, so an index past the end picks the last fake.
    int DefaultIndex = 0;
};
// A function-local static, so it exists before the static TPrinter's constructor reads it through
// Refresh. Empty means system printers; an engaged but empty list means no printer at all.
std::optional<TFakeList>& Fakes()
{
    static std::optional<TFakeList> List;
    return List;
}

constexpr double MMPerInch = 25.4;

// Rounds to the nearest pixel: 210 mm at 600 dpi is 210 / 25.4 * 600 = 4960.6, giving 4961.
int MMToPixels(double MM, int Dpi)
{
    return static_cast<int>(std::lround(MM / MMPerInch * Dpi));
}

// Probes a HighResolution QPrinter for the resolution and for the paper and printable rectangles;
// the margins are the gaps between them, in millimetres. A printer with no valid default size is
// described as A4. Bins stay empty, so DefaultMode sets no source for system printers.
TPrinterDescription DescribeSystemPrinter(const QPrinterInfo& Info)
{
    TPrinterDescription D;
    D.Name = Info.printerName();
    D.PageSizes = Info.supportedPageSizes();
    D.DefaultPageSize = Info.defaultPageSize().isValid() ? Info.defaultPageSize() : QPageSize(QPageSize::A4);
    QPrinter Probe(Info, QPrinter::HighResolution);
    D.DpiX = D.DpiY = Probe.resolution();
    const QRectF Paper = Probe.paperRect(QPrinter::Millimeter);
    const QRectF Page = Probe.pageRect(QPrinter::Millimeter);
    D.Margins = QMarginsF(Page.left() - Paper.left(), Page.top() - Paper.top(),
                          Paper.right() - Page.right(), Paper.bottom() - Page.bottom());
    // Qt does not expose a printer's input trays.
    return D;
}

// The PDF writer offers every table code except custom, through PaperCodePageSize; name, DPI,
// default size and margins keep the TPrinterDescription defaults.
TPrinterDescription PdfWriter()
{
    TPrinterDescription D;
    for (const TPaperSizeInfo& P : StandardPaperSizes())
        if (P.Code != dmpCustom)
            D.PageSizes << PaperCodePageSize(P.Code);
    return D;
}

// Paper codes of a printer's page sizes; sizes without a classic code stay out.
QList<int> CodesOf(const TPrinterDescription& D, QStringList* Names)
{
    // A duplicate id is listed once, and Names gains an entry only for a kept code, so the two
    // lists stay parallel.
    QList<int> Codes;
    for (const QPageSize& Size : D.PageSizes) {
        const int Code = Size.windowsId();
        if (Code <= 0 || Code >= dmpCustom || Codes.contains(Code))
            continue;
        Codes << Code;
        if (Names)
            *Names << Size.name();
    }
    return Codes;
}

// Takes the default size's code when it is a classic one, else a custom size in tenths of a
// millimetre: 100 x 150 mm gives PaperWidth 1000 and PaperLength 1500. Orientation and copies keep
// TDeviceMode's defaults; the first bin, if any, becomes the default source.
TDeviceMode DefaultMode(const TPrinterDescription& D)
{
    TDeviceMode M;
    M.Fields = dmfOrientation | dmfPaperSize | dmfCopies;
    const int Code = D.DefaultPageSize.windowsId();
    if (Code > 0 && Code < dmpCustom) {
        M.PaperSize = Code;
    } else {
        const QSizeF MM = D.DefaultPageSize.size(QPageSize::Millimeter);
        M.PaperSize = dmpCustom;
        M.Fields |= dmfPaperLength | dmfPaperWidth;
        M.PaperWidth = static_cast<int>(std::lround(MM.width() * 10));
        M.PaperLength = static_cast<int>(std::lround(MM.height() * 10));
    }
    if (!D.Bins.isEmpty()) {
        M.Fields |= dmfDefaultSource;
        M.DefaultSource = D.Bins.first().Code;
    }
    return M;
}

// Qt's PDF writer reports no failed write: a cut file lacks its trailer, and
// a file that lost a piece on the way has its cross-reference table
// elsewhere than the trailer says.
bool WholePdf(QByteArrayView Pdf)
{
    // Requires %%EOF at the end and a startxref before it, then parses the number between them;
    // the 5 leaves out the %%EOF. The offset must be non-negative, lie below the position of
    // startxref, and point at an xref keyword.
    const QByteArrayView Tail = Pdf.trimmed();
    const qsizetype At = Tail.lastIndexOf("startxref");
    if (!Tail.endsWith("%%EOF") || At < 0)
        return false;
    const qsizetype From = At + qsizetype(std::strlen("startxref"));
    bool Ok = false;
    const qint64 Xref = Tail.sliced(From, Tail.size() - From - 5).trimmed().toLongLong(&Ok);
    return Ok && Xref >= 0 && Xref < At && Pdf.sliced(Xref).startsWith("xref");
}

} // namespace

// ---------------------------------------------------------------- papers

const QList<TPaperSizeInfo>& StandardPaperSizes()
{
    // FindStandardPaper searches this table in order, and PdfWriter lists every entry but the
    // custom one.
    static const QList<TPaperSizeInfo> Table = {
        {1, 2159, 2794},   {2, 2159, 2794},   {3, 2794, 4318},   {4, 4318, 2794},
        {5, 2159, 3556},   {6, 1397, 2159},   {7, 1842, 2667},   {8, 2970, 4200},
        {9, 2100, 2970},   {10, 2100, 2970},  {11, 1480, 2100},  {12, 2500, 3540},
        {13, 1820, 2570},  {14, 2159, 3302},  {15, 2150, 2750},  {16, 2540, 3556},
        {17, 2794, 4318},  {18, 2159, 2794},  {19, 984, 2254},   {20, 1048, 2413},
        {21, 1143, 2635},  {22, 1207, 2794},  {23, 1270, 2921},  {24, 4318, 5588},
        {25, 5588, 8636},  {26, 8636, 11176}, {27, 1100, 2200},  {28, 1620, 2290},
        {29, 3240, 4580},  {30, 2290, 3240},  {31, 1140, 1620},  {32, 1140, 2290},
        {33, 2500, 3530},  {34, 1760, 2500},  {35, 1760, 1250},  {36, 1100, 2300},
        {37, 984, 1905},   {38, 920, 1651},   {39, 3778, 2794},  {40, 2159, 3048},
        {41, 2159, 3302},  {42, 2500, 3530},  {43, 1000, 1480},  {44, 2286, 2794},
        {45, 2540, 2794},  {46, 3810, 2794},  {47, 2200, 2200},  {50, 2355, 3048},
        {51, 2355, 3810},  {52, 2969, 4572},  {53, 2354, 3223},  {54, 2101, 2794},
        {55, 2100, 2970},  {56, 2355, 3048},  {57, 2270, 3560},  {58, 3050, 4870},
        {59, 2159, 3223},  {60, 2100, 3300},  {61, 1480, 2100},  {62, 1820, 2570},
        {63, 3220, 4450},  {64, 1740, 2350},  {65, 2010, 2760},  {66, 4200, 5940},
        {67, 2970, 4200},  {68, 3220, 4450},  {256, 0, 0},
    };
    return Table;
}

// Linear search; the first entry with the code wins.
const TPaperSizeInfo* FindStandardPaper(int Code)
{
    for (const TPaperSizeInfo& P : StandardPaperSizes())
        if (P.Code == Code)
            return &P;
    return nullptr;
}

// Uses the size's own definition units. Points are 1/72 inch, so 612 pt gives 612 * 25.4 / 72 =
// 215.9 mm.
QSizeF PageSizeMillimeters(const QPageSize& Size)
{
    const QSizeF D = Size.definitionSize();
    switch (Size.definitionUnits()) {
    case QPageSize::Millimeter:
        return D;
    case QPageSize::Inch:
        return D * MMPerInch;
    case QPageSize::Point:
        return D * MMPerInch / 72;
    default:
        return Size.size(QPageSize::Millimeter);
    }
}

QPageSize PaperCodePageSize(int Code, int Width, int Height)
{
    // For a table code, Qt's size is returned when QPageSize::id gives a non-custom size within
    // one tenth of a millimetre of the table on each side. Otherwise the table's size replaces
    // Width and Height. A width or height under 1 gives an invalid QPageSize, which Layout
    // replaces with the printer's default size.
    const TPaperSizeInfo* Known = Code != dmpCustom ? FindStandardPaper(Code) : nullptr;
    if (Known) {
        const QPageSize::PageSizeId Id = QPageSize::id(Code);
        if (Id != QPageSize::Custom) {
            const QPageSize Qt(Id);
            const QSizeF MM = PageSizeMillimeters(Qt);
            if (std::abs(MM.width() * 10 - Known->Width) <= 1 && std::abs(MM.height() * 10 - Known->Height) <= 1)
                return Qt;
        }
        Width = Known->Width;
        Height = Known->Height;
    }
    if (Width < 1 || Height < 1)
        return QPageSize();
    // ExactMatch keeps the given size instead of letting Qt snap it to a nearby standard size.
    return QPageSize(QSizeF(Width / 10.0, Height / 10.0), QPageSize::Millimeter, QString(),
                     QPageSize::ExactMatch);
}

// ---------------------------------------------------------------- printer

struct TPrinter::TState
{
    // Printers, Modes and System are parallel lists indexed by FIndex; Refresh rebuilds all three
    // together.
    QList<TPrinterDescription> Printers;
    QList<TDeviceMode> Modes;
    QList<bool> System;               // the printer is the system's (not a fake)
    // The PDF writer's description and record live outside the lists and Refresh leaves them
    // alone, so index -1 keeps its settings.
    TPrinterDescription Pdf = PdfWriter();
    TDeviceMode PdfMode = DefaultMode(Pdf);
};

struct TPrinter::TJob
{
    std::unique_ptr<QPrinter> Device;
    std::unique_ptr<QPainter> Painter;
    std::unique_ptr<TCanvas> Canvas;
    QString Partial;   // the PDF being written, beside the file asked for

    // Each way a job ends (Abort, EndDoc, or a BeginDoc that throws after the temporary exists)
    // destroys it and so deletes the partial PDF.
    ~TJob()
    {
        if (!Partial.isEmpty())
            QFile::remove(Partial);
    }
};

TPrinter::TPrinter()
    : FState(std::make_unique<TState>())
{
    // Reads the list at once, so the default printer is current from construction.
    Refresh();
}

TPrinter::~TPrinter()
{
    // Aborting here removes a partial PDF that a job left open.
    if (FJob)
        Abort();
}

void TPrinter::Refresh()
{
    // Every printer's record is reset to DefaultMode below, so earlier SetDeviceMode changes are
    // lost. FIndex stays -1 (the PDF writer) when no printer is listed.
    if (Printing())
        throw EPrinter(QStringLiteral("The printer list cannot change while printing"));
    FState->Printers.clear();
    FState->Modes.clear();
    FState->System.clear();
    FIndex = -1;
    if (Fakes()) {
        for (const TPrinterDescription& D : Fakes()->Printers) {
            FState->Printers << D;
            FState->System << false;
        }
        if (!FState->Printers.isEmpty())
            FIndex = qBound(0, Fakes()->DefaultIndex, int(FState->Printers.size()) - 1);
    } else if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // The system's printers are asked through the GUI platform; a tool
        // without one prints to PDF only.
        const QString DefaultName = QPrinterInfo::defaultPrinterName();
        for (const QPrinterInfo& Info : QPrinterInfo::availablePrinters()) {
            if (Info.printerName() == DefaultName)
                FIndex = int(FState->Printers.size());
            FState->Printers << DescribeSystemPrinter(Info);
            FState->System << true;
        }
        // No printer carries the default name, so the first one is taken.
        if (FIndex < 0 && !FState->Printers.isEmpty())
            FIndex = 0;
    }
    for (const TPrinterDescription& D : FState->Printers)
        FState->Modes << DefaultMode(D);
}

QStringList TPrinter::Printers() const
{
    QStringList Names;
    for (const TPrinterDescription& D : FState->Printers)
        Names << D.Name;
    return Names;
}

void TPrinter::SetPrinterIndex(int Value)
{
    // -1 is accepted and selects the PDF writer.
    if (Value < -1 || Value >= FState->Printers.size())
        throw EPrinter(QStringLiteral("There is no printer %1").arg(Value));
    if (Printing())
        throw EPrinter(QStringLiteral("The printer cannot change while printing"));
    FIndex = Value;
}

const TPrinterDescription& TPrinter::Current() const
{
    // FIndex is -1 or within the lists, as Refresh and SetPrinterIndex keep it.
    return FIndex < 0 ? FState->Pdf : FState->Printers[FIndex];
}

TDeviceMode& TPrinter::CurrentMode()
{
    return FIndex < 0 ? FState->PdfMode : FState->Modes[FIndex];
}

const TDeviceMode& TPrinter::CurrentMode() const
{
    return FIndex < 0 ? FState->PdfMode : FState->Modes[FIndex];
}

QString TPrinter::DeviceName() const
{
    return Current().Name;
}

QString TPrinter::DriverName() const
{
    // Fakes and the PDF writer have no system entry, so they give an empty string. A system
    // printer is looked up again by name on each call.
    if (FIndex < 0 || !FState->System[FIndex])
        return QString();
    return QPrinterInfo::printerInfo(Current().Name).makeAndModel();
}

QString TPrinter::PortName() const
{
    if (FIndex < 0 || !FState->System[FIndex])
        return QString();
    return QPrinterInfo::printerInfo(Current().Name).location();
}

bool TPrinter::GetDeviceMode(TDeviceMode& Mode) const
{
    // Every index, -1 included, has a record, so this always succeeds.
    Mode = CurrentMode();
    return true;
}

void TPrinter::SetDeviceMode(const TDeviceMode& Mode)
{
    TDeviceMode& M = CurrentMode();
    const uint32_t Fields = M.Fields;
    M = Mode;
    // The record keeps the fields the printer takes; custom sizes come and go.
    M.Fields = (Fields & ~uint32_t(dmfPaperLength | dmfPaperWidth)) | (Mode.Fields & (dmfPaperLength | dmfPaperWidth));
    if (M.Copies < 1)
        M.Copies = 1;
}

QList<int> TPrinter::PaperCodes() const
{
    return CodesOf(Current(), nullptr);
}

QStringList TPrinter::PaperNames() const
{
    QStringList Names;
    CodesOf(Current(), &Names);
    return Names;
}

QList<int> TPrinter::BinCodes() const
{
    QList<int> Codes;
    for (const TPrinterBin& B : Current().Bins)
        Codes << B.Code;
    return Codes;
}

QStringList TPrinter::BinNames() const
{
    QStringList Names;
    for (const TPrinterBin& B : Current().Bins)
        Names << B.Name;
    return Names;
}

QPageLayout TPrinter::Layout() const
{
    const TDeviceMode& M = CurrentMode();
    // A code that carries both size bits still uses PaperWidth and PaperLength. The description's
    // margins are applied in millimetres with zero minimum margins.
    const bool Custom = M.PaperSize == dmpCustom
                        || (M.Fields & (dmfPaperLength | dmfPaperWidth)) == (dmfPaperLength | dmfPaperWidth);
    QPageSize Size = Custom ? PaperCodePageSize(dmpCustom, M.PaperWidth, M.PaperLength)
                            : PaperCodePageSize(M.PaperSize);
    if (!Size.isValid())
        Size = Current().DefaultPageSize;
    const auto Orientation = M.Orientation == dmoLandscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    return QPageLayout(Size, Orientation, Current().Margins, QPageLayout::Millimeter, QMarginsF());
}

int TPrinter::DpiX() const
{
    return Current().DpiX;
}

int TPrinter::DpiY() const
{
    return Current().DpiY;
}

QSizeF TPrinter::PaperMillimeters() const
{
    const QPageLayout L = Layout();
    const QSizeF MM = PageSizeMillimeters(L.pageSize());
    // Swaps width and height for landscape, so the pixel sizes below follow the layout's
    // orientation.
    return L.orientation() == QPageLayout::Landscape ? MM.transposed() : MM;
}

int TPrinter::PhysicalWidth() const
{
    // The whole sheet in device pixels: A4 portrait at 600 dpi is round(210 / 25.4 * 600) = 4961.
    return MMToPixels(PaperMillimeters().width(), DpiX());
}

int TPrinter::PhysicalHeight() const
{
    return MMToPixels(PaperMillimeters().height(), DpiY());
}

int TPrinter::PhysicalOffsetX() const
{
    // The offsets are the unprintable left and top margins at the printer's DPI; they do not
    // change with orientation.
    return MMToPixels(Current().Margins.left(), DpiX());
}

int TPrinter::PhysicalOffsetY() const
{
    return MMToPixels(Current().Margins.top(), DpiY());
}

int TPrinter::PageWidth() const
{
    const QMarginsF& M = Current().Margins;
    // Both margins are converted together, so rounding happens once, and the result is clamped at
    // 0. With 5 mm a side, 10 mm is 236 pixels and 4961 leaves 4725.
    return std::max(0, PhysicalWidth() - MMToPixels(M.left() + M.right(), DpiX()));
}

int TPrinter::PageHeight() const
{
    const QMarginsF& M = Current().Margins;
    return std::max(0, PhysicalHeight() - MMToPixels(M.top() + M.bottom(), DpiY()));
}

// ---------------------------------------------------------------- job

void TPrinter::BeginDoc()
{
    // A fake or the PDF writer needs an output file; a system printer given one writes PDF instead
    // of printing. The job is stored in FJob only when complete, so a throw leaves Printing false.
    if (Printing())
        throw EPrinter(QStringLiteral("Printing is already in progress"));
    const bool System = FIndex >= 0 && FState->System[FIndex];
    if (!System && FOutputFileName.isEmpty())
        throw EPrinter(QStringLiteral("No output file for printer \"%1\"").arg(Current().Name));
    auto Job = std::make_unique<TJob>();
    // Only a system printer without an output file gets a QPrinter bound to that printer.
    Job->Device = System && FOutputFileName.isEmpty()
                      ? std::make_unique<QPrinter>(QPrinterInfo::printerInfo(Current().Name), QPrinter::HighResolution)
                      : std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrinter& P = *Job->Device;
    if (!FOutputFileName.isEmpty()) {
        // The PDF goes to a file of its own, which replaces the one asked for
        // only once it is known whole (EndDoc).
        QTemporaryFile Partial(FOutputFileName + QStringLiteral(".XXXXXX"));
        // The file must outlive this object, since QPrinter opens it by name; TJob deletes it
        // instead.
        Partial.setAutoRemove(false);
        if (!Partial.open())
            throw EPrinter(QStringLiteral("Printing cannot start on \"%1\"").arg(FOutputFileName));
        Job->Partial = Partial.fileName();
        P.setOutputFormat(QPrinter::PdfFormat);
        P.setOutputFileName(Job->Partial);
        // The PDF resolution follows the description's DPI, so canvas pixels match PhysicalWidth
        // and the other geometry.
        P.setResolution(DpiX());
    } else {
        // Copies go to a device only; for PDF, MakesCopies is false and the caller repeats sheets.
        P.setCopyCount(FCopies);
    }
    P.setDocName(FTitle);
    // Not full page, so the painter's origin is the printable area.
    P.setFullPage(false);
    P.setPageLayout(Layout());
    Job->Painter = std::make_unique<QPainter>();
    if (!Job->Painter->begin(&P))
        throw EPrinter(QStringLiteral("Printing cannot start on \"%1\"")
                           .arg(FOutputFileName.isEmpty() ? Current().Name : FOutputFileName));
    Job->Canvas = std::make_unique<TCanvas>(Job->Painter.get());
    FJob = std::move(Job);
    FAborted = false;
    FPageNumber = 1;
}

void TPrinter::NewPage()
{
    if (!Printing())
        throw EPrinter(QStringLiteral("A new page needs a print job"));
    // A PDF file takes each sheet in the paper asked for it.
    if (!FOutputFileName.isEmpty())
        FJob->Device->setPageLayout(Layout());
    FJob->Device->newPage();
    // PageNumber counts the sheet now being drawn, starting at 1 from BeginDoc.
    ++FPageNumber;
}

void TPrinter::EndDoc()
{
    if (!Printing())
        return;
    // Taking the job out of FJob first makes Printing false, and the partial file is removed when
    // Job leaves scope, whether this returns or throws. The canvas goes before the painter ends
    // because it was built on the painter.
    const std::unique_ptr<TJob> Job = std::move(FJob);
    Job->Canvas.reset();
    const bool Ended = Job->Painter->end();
    if (Job->Partial.isEmpty())
        return;
    QFile File;
    QByteArray Pdf;
    // The partial is read back; it is copied to the target only if the painter ended, the read had
    // no error and WholePdf accepts it. Otherwise, or if SaveWholeFile does not report srSaved,
    // EPrinter is thrown.
    if (OpenRegularFile(File, Job->Partial))
        Pdf = File.readAll();
    if (!Ended || File.error() != QFileDevice::NoError || !WholePdf(Pdf)
        || SaveWholeFile(FOutputFileName, Pdf) != srSaved)
        throw EPrinter(QStringLiteral("Cannot write \"%1\"").arg(FOutputFileName));
}

void TPrinter::Abort()
{
    if (!Printing())
        return;
    // The canvas is dropped and the device aborted before the painter ends. Outside a job this
    // returns early, and Aborted keeps its value.
    FJob->Canvas.reset();
    FJob->Device->abort();
    if (FJob->Painter->isActive())
        FJob->Painter->end();
    FJob.reset();
    FAborted = true;
}

bool TPrinter::Printing() const
{
    return FJob != nullptr;
}

TCanvas* TPrinter::Canvas() const
{
    return FJob ? FJob->Canvas.get() : nullptr;
}

bool TPrinter::ShowPropertiesDialog(TDeviceMode& Mode)
{
    // Seeds Qt's page setup with the current layout. On acceptance only paper and orientation are
    // written into Mode: a classic code clears the custom-size bits, and anything else becomes
    // dmpCustom in tenths of a millimetre. The printer's own record is not changed here.
    if (PropertiesDialogHook)
        return PropertiesDialogHook(this, Mode);
    if (Headless())
        return false;
    QPrinter Device(QPrinter::HighResolution);
    if (FIndex >= 0 && FState->System[FIndex])
        Device.setPrinterName(Current().Name);
    Device.setPageLayout(Layout());
    QPageSetupDialog Dialog(&Device);
    if (Dialog.exec() != QDialog::Accepted)
        return false;
    const QPageLayout Chosen = Device.pageLayout();
    const int Code = Chosen.pageSize().windowsId();
    if (Code > 0 && Code < dmpCustom) {
        Mode.PaperSize = Code;
        Mode.Fields &= ~uint32_t(dmfPaperLength | dmfPaperWidth);
    } else {
        const QSizeF MM = PageSizeMillimeters(Chosen.pageSize());
        Mode.PaperSize = dmpCustom;
        Mode.Fields |= dmfPaperLength | dmfPaperWidth;
        Mode.PaperWidth = static_cast<int>(std::lround(MM.width() * 10));
        Mode.PaperLength = static_cast<int>(std::lround(MM.height() * 10));
    }
    Mode.Orientation = Chosen.orientation() == QPageLayout::Landscape ? dmoLandscape : dmoPortrait;
    return true;
}

TPrinter* Printer()
{
    // One instance, created on the first call and destroyed at exit.
    static TPrinter Instance;
    return &Instance;
}

// ---------------------------------------------------------------- test seam

TFakePrinters::TFakePrinters(const QList<TPrinterDescription>& Printers, int DefaultIndex)
{
    // Installs the fakes and refreshes the shared printer at once; Refresh throws EPrinter if that
    // printer is printing.
    Fakes() = TFakeList{Printers, DefaultIndex};
    Printer()->Refresh();
}

TFakePrinters::~TFakePrinters()
{
    // The next Refresh reads system printers again and resets every record, so settings made
    // during the test are gone.
    Fakes().reset();
    Printer()->Refresh();
}
