/*
 * Drives the designer's page and file commands through the modal seam: adding, removing and moving
 * pages, Save as in each of its four filters, Save, Open and Preview. After each command the tests
 * check the report, the bytes on disk, and the designer's file name and modified flag. The fixture
 * builds pages that each carry one memo, joined by subreports, and Links() reports the memo each
 * subreport reaches, so a page move is checked by where links lead rather than by page numbers.
 * File requests are answered by handlers that set FilterIndex, and that is how a format is chosen.
 * Parameterised suites cover Save as by filter, Open failures and page-option input.
 */
#include "DesignerTestUtil.h"

#include "platform/gui/ComCtrls.h"
#include "platform/gui/FontDialog.h"
#include "report/designer/FR_Insp.h"
#include "report/designer/FR_Templ.h"
#include "report/designer/FR_pgopt.h"
#include "report/engine/FR_EMFPages.h"
#include "report/engine/FR_Preview.h"
#include "report/engine/FR_SubReportView.h"
#include "report/engine/FR_Utils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace designertest {
namespace {

class FileCommandsTest : public TDesignerTest
{
protected:
    // Page p gets a memo "M<p>"; "p>q" puts on page p a subreport showing page q.
    void MakePages(int Count, const QStringList& Links = {})
    {
        // Pages are added until Count exist. Each page p then gets memo M<p> as its object 0,
        // which Links reads.
        while (Report.Pages()->Count() < Count)
            Report.Pages()->Add();
        for (int p = 0; p < Count; ++p) {
            auto M = CreateViewByType(gtMemo, QString());
            M->SetName(QStringLiteral("M%1").arg(p));
            Report.Pages()->Pages(p)->Add(std::move(M));
        }
        for (const QString& L : Links) {
            auto S = CreateViewByType(gtSubReport, QString());
            // For link "0>2" the subreport is named S02, sits on page 0 and shows page 2. left(1)
            // and right(1) read single digits only.
            S->SetName(QStringLiteral("S") + L.left(1) + L.right(1));
            static_cast<TfrSubReportView*>(S.get())->SetSubPage(L.right(1).toInt());
            Report.Pages()->Pages(L.left(1).toInt())->Add(std::move(S));
        }
    }

    // "S02>M2" for each subreport: the memo on the page it shows.
    QString Links() const
    {
        // Walks every page's objects in order. A SubPage at or past the page count prints "?", so
        // a link left dangling after a removal is visible.
        QStringList L;
        for (int p = 0; p < Report.Pages()->Count(); ++p)
            for (int i = 0; i < Report.Pages()->Pages(p)->Count(); ++i)
                if (auto* S = dynamic_cast<TfrSubReportView*>(Report.Pages()->Pages(p)->Objects(i)))
                    L << S->Name() + u'>'
                             + (S->SubPage() < Report.Pages()->Count()
                                    ? Report.Pages()->Pages(S->SubPage())->Objects(0)->Name()
                                    : QStringLiteral("?"));
        return L.join(u' ');
    }

    QString Path(const QString& Name) const { return Dir.filePath(Name); }

    QTemporaryDir Dir;
};

TEST_F(FileCommandsTest, RemovingPageTwoOfFourDropsItsSubreportsAndRenumbersLaterOnes)
{
    // Page 0 holds S01, S02 and S03. Removing page 1 must drop S01, and pages 2 and 3 become 1 and
    // 2, so S02 and S03 must still reach M2 and M3.
    MakePages(4, {QStringLiteral("0>1"), QStringLiteral("0>2"), QStringLiteral("0>3")});
    Open();
    Designer->SetCurPage(1);
    // The removal's confirmation is answered Yes; no form handler is needed.
    TModalHandlers H(nullptr, [](const TMessageRequest&) { return mrYes; });
    Designer->PgB2Click();
    EXPECT_EQ(Report.Pages()->Count(), 3);
    EXPECT_EQ(Links(), QStringLiteral("S02>M2 S03>M3"));
    EXPECT_EQ(Designer->Tab1->count(), 3);
    // The tab of page 1 carries the name of the subreport that shows it, S02, which now reaches M2
    // there.
    EXPECT_EQ(Designer->Tab1->tabText(1), QStringLiteral("S02"));
    // Choosing a tab shows its page.
    Designer->Tab1->SetTabIndex(2);
    EXPECT_EQ(Designer->CurPageIndex(), 2);
}

TEST_F(FileCommandsTest, DraggingTabOneOntoThreeKeepsWhatSubreportsShow)
{
    // A cycle: S10 on page 1 shows page 0, S21 on page 2 shows page 1, and S02 on page 0 shows
    // page 2.
    MakePages(3, {QStringLiteral("1>0"), QStringLiteral("2>1"), QStringLiteral("0>2")});
    Open();
    const QString Before = Links();
    const QRect Target = Designer->Tab1->tabRect(2);
    // Dropping page 0 onto the centre of tab 2 moves M0's page to index 2, and the designer
    // follows it there.
    Designer->Tab1DragDrop(Target.center().x(), Target.center().y());
    EXPECT_EQ(Report.Pages()->Pages(2)->Objects(0)->Name(), QStringLiteral("M0"));
    EXPECT_EQ(Designer->CurPageIndex(), 2);
    // Both lists are sorted because Links orders names by page, and the move changes that order.
    // Each subreport must still reach the same memo.
    QStringList B = Before.split(u' '), A = Links().split(u' ');
    B.sort();
    A.sort();
    EXPECT_EQ(A, B);
}

TEST_F(FileCommandsTest, CancelledNewPageIsRemovedAgain)
{
    Open();
    // The new page's dialog is cancelled, so the page that was added is removed again: one page
    // and one tab remain.
    TModalHandlers H([](TForm*) { return mrCancel; }, nullptr);
    Designer->PgB1Click();
    EXPECT_EQ(Report.Pages()->Count(), 1);
    EXPECT_EQ(Designer->Tab1->count(), 1);
}

struct TSaveRow
{
    const char* Name;
    // Index set on the save request, which chooses the format.
    int Filter;
    // Whether TemplateDir points at "tpl" during Save as.
    bool InTemplateDir;
    // Typed is the name the request answers with. File is the path expected on disk, relative to
    // Dir.
    const char* Typed, *File;
    // Whether the designer takes File as its name, and the modified flag it keeps after saving.
    bool NameFollows, Modified;
    // What Save after a change writes, "form" or "xml" into File, or "" when
    // it asks for a name.
    const char* Saved;
};

class SaveAsTest : public FileCommandsTest, public ::testing::WithParamInterface<TSaveRow>
{
};

TEST_P(SaveAsTest, FilterDecidesFileNameAndStateAndWhatSaveWritesNext)
{
    const TSaveRow& Row = GetParam();
    Open();
    Build(QStringLiteral("Memo1 10,10 96x20"));
    Designer->SetModified(true);
    QDir(Dir.path()).mkdir(QStringLiteral("tpl"));
    // "tpl" is made in every row, but it becomes TemplateDir only where the row says so.
    TemplateDir = Row.InTemplateDir ? Path(QStringLiteral("tpl")) : QString();
    int Asked = 0;
    // Only the first request gets a name. Later ones answer empty, which cancels them, and Asked
    // counts every request.
    TModalHandlers H([](TForm*) { return mrOk; }, nullptr, [&](const TFileRequest& R) {
        R.FilterIndex = Row.Filter;
        return Asked++ == 0 ? Path(QString::fromLatin1(Row.Typed)) : QString();
    });
    Designer->N20Click();
    TemplateDir.clear();
    const QString File = Path(QString::fromLatin1(Row.File));
    EXPECT_TRUE(QFile::exists(File));
    // Rows whose name does not follow keep engine string 55209, the name the start-folder test
    // below uses for a report with no file.
    EXPECT_EQ(Designer->FileName(), Row.NameFollows ? File : LoadEngineString(55209));
    EXPECT_EQ(Designer->GetModified(), Row.Modified);
    const QString Saved = QString::fromLatin1(Row.Saved);
    // In this window, and in the next one the report opens with its name.
    for (int Later = 1; Later <= 2; ++Later) {
        const QString View = QStringLiteral("Later%1").arg(Later);
        SCOPED_TRACE(View.toStdString());
        if (Later == 2) {
            // The second round opens a new designer on the same report, to check that the name and
            // the format of the next Save carry over.
            Designer.reset();
            Open();
            EXPECT_EQ(Designer->FileName(), Row.NameFollows ? File : LoadEngineString(55209));
        }
        Build(View + QStringLiteral(" 10,40 96x20"));
        Designer->SetModified(true);
        const int AskedBefore = Asked;
        Designer->FileBtn3Click();
        // Save asks for a name exactly when Saved is empty. That request gets the empty answer, so
        // nothing is written and the round ends.
        EXPECT_EQ(Asked - AskedBefore, Saved.isEmpty() ? 1 : 0);
        if (Saved.isEmpty())
            continue;
        QFile F(File);
        ASSERT_TRUE(F.open(QIODevice::ReadOnly));
        const QByteArray Bytes = F.readAll();
        EXPECT_TRUE(Bytes.contains(View.toLatin1()));
        EXPECT_EQ(Bytes.startsWith("<?xml") ? QStringLiteral("xml") : QStringLiteral("form"), Saved);
        // The temporary directory holds File alone, so Save wrote over it and created no sibling.
        EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files).join(u' '), QFileInfo(File).fileName());
        EXPECT_EQ(Designer->GetModified(), Row.Modified);
    }
}

// Worked: in the first template row, the typed "a.frf" becomes tpl/a.frf.frt. The template
// extension is appended, and the file goes into the template dir rather than beside the typed
// name.
const TSaveRow SaveRows[] = {
    {"Form", 1, false, "a", "a.frf", true, false, "form"},
    // The designer cannot open its XML form: the report stays modified.
    {"Xml", 2, false, "Z", "Z.fr3", true, true, "xml"},
    {"TemplateGoesToTemplateDir", 3, true, "a.frf", "tpl/a.frf.frt", false, false, ""},
    {"TemplateBesideWithoutDir", 3, false, "b", "b.frt", false, false, ""},
    {"DictionaryKeepsState", 4, false, "a", "a.frd", false, true, ""},
};
INSTANTIATE_TEST_SUITE_P(Designer, SaveAsTest, ::testing::ValuesIn(SaveRows),
                         [](const auto& Info) { return std::string(Info.param.Name); });

struct TOpenRow
{
    const char* Name;
    std::function<QString(const QString& Dir)> MakeFile;   // the path the user picks
};

class OpenFailureTest : public FileCommandsTest, public ::testing::WithParamInterface<TOpenRow>
{
};

TEST_P(OpenFailureTest, KeepsTheReportNameAndState)
{
    Open();
    Build(QStringLiteral("Memo1 10,10 96x20; Memo2 10,40 96x20"));
    Designer->SetFileName(Path(QStringLiteral("kept.frf")));
    Designer->SetModified(true);
    const QString Picked = GetParam().MakeFile(Dir.path());
    // CurReport and frPasswordQuery are globals used while reading. The query supplies "wrong" and
    // is cleared right after, so later tests do not see it.
    CurReport = &Report;
    frPasswordQuery = [](QString& P) {
        P = QStringLiteral("wrong");
        return true;
    };
    // Questions are answered No, and the file request answers the row's path.
    TModalHandlers H(nullptr, [](const TMessageRequest&) { return mrNo; },
                     [&](const TFileRequest&) { return Picked; });
    Designer->FileBtn2Click();
    frPasswordQuery = nullptr;
    // A failed Open must leave the pages, the file name and the modified flag as set above. The
    // last message must name the path that was picked.
    EXPECT_EQ(PageText(), QStringLiteral("Memo1 10,10 96x20; Memo2 10,40 96x20"));
    EXPECT_EQ(Designer->FileName(), Path(QStringLiteral("kept.frf")));
    EXPECT_TRUE(Designer->GetModified());
    ASSERT_FALSE(TModalSeam::Messages().empty());
    EXPECT_TRUE(TModalSeam::Messages().back().Text.contains(Picked)) << TModalSeam::Messages().back().Describe().toStdString();
}

// Three ways to fail: a path that does not exist, a file whose bytes are not a form, and a form
// locked with a password other than the one supplied.
const TOpenRow OpenRows[] = {
    {"Missing", [](const QString& D) { return D + QStringLiteral("/none.frf"); }},
    {"Damaged",
     [](const QString& D) {
         QFile F(D + QStringLiteral("/bad.frf"));
         F.open(QIODevice::WriteOnly);
         F.write("\x19junk that is no report form");
         return F.fileName();
     }},
    {"WrongPassword",
     [](const QString& D) {
         TfrReport Other;
         Other.Pages()->Add();
         Other.ReportPasswordProtected = true;
         Other.ReportPassword = QStringLiteral("right");
         Other.SaveToFile(D + QStringLiteral("/locked.frf"));
         return D + QStringLiteral("/locked.frf");
     }},
};
INSTANTIATE_TEST_SUITE_P(Designer, OpenFailureTest, ::testing::ValuesIn(OpenRows),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// A report read with an add-in view left out, through the designer's Open or
// by the program before its print and 单据设计, is never saved over its file.
TEST_F(FileCommandsTest, UnpluggedAddInReportOpensWholeAndIsNotSavedOverWithoutSaveAs)
{
    // A memo stored as an add-in names a class no application registered.
    const QString Name = Path(QStringLiteral("addin.frf"));
    {
        TfrReport Other;
        Other.Pages()->Add();
        for (const char* View : {"Memo1", "Stamp1"}) {
            auto V = CreateViewByType(gtMemo, QString());
            V->SetName(QString::fromLatin1(View));
            V->SetBounds(10, 10, 96, 20);
            Other.Pages()->Pages(0)->Add(std::move(V));
        }
        // Stamp1 is saved with the add-in type, so reading the form skips it and only Memo1
        // remains.
        Other.Pages()->Pages(0)->Objects(1)->SetObjectType(gtAddIn);
        Other.ReportName = QStringLiteral("Kept");
        Other.ReportPasswordProtected = true;
        Other.ReportPassword = QStringLiteral("right");
        Other.SaveToFile(Name);
    }
    QFile F(Name);
    ASSERT_TRUE(F.open(QIODevice::ReadOnly));
    const QByteArray Before = F.readAll();
    F.close();
    Report.SetShowProgress(false);
    // The same file reaches the designer two ways: loaded and prepared by the program before Open,
    // or through the designer's own Open.
    for (bool ByProgram : {true, false}) {
        SCOPED_TRACE(ByProgram ? "read by the program" : "opened in the designer");
        CurReport = &Report;
        TModalSeam::ClearMessages();
        int Asked = 0, SaveAs = 0;
        // Counts password prompts. One is expected either way, even though the program's path
        // prepares twice.
        frPasswordQuery = [&](QString& P) {
            ++Asked;
            P = QStringLiteral("right");
            return true;
        };
        QString Picked = Name;
        TModalHandlers H(nullptr, [](const TMessageRequest&) { return mrOk; }, [&](const TFileRequest& R) {
            SaveAs += R.Save;
            // R.Save tells Save as apart from Open. Save as is cancelled with an empty name, and
            // SaveAs counts how often it was asked.
            return R.Save ? QString() : Picked;
        });
        if (ByProgram) {
            // A print prepares twice (PrepareReport, then ShowReport) before the
            // designer opens on the same report.
            ASSERT_TRUE(Report.LoadFromFile(Name));
            ASSERT_TRUE(Report.PrepareReport());
            ASSERT_TRUE(Report.PrepareReport());
            Open();
        } else {
            Open();
            Designer->FileBtn2Click();
        }
        frPasswordQuery = nullptr;
        EXPECT_EQ(QStringLiteral("%1 %2 %3 %4").arg(Asked).arg(Report.ReportName, Report.ReportPassword)
                      .arg(Report.ReportPasswordProtected),
                  QStringLiteral("1 Kept right 1"));
        EXPECT_EQ(PageText(), QStringLiteral("Memo1 10,10 96x20"));
        EXPECT_TRUE(TModalSeam::MessageTexts().join(u' ').contains(QStringLiteral("non-plugged")));
        Designer->SetModified(true);
        // Save on a report with skipped views goes to Save as instead of writing the file. That is
        // cancelled, so the report stays modified and the bytes still equal Before.
        Designer->FileBtn3Click();
        EXPECT_EQ(SaveAs, 1);
        EXPECT_TRUE(Designer->GetModified());
        ASSERT_TRUE(F.open(QIODevice::ReadOnly));
        EXPECT_EQ(F.readAll(), Before);
        F.close();

        // A failed Open puts the report back with its mark: the next session
        // of the designer on it saves through Save as too.
        Picked = Path(QStringLiteral("bad.frf"));
        QFile Bad(Picked);
        ASSERT_TRUE(Bad.open(QIODevice::WriteOnly));
        Bad.write("\x19junk that is no report form");
        Bad.close();
        // The junk file fails to load, and ViewsSkipped is still set afterwards. A new designer
        // then sends Save to Save as too, which makes the count 2.
        Designer->FileBtn2Click();
        EXPECT_TRUE(Report.ViewsSkipped());
        Designer.reset();
        Open();
        Designer->SetModified(true);
        Designer->FileBtn3Click();
        EXPECT_EQ(SaveAs, 2);
        ASSERT_TRUE(F.open(QIODevice::ReadOnly));
        EXPECT_EQ(F.readAll(), Before);
        F.close();
        Designer.reset();
        // The designer and the global frDesigner are both cleared before the next pass opens its
        // own.
        frDesigner = nullptr;
    }
}

TEST_F(FileCommandsTest, FailedSaveKeepsOldBytesAndTheWindowOpen)
{
    Open();
    const QString Name = Path(QStringLiteral("r.frf"));
    Report.SaveToFile(Name);
    CurReport = &Report;
    QFile F(Name);
    F.open(QIODevice::ReadOnly);
    const QByteArray Old = F.readAll();
    F.close();
    Designer->SetFileName(Name);
    Designer->SetModified(true);
    // The handler answers Yes when closing asks to save. The save fails, so FormCloseQuery returns
    // false, the flag stays set, and the old bytes remain.
    Report.ReportComment = QString(70000, u'x');   // too long for the form's record
    TModalHandlers H(nullptr, [](const TMessageRequest&) { return mrYes; });
    EXPECT_FALSE(Designer->FormCloseQuery());
    EXPECT_TRUE(Designer->GetModified());
    F.open(QIODevice::ReadOnly);
    EXPECT_EQ(F.readAll(), Old);
    EXPECT_TRUE(TModalSeam::Messages().back().Text.contains(Name));
}

TEST_F(FileCommandsTest, ReportSavedInEveryFormatReopensAndPreviews)
{
    Report.SetShowProgress(false);
    Open();
    Build(QStringLiteral("Band1 band 0,40 600x40; Memo1 10,44 96x20"));
    int Filter = 1;
    QStringList Shown;
    TModalHandlers H(
        [&](TForm* F) {
            Shown << QString::fromLatin1(typeid(*F).name());
            return mrOk;
        },
        [](const TMessageRequest&) { return mrNo; },
        [&](const TFileRequest& R) {
            R.FilterIndex = Filter;
            return Path(R.Save ? QStringLiteral("r") : QStringLiteral("r.frf"));
        });
    // Save as runs under filters 4, 3, 2, 1; the request answers "r", so each filter adds its own
    // extension. Form runs last, so the designer's name ends as r.frf.
    for (Filter = 4; Filter >= 1; --Filter)
        Designer->N20Click();
    for (const char* Ext : {"frf", "fr3", "frt", "frd"})
        EXPECT_TRUE(QFile::exists(Path(QStringLiteral("r.") + QString::fromLatin1(Ext)))) << Ext;
    // A new report leaves the page empty. Questions get No, so nothing is saved first.
    Designer->FileBtn1Click();
    EXPECT_EQ(Page()->Count(), 0);
    Filter = 1;
    // Open is not a save request, so it is answered with r.frf, written by the Form filter.
    Designer->FileBtn2Click();
    EXPECT_TRUE(Page()->FindObject(QStringLiteral("Band1")));
    EXPECT_TRUE(PageText().endsWith(QStringLiteral("Memo1 10,44 96x20")));
    EXPECT_EQ(Designer->FileName(), Path(QStringLiteral("r.frf")));
    Shown.clear();
    // Preview must show the preview form among the modal forms.
    Designer->FileBtn4Click();
    EXPECT_TRUE(Shown.join(u' ').contains(QStringLiteral("TfrPreviewForm"))) << Shown.join(u' ').toStdString();
}

// The preview's Save and the designer's Save as add the format's extension to
// the name typed, and leave a file whose name differs after the last dot, or
// only in the letter case of its extension, alone.
TEST_F(FileCommandsTest, SavedNameIsTheTypedNameWithTheFormatsExtension)
{
    const struct
    {
        const char* Typed;
        const char* Written;   // by the preview, then by Save as in its four formats
    } Rows[] = {
        {"报表 v1.2", "报表 v1.2.frp|报表 v1.2.frf|报表 v1.2.fr3|报表 v1.2.frt|报表 v1.2.frd"},
        {"报表.FRF", "报表.FRF.frp|报表.FRF|报表.FRF.fr3|报表.FRF.frt|报表.FRF.frd"},
        {"报表.frp", "报表.frp|报表.frp.frf|报表.frp.fr3|报表.frp.frt|报表.frp.frd"},
        {"v1.0/报表", "v1.0/报表.frp|v1.0/报表.frf|v1.0/报表.fr3|v1.0/报表.frt|v1.0/报表.frd"},
        {"报表.", "报表.frp|报表.frf|报表.fr3|报表.frt|报表.frd"},
        // Beside "账单.fr3", another file here.
        {"账单.FR3", "账单.FR3.frp|账单.FR3.frf|账单.FR3|账单.FR3.frt|账单.FR3.frd"},
    };
    QDir(Dir.path()).mkdir(QStringLiteral("v1.0"));
    // These differ from a typed name after the last dot, or only in the case of the extension.
    // Each must still read "kept" at the end.
    const char* const Kept[] = {"报表 v1.frp", "报表 v1.frf", "报表 v1.fr3", "报表 v1.frt", "报表 v1.frd", "账单.fr3"};
    for (const char* Name : Kept) {
        QFile F(Path(QString::fromUtf8(Name)));
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write("kept");
    }
    TfrReport Prepared;
    // A prepared report of one page, so the preview has something to save. Paper stays on the
    // stack for the whole test.
    TfrPage Paper(9, 2100, 2970, frNoBin, poPortrait);
    Prepared.EMFPages()->Insert(0, &Paper);
    TfrPreviewForm Preview;
    Open();
    TemplateDir.clear();
    QString Typed;
    int Filter = 1;
    TModalHandlers H([](TForm*) { return mrOk; }, [](const TMessageRequest&) { return mrOk; },
                     [&](const TFileRequest& R) {
                         R.FilterIndex = Filter;
                         return Path(Typed);
                     });
    for (const auto& Row : Rows) {
        SCOPED_TRACE(Row.Typed);
        Typed = QString::fromUtf8(Row.Typed);
        // The preview's Save writes .frp. Save as then writes under each filter in turn, and the
        // designer's name must be a file that exists.
        Preview.Connect(&Prepared);
        Preview.SaveBtnClick();
        Preview.Disconnect();
        for (Filter = 1; Filter <= 4; ++Filter) {
            Designer->N20Click();
            // The designer names the file it wrote.
            EXPECT_TRUE(QFile::exists(Designer->FileName())) << Designer->FileName().toStdString();
        }
        // Worked: "报表." loses the trailing dot, giving 报表.frp. "v1.0/报表" keeps the dot in the
        // folder's name and gets .frf etc. appended. "报表.FRF" under the Form filter is written as
        // typed.
        for (const QString& Written : QString::fromUtf8(Row.Written).split(u'|'))
            EXPECT_TRUE(QFile::exists(Path(Written))) << Written.toStdString();
    }
    for (const char* Name : Kept) {
        QFile F(Path(QString::fromUtf8(Name)));
        ASSERT_TRUE(F.open(QIODevice::ReadOnly));
        EXPECT_EQ(F.readAll(), QByteArray("kept")) << Name;
    }
}

TEST_F(FileCommandsTest, NoPreviewAfterAFailedPreparation)
{
    // The only page is a dialog page. Cancelling it fails the preparation, so no preview opens and
    // the designer stays on the same page.
    Report.Pages()->Pages(0)->PageType = ptDialog;
    Report.SetShowProgress(false);
    Open();
    QStringList Shown;
    TModalHandlers H([&](TForm* F) {
        Shown << QString::fromLatin1(typeid(*F).name());
        return mrCancel;   // the dialog page is cancelled
    }, nullptr);
    Designer->FileBtn4Click();
    EXPECT_FALSE(Shown.join(u' ').contains(QStringLiteral("TfrPreviewForm")));
    EXPECT_EQ(Designer->Page, Page());
}

// A template saved when a custom landscape sheet's sides were read turned:
// 60 mm side margins, which fit 300 mm across, on a sheet that prints 100 mm
// across. The designer opens it as it stands, so that they can be corrected;
// its preview, in one pass and in two, says what does not fit.
TEST_F(FileCommandsTest, TemplateWhoseMarginsDoNotFitItsPaperOpensAndSaysWhyItDoesNotPrint)
{
    const QString Name = Path(QStringLiteral("Bill.frf"));
    Report.SetShowProgress(false);
    Open();
    for (const bool TwoPass : {false, true}) {
        SCOPED_TRACE(TwoPass ? "two passes" : "one pass");
        {
            TfrReport Old;
            CurReport = &Old;
            Old.Pages()->Add();
            TfrPage* P = Old.Pages()->Pages(0);
            // Custom 1000x3000 in landscape, with both side margins 216. The message below prints
            // these as 100 mm wide with 60 mm margins: 216 / 60 = 3.6 units per mm.
            P->ChangePaper(frCustomPaper, 1000, 3000, frNoBin, poLandscape);
            P->LeftMargin = P->RightMargin = 216;
            auto Band = CreateViewByType(gtBand, QString());
            Band->SetName(QStringLiteral("Band1"));
            Band->SetBounds(0, 40, 300, 40);
            P->Add(std::move(Band));
            Old.SetDoublePass(TwoPass);
            Old.SaveToFile(Name);
        }
        CurReport = &Report;
        TModalSeam::ClearMessages();
        QStringList Shown;
        TModalHandlers H(
            [&](TForm* F) {
                Shown << QString::fromLatin1(typeid(*F).name());
                return mrOk;
            },
            [](const TMessageRequest&) { return mrOk; }, [&](const TFileRequest&) { return Name; });
        Designer->FileBtn2Click();
        // Opening shows no message and keeps the margins as saved, so they can be edited.
        EXPECT_EQ(TModalSeam::MessageTexts(), QStringList());
        EXPECT_EQ(Designer->FileName(), Name);
        // Its band spans the sheet as it prints: 361 pixels, 100 mm.
        EXPECT_EQ(QStringLiteral("%1 %2x%3 %4 %5,%6 ").arg(Page()->Size).arg(Page()->Width).arg(Page()->Height)
                          .arg(Page()->Orientation).arg(Page()->LeftMargin).arg(Page()->RightMargin)
                      + PageText(),
                  QStringLiteral("256 1000x3000 1 216,216 Band1 0,40 361x40"));
        // Preview fails preparation with one message that gives both margins and the paper width.
        // No preview form opens, with one pass or two.
        Designer->FileBtn4Click();
        EXPECT_EQ(TModalSeam::MessageTexts(),
                  QStringList{QStringLiteral("An error occured during calculating\r\rReport: \r\rPage1: The margins "
                                             "leave no room on the paper. Left margin 60 mm and right margin 60 mm "
                                             "on a paper 100 mm wide.")});
        EXPECT_FALSE(Shown.join(u' ').contains(QStringLiteral("TfrPreviewForm")));
    }
}

// Open and Save as start in the folder of the open template, or in the
// program's templates while the report has no file.
TEST_F(FileCommandsTest, OpenAndSaveAsStartWhereTheTemplatesAre)
{
    Open();
    QStringList Started;
    TModalHandlers H(nullptr, nullptr, [&](const TFileRequest& R) {
        Started << R.InitialDir;
        return QString();
    });
    // The no-file name, then a path in a subfolder with a non-ASCII name. Each goes through Open,
    // then Save as, and both are cancelled by the empty answer.
    for (const QString& Name : {LoadEngineString(55209), Path(QStringLiteral("子目录/Bill.frf"))}) {
        Designer->SetFileName(Name);
        Designer->FileBtn2Click();
        Designer->N20Click();
    }
    const QString Frf = QCoreApplication::applicationDirPath() + QStringLiteral("/Frf");
    // Frf under the application directory for the unsaved report, then the template's own folder,
    // once per command.
    EXPECT_EQ(Started, (QStringList{Frf, Frf, Path(QStringLiteral("子目录")), Path(QStringLiteral("子目录"))}));
}

// While the preview's preparation, a page edit from the preview or a load
// frees the report's pages and views, the inspector beside them shows none of
// them, however often it repaints; then it shows the page the designer is on.
TEST_F(FileCommandsTest, InspectorHoldsNoFreedObjectWhilePagesAreReplaced)
{
    Report.SetShowProgress(false);
    Open();
    // Memo1 is selected, so the inspector starts on it.
    Build(QStringLiteral("Band1 band 0,40 600x40 bt0; Memo1 10,44 96x20 sel text=甲"));
    Designer->FillInspector();
    Designer->InspForm->show();
    // Name in the object box, whether rows are listed, the box's text; painted first.
    const auto Shown = [](TfrInspForm* I) {
        I->CB1()->grab();
        return I->ObjectName + (I->GetCount() > 0 ? QStringLiteral("|rows|") : QStringLiteral("|none|")) +
               I->CB1()->currentText();
    };
    ASSERT_EQ(Shown(Designer->InspForm), QStringLiteral("Memo1|rows|Memo1"));
    QStringList Seen;
    TModalHandlers H(
        [&](TForm* F) {
            // While preparing, the outer inspector must show nothing. EditPageClick then opens a
            // nested designer, where the outer inspector is still empty and the nested one shows
            // Page1.
            if (auto* Preview = dynamic_cast<TfrPreviewForm*>(F)) {
                Seen << QStringLiteral("preview ") + Shown(Designer->InspForm);
                Preview->EditPageClick();
            } else if (auto* Nested = dynamic_cast<TfrDesignerForm*>(F)) {
                Seen << QStringLiteral("page edit ") + Shown(Designer->InspForm) + u' ' + Shown(Nested->InspForm);
            }
            return mrOk;
        },
        [&](const TMessageRequest&) {
            Seen << QStringLiteral("load ") + Shown(Designer->InspForm);
            return mrOk;
        },
        [&](const TFileRequest&) {
            QFile F(Path(QStringLiteral("newer.frf")));
            F.open(QIODevice::WriteOnly);
            F.write("\x63 a form of a later version");
            return F.fileName();
        });
    Designer->SetModified(true);
    Designer->FileBtn4Click();
    // The page edit from the preview leaves the template's own changes unsaved.
    EXPECT_TRUE(Designer->GetModified());
    Seen << QStringLiteral("after ") + Shown(Designer->InspForm);
    // Cleared so that Open does not ask to save the changes first.
    Designer->SetModified(false);
    Designer->FileBtn2Click();
    EXPECT_EQ(Seen.join(QStringLiteral("; ")),
              QStringLiteral("preview |none|; page edit |none| Page1|rows|Page1; after Page1|rows|Page1; load |none|; "
                             "load Page1|rows|Page1"));
}

struct TPageOptionsRow
{
    const char* Name;
    std::function<void(TfrPgoptForm*)> Act;
    // Orientation, then margins as left,top,right,bottom, then column gap and columns.
    const char* Page;   // "orientation margins gap columns"
};

class PageOptionsTest : public FileCommandsTest, public ::testing::WithParamInterface<TPageOptionsRow>
{
};

TEST_P(PageOptionsTest, ReadsEveryBoxBeforeStoring)
{
    // 18 is shown in E3 as "5", which the test checks before acting.
    Page()->LeftMargin = 18;
    Open();
    QString Shown;
    TModalHandlers H(
        [&](TForm* F) {
            auto* P = dynamic_cast<TfrPgoptForm*>(F);
            Shown = P->E3->text();
            GetParam().Act(P);
            return mrOk;
        },
        [](const TMessageRequest&) { return mrOk; });
    Designer->PgB3Click();
    EXPECT_EQ(Shown, QStringLiteral("5"));
    TfrPage* P = Page();
    EXPECT_EQ(QStringLiteral("%1 %2,%3,%4,%5 %6 %7").arg(P->Orientation).arg(P->LeftMargin).arg(P->TopMargin)
                  .arg(P->RightMargin).arg(P->BottomMargin).arg(P->ColumnGap).arg(P->Columns),
              QString::fromLatin1(GetParam().Page));
}

// Worked: with 18 shown as 5, "5,5" in E3 and "5.5" in E4 both store 20, so comma and point both
// act as decimal separators. A junk or negative margin zeroes every margin while orientation and
// columns still apply. A columns value of 1.5 or 256 stores nothing, not even E3's 9.
const TPageOptionsRow PageOptionsRows[] = {
    {"CommaOrPoint", [](TfrPgoptForm* F) { F->E3->setText("5,5"); F->E4->setText("5.5"); }, "0 20,20,0,0 0 1"},
    {"JunkMarginZeroesAllButAppliesTheRest",
     [](TfrPgoptForm* F) { F->E4->setText("x"); F->RB2->setChecked(true); F->Edit1->setText("2"); }, "1 0,0,0,0 0 2"},
    {"NegativeMarginZeroesAll", [](TfrPgoptForm* F) { F->E7->setText("-1"); }, "0 0,0,0,0 0 1"},
    {"BadColumnsStoreNothing",
     [](TfrPgoptForm* F) { F->RB2->setChecked(true); F->E3->setText("9"); F->Edit1->setText("1.5"); }, "0 18,0,0,0 0 1"},
    {"ColumnsAbove255StoreNothing", [](TfrPgoptForm* F) { F->Edit1->setText("256"); }, "0 18,0,0,0 0 1"},
};
INSTANTIATE_TEST_SUITE_P(Designer, PageOptionsTest, ::testing::ValuesIn(PageOptionsRows),
                         [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
} // namespace designertest
