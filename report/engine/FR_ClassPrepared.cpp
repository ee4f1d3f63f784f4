// The report's prepared pages: the prepared report file, printing through the
// engine printer, editing one prepared page in the designer, and export.
#include "report/engine/FR_Class.h"

#include "platform/gui/ModalSeam.h"
#include "platform/gui/Printers.h"
#include "platform/rtl/Streams.h"
#include "report/engine/FR_ClassDesigner.h"
#include "report/engine/FR_EMFPages.h"
#include "report/engine/FR_Export.h"
#include "report/engine/FR_Globals.h"
#include "report/engine/FR_Page.h"
#include "report/engine/FR_Preview.h"
#include "report/engine/FR_Prntr.h"
#include "report/engine/FR_Utils.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace {

bool SamePaper(const TfrPrinter* Prn, const TfrPageInfo& Info)
{
    // The bin is not compared, so a page that differs only in its bin prints with the printer's
    // current bin.
    return Prn->PaperSize == Info.PaperSize && Prn->PaperWidth == Info.PaperWidth &&
           Prn->PaperHeight == Info.PaperHeight && Prn->Orientation == Info.PaperOrientation;
}

} // namespace

int TfrReport::PreparedPageCount() const
{
    return FEMFPages->Count();
}

// ---------------------------------------------------------------- the file

bool TfrReport::LoadPreparedReport(const QString& AFileName)
{
    // The file is read into its own page set, so a failure leaves the shown pages in place and
    // restores the printer name and mark. FCanRebuild is cleared only after a full read.
    const QString SavedPrinter = FPrinterName;
    const QChar SavedMark = ReportMark;
    TfrEMFPages Read(this);
    try {
        TMemoryStream Stream;
        Stream.LoadFromFile(AFileName);
        Read.LoadPreparedPages(Stream);
    } catch (const Exception& E) {
        // A damaged file changes nothing: the pages shown stay.
        SetPrinterName(SavedPrinter);
        ReportMark = SavedMark;
        frShowError(QStringLiteral("Cannot read the prepared report \"%1\".").arg(AFileName) + QChar(13) +
                    E.Message());
        return false;
    }
    FEMFPages->TakeFrom(Read);
    FCanRebuild = false;
    return true;
}

void TfrReport::SavePreparedReport(const QString& AFileName)
{
    // Built whole in memory before frSaveBytesToFile writes it.
    TMemoryStream Stream;
    FEMFPages->SavePreparedPages(Stream);
    frSaveBytesToFile(AFileName, Stream.Data());
}

// ---------------------------------------------------------------- preview

void TfrReport::ShowPreparedReport()
{
    // The report becomes current before the empty check, also when there is nothing to show.
    CurReport = this;
    MasterReport = this;
    DocMode = dmPrinting;
    CurBand = nullptr;
    if (PreparedPageCount() == 0)
        return;
    QString Caption = LoadEngineString(55207);
    if (!FTitle.isEmpty())
        Caption += QStringLiteral(" - ") + FTitle;
    // An embedded preview panel is connected and the caption is not used.
    if (auto* Panel = dynamic_cast<TfrPreview*>(FPreview.data())) {
        Panel->Connect(this);
        return;
    }
    // An MDI child is a normal window here. The window frees itself when
    // closed; a modal one is freed once it returns.
    auto Form = std::make_unique<TfrPreviewForm>();
    Form->SetCaption(Caption);
    // A modal form is freed by the unique_ptr once ShowReport returns. A modeless one is released
    // to the window.
    if (FModalPreview)
        Form->ShowReport(this);
    else
        Form.release()->ShowReport(this);
    QCoreApplication::processEvents();
}

// ---------------------------------------------------------------- printing

void TfrReport::PrintPreparedReport(const QString& PageNumbers, int Copies, bool Collate,
                                    uint8_t PrintPages)
{
    FPrintPageList = PageNumbers;
    // The settings are stored even when nothing is printed. A count below 1 prints once.
    FPrintCopies = Copies < 1 ? 1 : Copies;
    FPrintCollate = Collate;
    FPrintPagesKind = PrintPages;
    if (PreparedPageCount() == 0)
        return;
    CurReport = this;
    MasterReport = this;
    DocMode = dmPrinting;
    TfrPrinter* Prn = frPrinter();
    TPrinter* Platform = Prn->Printer();
    if (!Platform)
        return;
    const QStringList Pages = frParsePageNumbers(PageNumbers, PreparedPageCount());
    // A list that selects no page ("5-2", "a"), or a parity that leaves none,
    // prints nothing rather than everything.
    const bool All = QString(PageNumbers).remove(u' ').isEmpty();
    // Three pages, "2" and PrintPages 1 (odd only): page 2 is listed but even, so Any stays false
    // and no job begins.
    bool Any = false;
    for (int i = 0; i < PreparedPageCount() && !Any; ++i) {
        const bool Listed = All || Pages.contains(QString::number(i + 1));
        // PrintPages 0 prints all pages, 1 the odd ones and 2 the even ones, as PrintOnePage
        // filters them.
        const bool Parity = PrintPages == 0 || (PrintPages == 1) == ((i + 1) % 2 == 1);
        Any = Listed && Parity;
    }
    if (!Any)
        return;
    // The printer takes the first page's paper before the document begins. PrintOnePage changes it
    // for later pages.
    TfrPageInfo& First = *FEMFPages->Items(0);
    Prn->SetPaper(First.PaperSize, First.PaperWidth, First.PaperHeight, First.PaperBin, First.PaperOrientation,
                  false);
    Prn->GetPrintableArea(First.PagePrnInfo);
    Platform->SetTitle(FTitle.isEmpty() ? LoadEngineString(55209) : FTitle);
    if (OnPrintReport)
        OnPrintReport();
    // Collated copies repeat the whole run, so the platform is asked for one copy. Uncollated
    // copies are set on the platform.
    Platform->SetCopies(Collate ? 1 : FPrintCopies);
    try {
        Platform->BeginDoc();
    } catch (const Exception& E) {
        frShowError(E.Message());
        return;
    }
    FFirstPageOfJob = true;
    // Uncollated copies a file cannot make: each page goes in as often.
    const int Sheets = Collate || Platform->MakesCopies() ? 1 : FPrintCopies;
    try {
        for (int Run = 0; Run < (Collate ? FPrintCopies : 1); ++Run) {
            for (int i = 0; i < PreparedPageCount(); ++i) {
                if (!Pages.isEmpty() && !Pages.contains(QString::number(i + 1)))
                    continue;
                for (int Sheet = 0; Sheet < Sheets; ++Sheet) {
                    PrintOnePage(i);
                    // A stop request aborts the platform job, so no partial document is ended.
                    if (FTerminated) {
                        Platform->Abort();
                        return;
                    }
                }
            }
        }
        Platform->EndDoc();
    } catch (const Exception& E) {
        Platform->Abort();
        frShowError(E.Message());
    }
}

void TfrReport::PrintOnePage(int Index)
{
    // The parity is checked here, so the copy loop still calls for skipped pages, but nothing is
    // drawn.
    if ((FPrintPagesKind == 1 && (Index + 1) % 2 == 0) || (FPrintPagesKind == 2 && (Index + 1) % 2 == 1))
        return;
    TfrPrinter* Prn = frPrinter();
    TPrinter* Platform = Prn->Printer();
    TfrPageInfo& Info = *FEMFPages->Items(Index);
    // A virtual printer takes the new size inside the same document. Any other printer ends its
    // document and begins a new one with the new paper.
    if (!SamePaper(Prn, Info)) {
        if (Prn->IsVirtual()) {
            // One PDF file: the next sheet takes the page's own size.
            TDeviceMode Mode;
            Platform->GetDeviceMode(Mode);
            Mode.Fields |= dmfPaperLength | dmfPaperWidth;
            Mode.PaperSize = dmpCustom;
            Mode.Orientation = dmoPortrait;
            Mode.PaperWidth = Info.PaperWidth;
            Mode.PaperLength = Info.PaperHeight;
            Platform->SetDeviceMode(Mode);
            Prn->PaperSize = Info.PaperSize;
            Prn->PaperWidth = Info.PaperWidth;
            Prn->PaperHeight = Info.PaperHeight;
            Prn->Orientation = Info.PaperOrientation;
            // The first sheet of a job already exists, so no new page is started for it.
            if (!FFirstPageOfJob)
                Platform->NewPage();
        } else {
            Platform->EndDoc();
            Prn->SetPaper(Info.PaperSize, Info.PaperWidth, Info.PaperHeight, Info.PaperBin, Info.PaperOrientation,
                          true);
            Platform->BeginDoc();
        }
    } else if (!FFirstPageOfJob) {
        Platform->NewPage();
    }
    FFirstPageOfJob = false;
    // The page's paper in device pixels, its corner on the sheet's corner.
    const double kx = Platform->DpiX() / frPaperPixelsPerInch;
    const double ky = Platform->DpiY() / frPaperPixelsPerInch;
    // The origin is moved back by the physical offset, so the page's corner falls on the sheet's
    // corner, not on the printable area's.
    const QRect Sheet(QPoint(-Platform->PhysicalOffsetX(), -Platform->PhysicalOffsetY()),
                      QSize(static_cast<int>(RoundHalfEven(Info.PagePrnInfo.PaperWidthPx * kx)),
                            static_cast<int>(RoundHalfEven(Info.PagePrnInfo.PaperHeightPx * ky))));
    // OnScreen is set only for the first draw into the sheet rectangle; the second draw uses an
    // empty rectangle.
    Info.OnScreen = true;
    FEMFPages->Draw(Index, Platform->Canvas(), Sheet);
    Info.OnScreen = false;
    FEMFPages->Draw(Index, Platform->Canvas(), QRect());
    // The callback gets the 1-based page number.
    if (OnProgress)
        OnProgress(Index + 1);
    QCoreApplication::processEvents();
}

// ---------------------------------------------------------------- editing and export

void TfrReport::EditPreparedPage(int Index)
{
    // Nothing happens without a designer class or with an index outside the prepared pages.
    if (!DesignerClass || Index < 0 || Index >= PreparedPageCount())
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    if (frDesigner)
        frDesigner->Page = nullptr;
    // The page's designer starts unmodified on this report; the template it
    // gives back is the caller's, with the caller's unsaved changes.
    const bool WasModified = Modified();
    std::unique_ptr<TfrReportDesigner> Designer(DesignerClass(0));
    TMemoryStream Template;
    // The current form is saved before its pages are cleared, and RestoreForm brings it back at
    // the end.
    SaveToStream(Template);
    // The template read back takes its views' IDs again, as after a
    // preparation: the designer's undo history names views by ID.
    const std::vector<std::vector<int32_t>> IDs = FPages->ViewIDs();
    FPages->Clear();
    // The prepared page is turned into objects, and its page object becomes the only page of the
    // form while the designer runs.
    FEMFPages->ObjectsToPage(Index);
    TfrPageInfo& Info = *FEMFPages->Items(Index);
    FPages->Insert(0, std::move(Info.PageObject));
    CurReport = this;
    QGuiApplication::restoreOverrideCursor();
    if (Designer) {
        // The global designer points at this one only while it is shown, then goes back to the
        // earlier one.
        TfrReportDesigner* Saved = frDesigner;
        frDesigner = Designer.get();
        Designer->ShowModal();
        frDesigner = Saved;
    }
    // The page goes back to its prepared page whether or not it was changed.
    Info.PageObject = FPages->Extract(0);
    if (Designer && Designer->GetModified()) {
        TMessageRequest Ask;
        Ask.Caption = LoadEngineString(55006);
        Ask.Text = LoadEngineString(55306) + u'?';
        Ask.Icon = TMessageIcon::miQuestion;
        Ask.Buttons = {mrYes, mrNo};
        Ask.DefaultButton = mrYes;
        // Only a Yes answer turns the edited objects back into the prepared page.
        if (TModalSeam::Ask(Ask) == mrYes)
            FEMFPages->PageToObjects(Index);
    }
    // View IDs and the modified state are set after the reload, because RestoreForm replaces the
    // views.
    RestoreForm(Template, FViewsSkipped);
    FPages->SetViewIDs(IDs);
    SetModified(WasModified);
}

void TfrReport::ExportTo(QObject* Filter, const QString& AFileName)
{
    DocMode = dmPrinting;
    auto* ExportFilter = dynamic_cast<TfrExportFilter*>(Filter);
    // An object that is not an export filter does nothing and FExportFilter stays unset.
    if (!ExportFilter)
        return;
    FExportFilter = Filter;
    ExportFilter->FileName = AFileName;
    bool Continue = true;
    // The handler can clear Continue to cancel before the filter's dialog is shown.
    if (ExportFilter->OnBeforeExport)
        ExportFilter->OnBeforeExport(AFileName, Continue);
    if (Continue && ExportFilter->ShowModal() == mrOk) {
        try {
            // The filter writes into memory; the file is written whole at the
            // end, so a full disk leaves no cut file where an old one stood.
            TMemoryStream File;
            ExportFilter->Stream = &File;
            CurReport = this;
            MasterReport = this;
            TotalPages = PreparedPageCount();
            ExportFilter->OnBeginDoc();
            // A stop request ends the page loop, but the document is still closed and the pages so
            // far are saved.
            for (int i = 0; i < PreparedPageCount() && !FTerminated; ++i) {
                ExportFilter->OnBeginPage();
                FEMFPages->ExportPage(i);
                if (OnProgress)
                    OnProgress(i + 1);
                QCoreApplication::processEvents();
                ExportFilter->OnEndPage();
            }
            ExportFilter->OnEndDoc();
            ExportFilter->Stream = nullptr;
            frSaveBytesToFile(AFileName, File.Data());
        } catch (const Exception& E) {
            // The filter's stream is cleared on failure as well, so it no longer points at the
            // local memory stream.
            ExportFilter->Stream = nullptr;
            frShowError(E.Message());
        }
        // Called after a failed export as well as after a finished one.
        if (ExportFilter->OnAfterExport)
            ExportFilter->OnAfterExport(AFileName);
    }
    FExportFilter = nullptr;
}
