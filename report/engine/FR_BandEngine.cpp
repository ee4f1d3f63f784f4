// Page forming: one report page's run-time bands become prepared pages. The
// data loop walks master, detail and subdetail bands over their data sources,
// keeps the headers and group bands that wait for a printed record, breaks
// pages and columns, and, on a page formed as a subreport, records its
// actions to be played beside the other subreports of the band that holds it.
#include "report/engine/FR_BandEngine_p.h"

#include "report/engine/FR_AheadState.h"
#include "report/engine/FR_Band.h"
#include "report/engine/FR_BandView.h"
#include "report/engine/FR_Class.h"
#include "report/engine/FR_DSet.h"
#include "report/engine/FR_Dict.h"
#include "report/engine/FR_EMFPages.h"
#include "report/engine/FR_Globals.h"
#include "report/engine/FR_Intrp.h"
#include "report/engine/FR_KeptAnswers.h"
#include "report/engine/FR_Pars.h"
#include "report/engine/FR_Prepare.h"
#include "report/engine/FR_Utils.h"
#include "report/engine/FR_Variables.h"

#include <QScopeGuard>
#include <algorithm>
#include <optional>

bool AppendPage = false;
bool frPrevFooterShown = false;
int frPrevCurY = 0;
int frPrevBottomY = 0;
TfrBand* frAskingFor = nullptr;

namespace frengine {

bool Stopped()
{
    return (MasterReport && MasterReport->Terminated()) || (CurReport && CurReport->Terminated());
}

bool IsDataBand(int Typ)
{
    return Typ == btMasterData || Typ == btDetailData || Typ == btSubDetailData;
}

TfrEMFPages* PreparedPages()
{
    TfrReport* Report = MasterReport ? MasterReport : CurReport;
    return Report ? Report->EMFPages() : nullptr;
}

int PreparedCount()
{
    TfrEMFPages* Pages = PreparedPages();
    return Pages ? Pages->Count() : 0;
}

void AddPreparedPage(const TfrPage* Page)
{
    if (TfrEMFPages* Pages = PreparedPages())
        Pages->Add(Page);
}

void FireBand(bool Begin, TfrBand* Band)
{
    auto Fire = [&](TfrReport* R) {
        if (!R)
            return;
        const auto& Event = Begin ? R->OnBeginBand : R->OnEndBand;
        if (Event)
            Event(Band);
    };
    Fire(CurReport);
    if (MasterReport != CurReport)
        Fire(MasterReport);
}

void FireEndPage(int Page)
{
    auto Fire = [&](TfrReport* R) {
        if (R && R->OnEndPage)
            R->OnEndPage(Page);
    };
    Fire(CurReport);
    if (MasterReport != CurReport)
        Fire(MasterReport);
}

void CheckUsableHeight(const TfrPage* Page)
{
    if (Page->GetBottomBound() <= Page->GetTopBound())
        throw EPageTooSmall(QStringLiteral("The page \"%1\" has no height left for its bands.").arg(Page->Name));
}

TfrBand* GroupDataBand(const TfrPage* Page, const TfrBand* Group)
{
    for (int Typ : {btMasterData, btDetailData, btSubDetailData})
        for (TfrBand* D = Page->Bands[Typ]; D; D = D->Next)
            for (const TfrBand* G = D->FirstGroup; G; G = G->NextGroup)
                if (G == Group)
                    return D;
    return nullptr;
}

Variant GroupConditionValue(TfrBand* Data, const TfrBand* Group)
{
    if (Group->GroupCondition.isEmpty())
        return Variant::Null();
    TfrBand* SavedBand = CurBand;
    if (Data)
        CurBand = Data;
    try {
        const Variant Value = frParser().EvaluatePostfix(Group->GroupCondition);
        CurBand = SavedBand;
        return Value;
    } catch (...) {
        CurBand = SavedBand;
        throw;
    }
}

} // namespace frengine

using namespace frengine;

namespace {

// A page footer adds up the rows of its own page only: it starts over with
// every prepared page and every pass, whether or not it printed before.
void StartPageTotals(TfrPage* Page)
{
    for (TfrBand* Footer = Page->Bands[btPageFooter]; Footer; Footer = Footer->Next)
        Footer->InitValues();
}

} // namespace

void frResetFormingState()
{
    CurPage = nullptr;
    CurBand = nullptr;
    CurView = nullptr;
    DisableDrawing = false;
    AppendPage = false;
    frPrevFooterShown = false;
    frPrevCurY = 0;
    frPrevBottomY = 0;
    frAskingFor = nullptr;
    TfrKeptAnswers::Forget([](const TfrBand*) { return true; });
    EvaluatingNames.clear();
    SuppressErrors = false;
    frRegisteringAggregates = false;
    frAggregateBand = nullptr;
}

// ---------------------------------------------------------------- scripts run ahead

namespace {

// A script can name a source when it assigns some object's DataSource, read
// from its compiled lines whatever the object (a band's own, another's).
bool CanNameSource(const TStrings& Script)
{
    for (int i = 0; i < Script.Count(); ++i) {
        const QString Name = TfrInterpretator::AssignedName(Script.Strings(i));
        if (Name.compare(u"DataSource", Qt::CaseInsensitive) == 0 ||
            Name.endsWith(u".DataSource", Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// The views whose scripts run as Band prints: its own, up to its subreports.
template <typename F>
void ForPrintedViews(const TfrBand* Band, F&& Each)
{
    for (TfrView* V : Band->Objects)
        if (V->ObjectType() != gtSubReport && Band->Parent->ViewBand(V) == Band)
            Each(V);
}

// Band's scripts as its output runs them: its own; its views' when it is
// visible; its child's. With Views off its own alone: a walk's band, whose
// views print with its first record.
bool CanNameSource(const TfrBand* Band, bool Views)
{
    if (CanNameSource(Band->Script))
        return true;
    if (!Views)
        return false;
    bool Can = false;
    ForPrintedViews(Band, [&](const TfrView* V) { Can = Can || CanNameSource(*V->Script()); });
    return Can || (Band->Child && Band->Typ != btPageFooter && CanNameSource(Band->Child, true));
}

// A script run ahead that fails has failed nothing: its band, if it prints,
// reports its own error.
void RunAheadScript(TStrings* Script)
{
    if (!frRunScript || Script->Count() == 0)
        return;
    try {
        frRunScript(Script);
    } catch (const Exception&) {
    }
}

void RunBandAhead(TfrBand* Band, bool Views)
{
    TfrBand* SavedBand = CurBand;
    TfrView* SavedView = CurView;
    CurBand = Band;
    CurView = Band->View;
    RunAheadScript(&Band->Script);
    const bool Visible = Band->View ? Band->View->Visible() : Band->Visible;
    if (Views && Visible) {
        ForPrintedViews(Band, [](TfrView* V) {
            CurView = V;
            RunAheadScript(V->Script());
        });
    }
    if (Views && (Visible || Band->PrintChildIfInvisible) && Band->Child && Band->Typ != btPageFooter)
        RunBandAhead(Band->Child, true);
    CurBand = SavedBand;
    CurView = SavedView;
}

// The line counters a recorded action moves as it plays: a rewind starts the
// band's lines over, an advance counts the record.
void CountPlayed(TfrPage* Page, TfrBand* Band, uint8_t Action)
{
    if (Action == 1) {
        Band->LocalLine = 1;
        Band->ClearMemoCaches();
    } else {
        ++Page->RowCount;
        ++Band->GlobalLine;
        ++Band->LocalLine;
    }
}

// The subreport page whose walks are recorded with their scripts run ahead,
// while one is (TRecordingAhead).
const TfrPage* RecordingAhead = nullptr;

// A band shown while its page's walks are recorded runs its scripts ahead,
// so the scripts run ahead after it see what it leaves, as they will when
// the recorded actions play; what it is answered goes with its action.
std::shared_ptr<const TfrKeptSet> RunRecordedAhead(TfrBand* Band)
{
    TfrAheadState::SetOwner(Band);
    RunBandAhead(Band, true);
    return TfrKeptAnswers::Take(Band);
}

// While a subreport page that has a script able to name a source records its
// walks, each band recorded as shown runs its scripts ahead and the data
// bands' line counters move as they will when the actions play; all is put
// back once the page is recorded, for the play to start where it would.
class TRecordingAhead
{
public:
    explicit TRecordingAhead(TfrPage* Page) : FPage(Page), FRowCount(Page->RowCount)
    {
        for (int Typ : {btMasterData, btDetailData, btSubDetailData})
            for (TfrBand* B = Page->Bands[Typ]; B; B = B->Next)
                FLines.push_back({B, B->LocalLine, B->GlobalLine});
        FSaved = RecordingAhead;
        RecordingAhead = Page;
    }
    ~TRecordingAhead()
    {
        RecordingAhead = FSaved;
        for (const TLines& L : FLines) {
            L.Band->LocalLine = L.Local;
            L.Band->GlobalLine = L.Global;
        }
        FPage->RowCount = FRowCount;
    }
    TRecordingAhead(const TRecordingAhead&) = delete;
    TRecordingAhead& operator=(const TRecordingAhead&) = delete;

    static bool Needed(const TfrPage* Page)
    {
        for (const TfrBand* Head : Page->Bands)
            for (const TfrBand* B = Head; B; B = B->Next)
                if (B->View && CanNameSource(B, true))
                    return true;
        return false;
    }

private:
    struct TLines
    {
        TfrBand* Band;
        int32_t Local, Global;
    };
    TfrAheadState FState;
    TfrPage* FPage;
    int32_t FRowCount;
    std::vector<TLines> FLines;
    const TfrPage* FSaved;
};

} // namespace

// ---------------------------------------------------------------- bands by page

void TfrPage::ShowBand(TfrBand* Band)
{
    if (!BandExists(Band))
        return;
    if (RecMode) {
        RecList.push_back({Band, 0, {}, nullptr});
        if (RecordingAhead == this)
            RecList.back().Answers = RunRecordedAhead(Band);
        return;
    }
    Band->Draw();
}

void TfrPage::ShowBandByName(const QString& AName)
{
    for (TfrBand* Head : Bands)
        for (TfrBand* B = Head; B; B = B->Next)
            if (B->View && AnsiCompareText(B->View->Name(), AName) == 0) {
                B->Draw();
                return;
            }
}

void TfrPage::NewPage()
{
    if (CurReport)
        CurReport->ReportProgress(PageNo + 2);
    if (!PrintingFinalFooters)
        ShowBand(Bands[btColumnFooter]);
    DrawPageFooters();
    CurBottomY = GetBottomBound();
    CheckUsableHeight(this);
    AddPreparedPage(this);
    StartPageTotals(this);
    AppendPage = false;
    ShowBand(Bands[btOverlay]);
    CurY = GetTopBound();
    ShowBand(Bands[btPageHeader]);
    StartColumns();
    FreshY = CurY;
}

// The page's columns start below its header, with or without a column
// header to print there.
void TfrPage::StartColumns()
{
    ColumnTop = CurY;
    ShowBand(Bands[btColumnHeader]);
}

void TfrPage::NewColumn(TfrBand* Band)
{
    if (CurColumn < Columns - 1) {
        ShowBand(Bands[btColumnFooter]);
        ++CurColumn;
        XAdjust += ColumnWidth + ColumnGap;
        CurY = ColumnTop;
        ShowBand(Bands[btColumnHeader]);
        FreshY = CurY;
    } else {
        NewPage();
    }
    if (!Band) {
        FreshY = CurY;
        return;
    }
    // Headers of the groups the band is inside of, outermost first, then a
    // data band's own header.
    TfrBand* Data = IsDataBand(Band->Typ) ? Band : nullptr;
    TfrBand* Stop = nullptr;
    if (Band->Typ == btGroupHeader) {
        Stop = Band;
        Data = GroupDataBand(this, Band);
    }
    if (Data && !(Band->Typ == btGroupHeader && PrintingFinalFooters)) {
        for (TfrBand* G = Data->FirstGroup; G && G != Stop; G = G->NextGroup) {
            if (!(G->Flags & flBandRepeatHeader))
                continue;
            G->Repeating = true;
            ShowBand(G);
            G->Repeating = false;
        }
    }
    if (IsDataBand(Band->Typ) && Band->Header && (Band->Header->Flags & flBandRepeatHeader)) {
        Band->Header->Repeating = true;
        ShowBand(Band->Header);
        Band->Header->Repeating = false;
    }
    // Repeated headers are the page's own too.
    FreshY = CurY;
}

void TfrPage::DrawPageFooters()
{
    CurColumn = 0;
    XAdjust = GetLeftBound();
    TfrBand* Footer = Bands[btPageFooter];
    const int Count = PreparedCount();
    if (PageNo == 0 && !(Footer && (Footer->Flags & flBandOnFirstPage))) {
        PageNo = Count;
        return;
    }
    while (PageNo < Count) {
        if (!(AppendPage && frPrevFooterShown)) {
            FireEndPage(PageNo);
            ShowBand(Footer);
        }
        ++PageNo;
    }
    PageNo = Count;
}

// ---------------------------------------------------------------- data loop

namespace {

class TDataLoop
{
public:
    TDataLoop(TfrPage* Page, int MaxLevel) : FPage(Page), FMaxLevel(MaxLevel) {}
    ~TDataLoop() { Forget(1); }
    TDataLoop(const TDataLoop&) = delete;
    TDataLoop& operator=(const TDataLoop&) = delete;
    void Run(int Level);

private:
    // What a walk has once the scripts before its first record are asked:
    // records, none, or none on a source they named.
    enum class TAsked { Records, Nothing, NoRecord };

    void Walk(TfrBand* Band, int Level);
    int DeepestLevel() const;
    bool Live(size_t Outer) const;
    void ShowList();
    TAsked AskAgain(TfrBand* Band, int Level);
    void Rewind(TfrBand* Band);
    void Advance(TfrBand* Band, bool Printed, bool AtEnd);
    void GroupBreak(TfrBand* Band, bool Printed);
    void StartGroups(TfrBand* First, size_t At);
    int LevelOf(const TfrBand* Band) const;
    void Forget(int Level);

    TfrPage* FPage;
    int FMaxLevel;
    std::vector<TfrBand*> FWaiting;
    std::vector<TfrBand*> FWalking;   // outermost first
    int FShown = 0;                   // bands the waiting list has shown
};

const int LoopDataTypes[] = {btMasterData, btDetailData, btSubDetailData};

// The deepest level with a band left to walk: a level whose bands a script
// all left without a source counts as one the template does not have.
int TDataLoop::DeepestLevel() const
{
    for (int Level = FMaxLevel; Level > 1; --Level)
        for (TfrBand* B = FPage->Bands[LoopDataTypes[Level - 1]]; B; B = B->Next)
            if (B->View && !B->SourceReleased())
                return Level;
    return 1;
}

// Nothing more of a walk prints once a script has left its band, or a band
// whose record it belongs to, without a source, or has moved one of the Outer
// outermost walks to a source without records.
bool TDataLoop::Live(size_t Outer) const
{
    const auto Last = FWalking.begin() + static_cast<std::ptrdiff_t>(std::min(Outer, FWalking.size()));
    return std::all_of(FWalking.begin(), FWalking.end(), [](const TfrBand* B) { return B->DataSet; }) &&
           std::none_of(FWalking.begin(), Last, [](const TfrBand* B) { return B->WalkRanOut(); });
}

// A data band whose walk a script has moved to a source without records
// prints no record, nor what waits below it.
void TDataLoop::ShowList()
{
    const std::vector<TfrBand*> List = std::move(FWaiting);
    FWaiting.clear();
    for (TfrBand* Band : List) {
        if (!Live(0) || Band->WalkRanOut())
            return;
        ++FShown;
        FPage->ShowBand(Band);
        if (Band->WalkRanOut())
            return;
    }
}

// The level of the walk on whose record an asked band prints: its own data
// band's, a group header's that of the band it groups.
int TDataLoop::LevelOf(const TfrBand* Band) const
{
    if (Band->Typ == btGroupHeader)
        if (const TfrBand* Data = GroupDataBand(FPage, Band))
            Band = Data;
    switch (Band->Typ) {
    case btDetailHeader:
    case btDetailData:
        return 2;
    case btSubDetailHeader:
    case btSubDetailData:
        return 3;
    default:
        return 1;
    }
}

// The walk of Level moves to another record or starts over: what the
// scripts run ahead for the bands of that level and deeper were answered was
// for the record they left, and is asked again.
void TDataLoop::Forget(int Level)
{
    TfrKeptAnswers::Forget(
        [&](const TfrBand* B) { return !B || (B->Parent == FPage && LevelOf(B) >= Level); });
}

// The walk's band is the one asked: scripts run ahead name a source for it
// alone, and for no walk already under way.
class TAskingFor
{
public:
    explicit TAskingFor(TfrBand* Band) : FSaved(frAskingFor) { frAskingFor = Band; }
    ~TAskingFor() { frAskingFor = FSaved; }
    TAskingFor(const TAskingFor&) = delete;
    TAskingFor& operator=(const TAskingFor&) = delete;

private:
    TfrBand* FSaved;
};

// Before its first record a walk asks which source the report's scripts name
// for it: a walk under a master record always, so that a master whose detail
// they leave without a record neither prints nor counts, the outermost walk
// only over a source without records. The scripts that would run before
// that record run ahead in the order they would (the bands waiting, its
// group headers, its header, each with its views and child, last its own),
// each seeing what those before it left, against the report as it stands,
// which is put back afterwards (TfrAheadState), but for the source named for
// the walk: a band that finally does not print leaves no trace, and an error
// raised ahead is reported only by a band that prints. What the application
// and the user answer them is kept for their bands' runs (TfrKeptAnswers).
// Where none of those scripts can name a source, nothing runs ahead.
TDataLoop::TAsked TDataLoop::AskAgain(TfrBand* Band, int Level)
{
    const TAsked Now = Band->DataSet->Eof() ? TAsked::Nothing : TAsked::Records;
    if ((FPage->RecMode && RecordingAhead != FPage) || (Level == 1 && Now == TAsked::Records))
        return Now;
    std::vector<TfrBand*> Ask = FWaiting;
    for (TfrBand* G = Band->FirstGroup; G; G = G->NextGroup)
        Ask.push_back(G);
    if (Band->Header)
        Ask.push_back(Band->Header);
    std::erase_if(Ask, [](const TfrBand* B) { return !TfrPage::BandExists(B); });
    if (!CanNameSource(Band, false) &&
        std::none_of(Ask.begin(), Ask.end(), [](const TfrBand* B) { return CanNameSource(B, true); }))
        return Now;
    const int Named = Band->Namings();
    {
        // The walk's own group headers run numbered as they print: StartGroups
        // counts them in only once the walk has a record.
        auto CountGroups = [Band](int By) {
            for (TfrBand* G = Band->FirstGroup; G; G = G->NextGroup) {
                G->LocalLine += By;
                G->GlobalLine += By;
            }
        };
        CountGroups(1);
        const QScopeGuard Uncount([&] { CountGroups(-1); });
        TfrAheadState State;
        TAskingFor For(Band);
        for (TfrBand* B : Ask) {
            TfrAheadState::SetOwner(B);
            RunBandAhead(B, true);
        }
        TfrAheadState::SetOwner(Band);
        RunBandAhead(Band, false);
    }
    if (Band->Namings() == Named || !Band->DataSet)
        return Now;
    if (Band->DataSet->Eof())
        return TAsked::NoRecord;
    Rewind(Band);
    return TAsked::Records;
}

void TDataLoop::Rewind(TfrBand* Band)
{
    Band->DataSet->First();
    if (FPage->RecMode) {
        FPage->RecList.push_back({Band, 1, Band->SourceText(), nullptr});
        if (RecordingAhead == FPage)
            CountPlayed(FPage, Band, 1);
    } else {
        Band->LocalLine = 1;
        Band->ClearMemoCaches();
        Band->GlobalLine = 1;
    }
    for (TfrBand* G = Band->FirstGroup; G; G = G->NextGroup) {
        G->LocalLine = 0;
        G->ClearMemoCaches();
        G->GlobalLine = 0;
        G->GroupValue = Variant::Null();
    }
}

// Queues the headers of group First and the groups inside it at At of the
// waiting list for the record the data source stands on, and keeps the
// value each group starts with: a group none of whose records prints must
// still end where its value changes.
void TDataLoop::StartGroups(TfrBand* First, size_t At)
{
    for (TfrBand* H = First; H; H = H->NextGroup) {
        ++H->LocalLine;
        ++H->GlobalLine;
        FWaiting.insert(FWaiting.begin() + static_cast<std::ptrdiff_t>(At++), H);
    }
    First->InitValues();
}

void TDataLoop::GroupBreak(TfrBand* Band, bool Printed)
{
    const bool AtEnd = Band->DataSet->Eof();
    TfrBand* Broken = nullptr;
    if (AtEnd) {
        Broken = Band->FirstGroup;
    } else {
        for (TfrBand* G = Band->FirstGroup; G && !Broken; G = G->NextGroup) {
            if (G->GroupValue.IsNull() || G->GroupValue.IsEmpty())
                continue;
            const Variant Now = GroupConditionValue(Band, G);
            bool Same = false;
            try {
                Same = VarEquals(Now, G->GroupValue);
            } catch (const Exception&) {
                Same = VarSame(Now, G->GroupValue);
            }
            if (!Same)
                Broken = G;
        }
    }
    if (!Broken)
        return;
    // The footers print with the group's last record. A group whose header
    // still waits printed no record: header and footer are dropped and its
    // number goes to the next group.
    if (!AtEnd)
        Band->DataSet->Prior();
    bool Footers = false;
    // The next group's headers take the dropped ones' place, still before
    // the data band's own header when that waits too.
    size_t At = FWaiting.size();
    for (TfrBand* H = Band->LastGroup; H; H = H->PrevGroup) {
        if (auto It = std::find(FWaiting.begin(), FWaiting.end(), H); It != FWaiting.end()) {
            At = static_cast<size_t>(It - FWaiting.begin());
            FWaiting.erase(It);
            --H->LocalLine;
            --H->GlobalLine;
        } else if (H->Footer) {
            FWaiting.push_back(H->Footer);
            Footers = true;
            if (H != Broken) {
                H->Footer->LocalLine = 0;
                H->Footer->ClearMemoCaches();
            }
        }
        if (H == Broken)
            break;
        H->LocalLine = 0;
        H->ClearMemoCaches();
    }
    if (Footers)
        ShowList();
    if (AtEnd)
        return;
    Band->DataSet->Next();
    if (Broken->NewPageAfter && Broken->Visible)
        FPage->NewPage();
    StartGroups(Broken, std::min(At, FWaiting.size()));
    // The new group's first record is line 1; Advance still counts the
    // record just left when that one printed.
    Band->LocalLine = Printed ? 0 : 1;
}

void TDataLoop::Advance(TfrBand* Band, bool Printed, bool AtEnd)
{
    if (FPage->RecMode) {
        FPage->RecList.push_back({Band, 2, {}, nullptr});
        if (RecordingAhead == FPage)
            CountPlayed(FPage, Band, 2);
        return;
    }
    if (!Printed)
        return;
    ++FPage->RowCount;
    ++Band->GlobalLine;
    ++Band->LocalLine;
    if (!AtEnd && Band->NewPageAfter && Band->Visible)
        FPage->NewPage();
}

void TDataLoop::Run(int Level)
{
    for (TfrBand* Band = FPage->Bands[LoopDataTypes[Level - 1]]; Band && !Stopped() && Live(FWalking.size());
         Band = Band->Next) {
        if (!Band->View || !Band->DataSet)
            continue;
        // A source a script names once the walk has drawn a record is bound after it.
        Band->BeginLoop();
        FWalking.push_back(Band);
        Walk(Band, Level);
        FWalking.pop_back();
        Band->EndLoop();
    }
}

void TDataLoop::Walk(TfrBand* Band, int Level)
{
    const size_t Entry = FWaiting.size();
    const size_t Outer = static_cast<size_t>(Level - 1);
    Forget(Level);
    Rewind(Band);
    const QString Source = Band->SourceText();
    const int Shown = FShown;
    // Under a master record a walk that prints nothing takes back the source
    // the scripts asked ahead named: their bands did not print.
    auto TakeBack = [&] {
        if (Level > 1 && FShown == Shown && Band->DataSet && AnsiCompareText(Band->SourceText(), Source) != 0)
            Band->RebindDataSet(Source);
    };
    const TAsked Asked = AskAgain(Band, Level);
    // A detail walk without a record prints nothing, whatever source the
    // scripts named: its master waits, and is dropped unless it prints with
    // an empty detail.
    if (Asked == TAsked::Nothing || (Asked == TAsked::NoRecord && Level > 1)) {
        TakeBack();
        return;
    }
    if (Band->FirstGroup)
        StartGroups(Band->FirstGroup, FWaiting.size());
    if (Band->Header)
        FWaiting.push_back(Band->Header);
    if (Band->Footer)
        Band->Footer->InitValues();
    // Named a source without records, as when a band before its first record
    // names it as it prints: those bands print, the walk has no record.
    if (Asked == TAsked::NoRecord)
        ShowList();
    while (Live(Outer) && !Band->DataSet->Eof() && !Stopped()) {
        bool Printed = true;
        FWaiting.push_back(Band);
        if (Band->PrintIfSubsetEmpty)
            ShowList();
        if (Level < DeepestLevel()) {
            Run(Level + 1);
            if (!FWaiting.empty()) {
                // The detail had no records.
                if (Band->PrintIfSubsetEmpty) {
                    ShowList();
                } else {
                    FWaiting.erase(std::find(FWaiting.begin(), FWaiting.end(), Band), FWaiting.end());
                    Printed = false;
                }
            }
        } else {
            ShowList();
            // The record's scripts may have named a source for a detail again.
            if (Level < FMaxLevel)
                Run(Level + 1);
        }
        if (!Live(Outer))
            break;
        // A source named before the band printed left it no record: the
        // walk ends there.
        if (Band->WalkRanOut()) {
            Printed = false;
        } else {
            Band->DataSet->Next();
            Forget(Level);
        }
        if (Band->FirstGroup)
            GroupBreak(Band, Printed);
        Advance(Band, Printed, Band->DataSet->Eof());
    }
    if (!Live(Outer) || FWaiting.size() > Entry) {
        // Nothing of this band printed: its headers go unprinted too.
        FWaiting.resize(std::min(Entry, FWaiting.size()));
    } else if (FWaiting.empty() && Band->Footer) {
        // A band above that still waits tells that nothing of this walk
        // printed: its footer would print under no record.
        FPage->ShowBand(Band->Footer);
    }
    TakeBack();
}

bool PageIsEmpty(TfrPage* Page)
{
    TfrBand* Master = Page->Bands[btMasterData];
    if (!Master || !Master->DataSet)
        return false;
    try {
        Master->DataSet->First();
        return Master->DataSet->Eof();
    } catch (const Exception&) {
        return true;
    }
}

} // namespace

void TfrPage::FormPage()
{
    TfrReport* Report = CurReport;
    const bool Manual = Report && Report->OnManualBuild;
    if (Report && !Report->PrintIfEmpty() && PageIsEmpty(this)) {
        if (AppendPage)
            ++PageNo;
        return;
    }
    PrintingFinalFooters = false;
    if (!RecMode) {
        ExecuteScript(Script);
        if (AppendPage && frPrevCurY == frPrevBottomY) {
            AppendPage = false;
            frPrevFooterShown = false;
            PageNo = PreparedCount();
        }
        CurBottomY = AppendPage && frPrevFooterShown ? frPrevBottomY : GetBottomBound();
        CheckUsableHeight(this);
        CurColumn = 0;
        XAdjust = GetLeftBound();
        StartPageTotals(this);
        if (AppendPage) {
            CurY = frPrevCurY;
        } else {
            AddPreparedPage(this);
            CurY = GetTopBound();
            ShowBand(Bands[btOverlay]);
            ShowBand(Bands[btNone]);
        }
        const int PagesBefore = PreparedCount();
        const int TitleY = CurY;
        if (!Manual)
            ShowBand(Bands[btReportTitle]);
        // Below a title a band that does not fit still gains from a new page.
        FreshY = CurY == TitleY ? -2 : -1;
        if (PreparedCount() == PagesBefore) {
            if (Bands[btPageHeader]->Flags & flBandOnFirstPage)
                ShowBand(Bands[btPageHeader]);
            StartColumns();
            if (FreshY == -2)
                FreshY = CurY;
        }
    }

    if (!Manual) {
        std::optional<TRecordingAhead> Ahead;
        if (RecMode && TRecordingAhead::Needed(this))
            Ahead.emplace(this);
        int MaxLevel = 0;
        for (int Level : {1, 2, 3}) {
            const int Typ = Level == 1 ? btMasterData : Level == 2 ? btDetailData : btSubDetailData;
            if (BandExists(Bands[Typ]))
                MaxLevel = Level;
        }
        if (MaxLevel > 0)
            TDataLoop(this, MaxLevel).Run(1);
    }

    if (RecMode)
        return;
    if (Manual) {
        if (CurReport->OnManualBuild)
            CurReport->OnManualBuild(this);
        if (MasterReport && MasterReport != CurReport && MasterReport->OnManualBuild)
            MasterReport->OnManualBuild(this);
    } else {
        PrintingFinalFooters = true;
        ShowBand(Bands[btColumnFooter]);
        TfrBand* ColumnFooter = Bands[btColumnFooter];
        const int SavedHeight = ColumnFooter->DY;
        ColumnFooter->DY = 0;
        ShowBand(Bands[btReportSummary]);
        ColumnFooter->DY = SavedHeight;
        PrintingFinalFooters = false;
    }
    frPrevCurY = CurColumn > 0 ? GetBottomBound() : CurY;
    frPrevBottomY = CurBottomY;
    CurColumn = 0;
    XAdjust = GetLeftBound();
    const int Before = PageNo;
    TfrBand* Footer = Bands[btPageFooter];
    bool FooterShown = false;
    if (!Manual && ((PageNo == 0 && (Footer->Flags & flBandOnFirstPage)) || (Footer->Flags & flBandOnLastPage))) {
        const uint16_t Saved = Footer->Flags;
        Footer->Flags |= flBandOnFirstPage;
        DrawPageFooters();
        Footer->Flags = Saved;
        FooterShown = BandExists(Footer);
    }
    // Read by DrawPageFooters above with the page before's value: a page
    // continued on a page that shows its footer already prints no second one
    // at the same place, and the shared page keeps counting as footed.
    frPrevFooterShown = FooterShown || (AppendPage && frPrevFooterShown);
    FireEndPage(Before);
    PageNo = Before + 1;
    LastBand = nullptr;
}

bool TfrPage::PlayRecList()
{
    while (RecPos < static_cast<int>(RecList.size())) {
        const TfrRecAction Action = RecList[RecPos];
        TfrBand* Band = Action.Band;
        switch (Action.Action) {
        case 0:
            if (TfrBand* Pending = PendingSubReportBand) {
                if (Pending->ResumeSubReports())
                    return true;
                if (Pending == Band) {
                    ++RecPos;
                    continue;
                }
            }
            {
                const TfrKeptAnswers::TGiven Given(Action.Answers);
                if (Band->Draw())
                    return true;
            }
            break;
        case 1:
            Band->PlayOnSource(Action.Source);
            if (Band->DataSet)
                Band->DataSet->First();
            CountPlayed(this, Band, 1);
            break;
        default:
            if (Band->DataSet)
                Band->DataSet->Next();
            CountPlayed(this, Band, 2);
            break;
        }
        ++RecPos;
    }
    return false;
}
