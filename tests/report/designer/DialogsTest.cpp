// The view attribute, option, template, insert-fields and about dialogs,
// filled and read through the modal seam as the designer uses them.
#include "DesignerTestUtil.h"
#include "FifoWatch.h"

#include "platform/gui/Clipbrd.h"
#include "platform/gui/ColorDialog.h"
#include "platform/gui/Shell.h"
#include "platform/gui/TestRender.h"
#include "report/designer/FR_About.h"
#include "report/designer/FR_AttrE.h"
#include "report/designer/FR_Combo.h"
#include "report/designer/FR_Dopt.h"
#include "report/designer/FR_DsOpt.h"
#include "report/designer/FR_Edit.h"
#include "report/designer/FR_Expr.h"
#include "report/designer/FR_GEdit.h"
#include "report/designer/FR_Hilit.h"
#include "report/designer/FR_IFlds.h"
#include "report/designer/FR_Newrp.h"
#include "report/designer/FR_PageF.h"
#include "report/designer/FR_Restr.h"
#include "report/designer/FR_Templ.h"
#include "report/designer/FR_pgopt.h"
#include "report/engine/FR_Ctrls.h"
#include "report/engine/FR_Dock.h"
#include "report/engine/FR_MemoView.h"
#include "report/engine/FR_PictureView.h"
#include "report/engine/FR_Utils.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>

namespace designertest {
namespace {

// Fixture for the dialog tests. Files is a temporary directory that lasts as long as the test, and
// Path joins a bare name onto it, so every file a test writes stays inside that directory.
class DialogsTest : public TDesignerTest
{
protected:
    QString Path(const QString& Name) const { return Files.filePath(Name); }
    QTemporaryDir Files;
};

// ---------------------------------------------------------------- attributes

TEST_F(DialogsTest, TagTakesTheBuilderTextAtTheCaretOnlyOnOk)
{
    Open();
    // One memo, selected, so the tag hook and the other selection commands work on Objects(0).
    Build(QStringLiteral("Memo1 10,10 96x20 sel"));
    // A two-letter tag leaves room for the caret between the letters; caret position 1 falls after
    // "a".
    Page()->Objects(0)->SetTag(QStringLiteral("ab"));
    // The same steps run twice from the same "ab". Cancel comes first, so a cancel that wrote
    // anything would show up before Ok is tried.
    for (const TModalResult Answer : {mrCancel, mrOk}) {
        // One handler serves both modal forms. The expression builder, opened from the edit's
        // button, gets "[X]" and Ok. The attribute editor gets the round's answer.
        TModalHandlers H(
            [&](TForm* F) {
                if (auto* E = dynamic_cast<TfrExprForm*>(F)) {
                    E->ExprMemo->setPlainText(QStringLiteral("[X]"));
                    return mrOk;
                }
                auto* A = dynamic_cast<TfrAttrEditorForm*>(F);
                A->Edit1->setCursorPosition(1);
                // The button opens the builder modally and re-enters this handler. The builder's
                // text goes in at caret 1, so the edit box then reads "a[X]b".
                A->Edit1->OnButtonClick(A->Edit1);
                return Answer;
            },
            [](const TMessageRequest&) { return mrOk; });
        Designer->TagEditorHook();
        // Worked: on Ok the tag is "a" + "[X]" + "b" = "a[X]b"; on Cancel it stays "ab".
        EXPECT_EQ(Page()->Objects(0)->Tag(), Answer == mrOk ? QStringLiteral("a[X]b") : QStringLiteral("ab"));
    }
}

TEST_F(DialogsTest, MemoEditorsObjectTagEditsTheViewInTheEditor)
{
    Open();
    Designer->SyntaxHighlight = true;
    // Memo2 is the selection, but the memo editor is shown for Memo1. This tells apart a tag
    // written to the edited view from one written to the selection.
    Build(QStringLiteral("Memo1 10,10 96x20; Memo2 10,40 96x20 sel"));
    TModalHandlers H(
        [&](TForm* F) {
            // Inside the memo editor, EditTagClick opens the tag dialog, which re-enters this
            // handler and answers "T" with Ok. Only then is the memo editor itself cancelled.
            if (auto* E = dynamic_cast<TfrEditorForm*>(F)) {
                E->EditTagClick();
                return mrCancel;
            }
            static_cast<TfrAttrEditorForm*>(F)->Edit1->setText(QStringLiteral("T"));
            return mrOk;
        },
        [](const TMessageRequest&) { return mrOk; });
    Designer->ShowMemoEditor(Page()->Objects(0));
    // Joined with '|' the tags read "T|". Memo1 keeps the tag although its editor was cancelled,
    // and Memo2 stays empty.
    EXPECT_EQ(Page()->Objects(0)->Tag() + u'|' + Page()->Objects(1)->Tag(), QStringLiteral("T|"));
}

class PictureEditorTest : public DialogsTest
{
protected:
    // The view is created on first use. Resetting FView between rows gives each row a fresh view
    // with no picture.
    TfrPictureView& View()
    {
        if (!FView)
            FView = std::make_unique<TfrPictureView>();
        return *FView;
    }
    // The paint box as drawn now.
    static QImage Shot(TfrGEditorForm& F)
    {
        // A fixed 300x178 box, so the paint test's pixel coordinates mean the same on every run.
        F.PB1->resize(300, 178);
        F.PB1->Invalidate();
        return F.PB1->grab().toImage();
    }
    // Writes a solid red image of the given size and format into the temporary directory and
    // returns its path.
    QString Saved(const QString& Name, const QSize& Size, const char* Format)
    {
        QImage I(Size, QImage::Format_RGB32);
        I.fill(Qt::red);
        I.save(Path(Name), Format);
        return Path(Name);
    }
    std::unique_ptr<TfrPictureView> FView;
};

TEST_F(PictureEditorTest, LoadsBitmapsAndJpegsRefusesOtherFilesAndKeepsTheViewOnCancel)
{
    // Plain text under a .bmp name, so the extension alone must not get a file loaded.
    QFile Junk(Path(QStringLiteral("junk.bmp")));
    ASSERT_TRUE(Junk.open(QIODevice::WriteOnly));
    Junk.write("not a picture");
    Junk.close();
    struct TRow
    {
        QString File;
        TModalResult Answer;
        uint8_t Kind;     // of the view's picture afterwards
        int Messages;
    };
    // Each row gives the file the open request answers, the editor's answer, the picture kind the
    // view holds afterwards, and the number of messages shown. b.bmp loads but the editor is
    // cancelled, so it leaves gkNone: the view is written only on Ok. The junk file gives one
    // message and no picture.
    const TRow Rows[] = {
        {Saved(QStringLiteral("a.bmp"), {4, 4}, "BMP"), mrOk, gkBitmap, 0},
        {Saved(QStringLiteral("a.jpg"), {4, 4}, "JPG"), mrOk, gkJpeg, 0},
        {Saved(QStringLiteral("b.bmp"), {4, 4}, "BMP"), mrCancel, gkNone, 0},
        {Junk.fileName(), mrOk, gkNone, 1},
    };
    for (const TRow& Row : Rows) {
        SCOPED_TRACE(Row.File.toStdString());
        FView.reset();
        TModalHandlers H(
            [&](TForm* F) {
                // BitBtn1Click raises the file request, answered with Row.File. The editor then
                // closes with the row's answer, and ShowEditor returns that answer.
                static_cast<TfrGEditorForm*>(F)->BitBtn1Click();
                return Row.Answer;
            },
            [](const TMessageRequest&) { return mrOk; }, [&](const TFileRequest&) { return Row.File; });
        TfrGEditorForm F;
        EXPECT_EQ(F.ShowEditor(&View()), Row.Answer);
        EXPECT_EQ(View().Picture()->Kind(), Row.Kind);
        EXPECT_EQ(TModalSeam::Messages().size(), static_cast<size_t>(Row.Messages));
    }
}

TEST_F(PictureEditorTest, ClearAndPasteOnlyAPicture)
{
    View().Picture()->LoadFromFile(Saved(QStringLiteral("a.bmp"), {4, 4}, "BMP"));
    TfrGEditorForm F;
    F.Image1()->Assign(*View().Picture());
    // Only text is on the clipboard, so Ctrl+V must leave the loaded bitmap as it is.
    Clipboard()->SetAsText(QStringLiteral("text"));
    // FormKeyDown takes the key by reference, so it is passed through a variable.
    int Key = 'V';
    F.FormKeyDown(Key, TShiftState{ssCtrl});
    EXPECT_EQ(F.Image1()->Kind(), gkBitmap);
    F.Button4Click();
    EXPECT_TRUE(F.Image1()->Empty());
    QImage Blue(6, 3, QImage::Format_RGB32);
    Blue.fill(Qt::blue);
    Clipboard()->SetAsPicture(Blue);
    // Shift+Insert also pastes. The picture on the clipboard replaces the cleared image at its own
    // 6x3 size.
    Key = VK_INSERT;
    F.FormKeyDown(Key, TShiftState{ssShift});
    EXPECT_EQ(F.Image1()->Image().size(), QSize(6, 3));
    EXPECT_EQ(F.Image1()->Image().pixelColor(0, 0), QColor(Qt::blue));
}

TEST_F(PictureEditorTest, PaintCentresWhatFitsStretchesWhatDoesNotAndSaysNone)
{
    TfrGEditorForm F;
    const QColor Window = ColorToQColor(clWindow);
    // A 10x10 picture fits the 300x178 box, so it is drawn unscaled and centred. Left edge
    // (300-10)/2 = 145 and top (178-10)/2 = 84, so red covers x 145..154 and y 84..93.
    F.Image1()->LoadFromFile(Saved(QStringLiteral("small.bmp"), {10, 10}, "BMP"));
    QImage S = Shot(F);
    EXPECT_EQ(S.pixelColor(145, 84), QColor(Qt::red));
    EXPECT_EQ(S.pixelColor(154, 93), QColor(Qt::red));
    // One pixel past each side of that square, and the corner, must keep the window colour.
    EXPECT_EQ(S.pixelColor(144, 89), Window);
    EXPECT_EQ(S.pixelColor(155, 94), Window);
    EXPECT_EQ(S.pixelColor(0, 0), Window);
    // 400 wide does not fit in 300, so the picture is stretched over the whole box and both
    // opposite corners are red.
    F.Image1()->LoadFromFile(Saved(QStringLiteral("wide.bmp"), {400, 10}, "BMP"));
    S = Shot(F);
    EXPECT_EQ(S.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(S.pixelColor(299, 177), QColor(Qt::red));
    // With no picture, only the caption is drawn. Every non-window pixel must lie in rows
    // 100..119, and more than ten of them must be there.
    F.Button4Click();
    S = Shot(F);
    int Ink = 0, InkOff = 0;
    for (int y = 0; y < S.height(); ++y)
        for (int x = 0; x < S.width(); ++x)
            if (S.pixelColor(x, y) != Window)
                ++(y >= 100 && y < 100 + 20 ? Ink : InkOff);
    EXPECT_GT(Ink, 10);
    EXPECT_EQ(InkOff, 0);
}

TEST_F(DialogsTest, HighlightTakesColoursAndConditionFromItsDialogs)
{
    Open();
    Build(QStringLiteral("Memo1 10,10 96x20 sel"));
    // The highlight starts from a known value, so any colour read afterwards can only have come
    // from the dialogs.
    static_cast<TfrMemoView*>(Page()->Objects(0))->SetHighlight({0, 0, 0x1FFFFFFF});
    TModalHandlers H(
        [&](TForm* F) {
            // Every colour dialog the highlight form opens is answered with 0x11, 0x22, 0x33 and
            // Ok.
            if (auto* C = dynamic_cast<TColorDialog*>(F)) {
                C->Picker()->setCurrentColor(QColor(0x11, 0x22, 0x33));
                return mrOk;
            }
            if (auto* E = dynamic_cast<TfrExprForm*>(F)) {
                // The condition starts empty, so the builder must open blank.
                EXPECT_EQ(E->Text(), QString());
                E->ExprMemo->setPlainText(QStringLiteral("[A] > 1"));
                return mrOk;
            }
            auto* Hl = dynamic_cast<TfrHilightForm*>(F);
            EXPECT_FALSE(Hl->SpeedButton2->isEnabled());
            // The order inside the highlight form: the edit's button opens the builder, then
            // SpeedButton1 opens one colour dialog. SpeedButton2 becomes enabled only after RB2 is
            // checked, and then opens the second colour dialog.
            Hl->Edit1->OnButtonClick(Hl->Edit1);
            Hl->SpeedButton1Click();
            Hl->RB2->setChecked(true);
            EXPECT_TRUE(Hl->SpeedButton2->isEnabled());
            Hl->SpeedButton2Click();
            return mrOk;
        },
        [](const TMessageRequest&) { return mrOk; });
    Designer->HlB1Click();
    auto* M = static_cast<TfrMemoView*>(Page()->Objects(0));
    EXPECT_EQ(M->HighlightCondition(), QStringLiteral("[A] > 1"));
    // The stored value keeps red in its low byte, so QColor(0x11,0x22,0x33) reads back as
    // 0x332211. The font colour and the fill colour both hold it.
    EXPECT_EQ(M->Highlight().FontColor, 0x332211u);
    EXPECT_EQ(M->Highlight().FillColor, 0x332211u);
}

// ---------------------------------------------------------------- page options

// "orientation paper width x height margins gap columns" of the page.
QString PageState(const TfrPage* P)
{
    // Orientation, paper code, width x height, the margins as left,top,right,bottom, then column
    // gap and columns, all in one string, so a single equality compares the whole page.
    return QStringLiteral("%1 %2 %3x%4 %5,%6,%7,%8 %9 %10")
        .arg(P->Orientation).arg(P->Size).arg(P->Width).arg(P->Height).arg(P->LeftMargin).arg(P->TopMargin)
        .arg(P->RightMargin).arg(P->BottomMargin).arg(P->ColumnGap).arg(P->Columns);
}

class PageOptionsRefusalTest : public DialogsTest,
                               public ::testing::WithParamInterface<std::tuple<const char*, int, const char*>>
{
};

// Each refusal: its message, and the page exactly as it was.
TEST_P(PageOptionsRefusalTest, SaysWhyAndStoresNothing)
{
    // Entries are split on spaces. "custom" selects the custom paper; "n=v" writes v into
    // Boxes[n], where 0..6 are E1..E7 and 7 is Edit1. For example, "7=255 6=3" puts 255 in Edit1
    // and 3 in E7.
    const auto& [Entries, Message, Name] = GetParam();
    Open();
    const QString Before = PageState(Page());
    TModalHandlers H(
        [&](TForm* F) {
            auto* P = static_cast<TfrPgoptForm*>(F);
            QLineEdit* Boxes[] = {P->E1, P->E2, P->E3, P->E4, P->E5, P->E6, P->E7, P->Edit1};
            for (const QString& Entry : QString::fromLatin1(Entries).split(u' ')) {
                if (Entry == u"custom")
                    P->ComB1->setCurrentIndex(P->PaperCodes.indexOf(frCustomPaper));
                else
                    Boxes[Entry.left(1).toInt()]->setText(Entry.mid(2));
            }
            return mrOk;
        },
        [](const TMessageRequest&) { return mrOk; });
    Designer->PgB3Click();
    // After the refusal the page must equal its state before the dialog, and exactly one message
    // must have been shown: the engine string given for the row.
    EXPECT_EQ(PageState(Page()), Before);
    EXPECT_EQ(TModalSeam::MessageTexts(), QStringList{LoadEngineString(Message)}) << Name;
}

// Rows that share a message id reach the same refusal through different inputs. "0,5" uses a
// comma, and 1e300 is a size far past any range.
INSTANTIATE_TEST_SUITE_P(
    Designer, PageOptionsRefusalTest,
    ::testing::Values(std::make_tuple("custom 0=x 1=100", 55680, "NotANumber"),
                      std::make_tuple("custom 0=1200.1 1=100", 55681, "TooWide"),
                      std::make_tuple("custom 0=100 1=0,5", 55681, "TooLow"),
                      std::make_tuple("custom 0=1e300 1=100", 55681, "Huge"),
                      std::make_tuple("2=106 4=106", 55682, "NoRoomAcross"),
                      std::make_tuple("3=1e300", 55682, "HugeMargin"),
                      std::make_tuple("7=255 6=3", 55683, "NarrowColumns")));

TEST_F(DialogsTest, PageOptionsShowCustomSizesAndOkWithoutEditsKeepsEveryValue)
{
    // Worked: a width of 10005 is shown as "1000.5" and a height of 12000 as "1200". TopMargin
    // 3601 appears in E4 as "1000.3", and ColumnGap 18 appears in E7 as "5".
    Page()->ChangePaper(frCustomPaper, 10005, 12000, 0, poPortrait);
    Page()->TopMargin = 3601;
    Page()->LeftMargin = 37;
    Page()->ColumnGap = 18;
    Page()->Columns = 2;
    Open();
    const QString Before = PageState(Page());
    QStringList Shown;
    TModalHandlers H(
        [&](TForm* F) {
            auto* P = static_cast<TfrPgoptForm*>(F);
            Shown << P->E1->text() << P->E2->text() << P->E4->text() << P->E7->text()
                  << QString::number(P->E1->isEnabled());
            // Starting from 2 columns, three SB2 clicks leave Edit1 at "0". The two SB1 clicks
            // after that must bring it back to 2, because Ok has to store the page unchanged.
            P->SB2Click();
            P->SB2Click();
            P->SB2Click();
            Shown << P->Edit1->text();
            P->SB1Click();
            P->SB1Click();
            // Paper index 0 is not custom, so the size boxes are disabled. Choosing custom again
            // must restore them without changing the values Ok stores.
            P->ComB1->setCurrentIndex(0);
            Shown << QString::number(P->E1->isEnabled());
            P->ComB1->setCurrentIndex(P->PaperCodes.indexOf(frCustomPaper));
            return mrOk;
        },
        [](const TMessageRequest&) { return mrOk; });
    Designer->PgB3Click();
    EXPECT_EQ(Shown.join(u'|'), QStringLiteral("1000.5|1200|1000.3|5|1|0|0"));
    EXPECT_EQ(PageState(Page()), Before);
    EXPECT_TRUE(TModalSeam::Messages().empty());
}

TEST_F(DialogsTest, PageOptionsShowOtherPapersWithoutSize)
{
    Open();
    TModalHandlers H(
        [&](TForm* F) {
            auto* P = static_cast<TfrPgoptForm*>(F);
            // A page opened without a custom paper shows blank, disabled size boxes and the
            // portrait picture.
            EXPECT_EQ(P->E1->text() + P->E2->text(), QString());
            EXPECT_FALSE(P->E1->isEnabled());
            EXPECT_TRUE(P->imgPortrait->isVisibleTo(P));
            EXPECT_FALSE(P->imgLandScape->isVisibleTo(P));
            return mrCancel;
        },
        [](const TMessageRequest&) { return mrOk; });
    Designer->PgB3Click();
}

// ---------------------------------------------------------------- designer options

TEST_F(DialogsTest, DesignerOptionsWriteEditorFontsOnlyOnOkAndRefuseBadSizes)
{
    Open();
    // Values are read back through the same ini the dialog writes, under the dialog's own section.
    TRegIniFile Ini(frRegRootKey);
    const QString Section = TfrDesOptionsForm::RegSection();
    // The first pass cancels and must write nothing, so the UseDefaultFont key does not exist yet.
    // The second pass accepts.
    for (const TModalResult Answer : {mrCancel, mrOk}) {
        int Round = 0;
        TModalHandlers H(
            [&](TForm* F) {
                auto* D = static_cast<TfrDesOptionsForm*>(F);
                // Round 0 enters the values. On Ok, the refused size 1000 makes the handler run a
                // second time, where a valid 12 is typed, so the Ok pass ends with Round at 2.
                if (Round++ == 0) {
                    EXPECT_FALSE(D->TextFontNameCB->isEnabled());
                    D->ERB2->setChecked(true);
                    EXPECT_TRUE(D->TextFontNameCB->isEnabled());
                    D->ScriptFontSizeCB->setEditText(QStringLiteral("14"));
                    EXPECT_EQ(D->SampleScriptPanel->font().pointSize(), 14);
                    D->TextFontSizeCB->setEditText(QStringLiteral("1000"));
                    // Size 1000 is not taken, so the text sample keeps 10 points, while the script
                    // sample follows 14 at once.
                    EXPECT_EQ(D->SampleTextPanel->font().pointSize(), 10);
                    D->SetModalResult(Answer);
                    return Answer;
                }
                D->TextFontSizeCB->setEditText(QStringLiteral("12"));
                return mrOk;
            },
            [](const TMessageRequest&) { return mrOk; });
        Designer->N14Click();
        if (Answer == mrCancel) {
            EXPECT_FALSE(Ini.ValueExists(Section, QStringLiteral("UseDefaultFont")));
            continue;
        }
        EXPECT_EQ(Round, 2);
        EXPECT_EQ(TModalSeam::MessageTexts(), QStringList{LoadEngineString(55680)});
        // ERB2 is checked, so UseDefaultFont is stored false. The default true passed to ReadBool
        // would show if the key were absent.
        EXPECT_FALSE(Ini.ReadBool(Section, QStringLiteral("UseDefaultFont"), true));
        EXPECT_EQ(Ini.ReadString(Section, QStringLiteral("TextFontSize"), QString()), QStringLiteral("12"));
        EXPECT_EQ(Ini.ReadString(Section, QStringLiteral("ScriptFontSize"), QString()), QStringLiteral("14"));
    }
}

// ---------------------------------------------------------------- templates

// Regular files only, through their links: a fifo is not listed, and one put
// in the place of a listed file is not waited on when clicked.
TEST_F(DialogsTest, TemplatesListEveryFrtFileInAnyCaseAndAnswerTheRealName)
{
    // The template dialog lists TemplateDir, so it is pointed at the temporary directory.
    TemplateDir = Files.path();
    TStringList Comment;
    Comment.Add(QStringLiteral("first"));
    // a.frt is a real template whose comment is "first". B.FRT has an upper-case extension, .h.frt
    // has a leading dot, and l.frt is a link to a.frt; all three must be listed. The directory
    // x.frt, the fifo f.frt, and g.frt, a link to the fifo, must not be.
    Report.SaveTemplate(Path(QStringLiteral("a.frt")), &Comment, nullptr);
    QFile::copy(Path(QStringLiteral("a.frt")), Path(QStringLiteral("B.FRT")));
    QFile::copy(Path(QStringLiteral("a.frt")), Path(QStringLiteral(".h.frt")));
    QFile::link(Path(QStringLiteral("a.frt")), Path(QStringLiteral("l.frt")));
    QDir(Files.path()).mkdir(QStringLiteral("x.frt"));
    TFifoWatch Fifo(Path(QStringLiteral("f.frt")));
    ASSERT_TRUE(Fifo.Made());
    QFile::link(Path(QStringLiteral("f.frt")), Path(QStringLiteral("g.frt")));
    // One byte is no template, but d.frt is still a regular file, so it is listed.
    QFile Damaged(Path(QStringLiteral("d.frt")));
    ASSERT_TRUE(Damaged.open(QIODevice::WriteOnly));
    Damaged.write("\x01");
    Damaged.close();
    QStringList Items;
    QString Description;
    bool Waited = false;
    TfrTemplForm F;
    TModalHandlers H(
        [&](TForm*) {
            // Nothing is selected yet, so Button1 starts disabled.
            EXPECT_FALSE(F.Button1->isEnabled());
            for (int i = 0; i < F.LB1->count(); ++i)
                Items << F.LB1->item(i)->text();
            // After the list is built, d.frt is swapped for a fifo. Selecting "d" must neither
            // block on it nor show a description.
            QFile::remove(Path(QStringLiteral("d.frt")));
            TFifoWatch Swapped(Path(QStringLiteral("d.frt")));
            F.LB1->setCurrentItem(F.LB1->findItems(QStringLiteral("d"), Qt::MatchExactly).value(0));
            EXPECT_EQ(F.Memo1->toPlainText(), QString());
            Waited = Swapped.Released();
            // B.FRT is a copy of a.frt, so selecting it shows a.frt's comment and enables Button1.
            F.LB1->setCurrentItem(F.LB1->findItems(QStringLiteral("B"), Qt::MatchExactly).value(0));
            Description = F.Memo1->toPlainText();
            if (!qEnvironmentVariableIsEmpty("TB_RENDER_DIR"))
                RenderToPng(&F, qEnvironmentVariable("TB_RENDER_DIR") + QStringLiteral("/new-report.png"));
            return F.Button1->isEnabled() ? mrOk : mrCancel;
        },
        [](const TMessageRequest&) { return mrOk; });
    EXPECT_EQ(F.ShowModal(), mrOk);
    TemplateDir.clear();
    // Names are listed without the extension. The expected order matches byte order: '.' before
    // upper case, upper case before lower case.
    EXPECT_EQ(Items.join(u' '), QStringLiteral(".h B a d l"));
    EXPECT_FALSE(Waited || Fifo.Released()) << "the dialog waited on a fifo";
    EXPECT_EQ(Description, QStringLiteral("first"));
    // TemplName gives the file's full path in its own case, not the listed name "B".
    EXPECT_EQ(F.TemplName(), Path(QStringLiteral("B.FRT")));
    // With TemplateDir cleared, the folder falls back to the application directory plus a trailing
    // '/'.
    EXPECT_EQ(TfrTemplForm::TemplateFolder(), QCoreApplication::applicationDirPath() + u'/');
}

// ---------------------------------------------------------------- insert fields, about, page form

TEST_F(DialogsTest, InsertFieldsWithAnEmptyDictionaryOffersNothing)
{
    TfrInsertFieldsForm F;
    TModalHandlers H(
        [&](TForm*) {
            // With nothing in the dictionary, both lists are empty. Horizontal, header and band
            // start checked, and Ok leaves DataSet null.
            EXPECT_EQ(F.DatasetCB->count() + F.FieldsL->count(), 0);
            EXPECT_TRUE(F.HorzRB->isChecked() && F.HeaderCB->isChecked() && F.BandCB->isChecked());
            return mrOk;
        },
        [](const TMessageRequest&) { return mrOk; });
    F.ShowModal();
    EXPECT_EQ(F.DataSet, nullptr);
}

TEST_F(DialogsTest, AboutLinksOpenByKindThroughTheShell)
{
    QStringList Opened;
    // SetShellHandler returns the previous handler. It is put back after the clicks so no later
    // code calls this lambda.
    const TShellHandler Saved = SetShellHandler([&](const QString& Target) {
        Opened << Target;
        return true;
    });
    TfrAboutForm F;
    for (QLabel* L : F.Links)
        F.lbUrlClick(L);
    F.lbUrlClick(F.Image1);
    SetShellHandler(Saved);
    ASSERT_EQ(Opened.size(), 5);
    EXPECT_TRUE(Opened[0].startsWith(QStringLiteral("https://")));
    // Link 2 opens "mailto:" plus its own text. Link 0 and the image open https addresses.
    EXPECT_EQ(Opened[2], QStringLiteral("mailto:") + F.Links[2]->text());
    EXPECT_TRUE(Opened[4].startsWith(QStringLiteral("https://")));
    const QPoint At = F.Links[0]->pos();
    // Pressing a label shifts it by 1,1 and releasing puts it back. Hovering underlines a link,
    // and moving over the form clears it.
    F.lbUrlMouseDown(F.Links[0]);
    EXPECT_EQ(F.Links[0]->pos(), At + QPoint(1, 1));
    F.lbUrlMouseUp();
    EXPECT_EQ(F.Links[0]->pos(), At);
    F.lbUrlMouseMove(F.Links[1]);
    EXPECT_TRUE(F.Links[1]->font().underline());
    F.FormMouseMove();
    EXPECT_FALSE(F.Links[1]->font().underline());
}

TEST_F(DialogsTest, DialogPageFormReportsMovesAsResizes)
{
    QWidget Designer;
    TfrPageForm F(&Designer);
    F.show();
    int Calls = 0;
    // A move of the form must call OnResize with a null sender. At least once, because one move
    // may be reported more than one way.
    F.OnResize = [&](QObject* Sender) {
        EXPECT_EQ(Sender, nullptr);
        ++Calls;
    };
    F.move(F.pos() + QPoint(30, 20));
    EXPECT_GE(Calls, 1);
}

// ---------------------------------------------------------------- every dialog

// Each dialog at its designed client size; TB_RENDER_DIR keeps the pictures.
TEST_F(DialogsTest, EveryDialogHasItsClientSize)
{
    Open();
    Build(QStringLiteral("Memo1 10,10 96x20 sel"));
    const QString Dir = qEnvironmentVariable("TB_RENDER_DIR");
    QStringList Sizes;
    // Records a name with the client width and height. A PNG is written only when TB_RENDER_DIR is
    // set.
    const auto Take = [&](TForm* F, const QString& Name) {
        Sizes << QStringLiteral("%1 %2x%3").arg(Name).arg(F->ClientWidth()).arg(F->ClientHeight());
        if (!Dir.isEmpty())
            RenderToPng(F, Dir + u'/' + Name + QStringLiteral(".png"));
    };
    // Each command below opens its dialog modally. The handler tells the dialog by its type,
    // records each tab that is checked, and cancels so nothing in the report changes.
    TModalHandlers H(
        [&](TForm* F) {
            if (auto* P = dynamic_cast<TfrPgoptForm*>(F)) {
                Take(F, QStringLiteral("page-options"));
                P->PageControl1->setCurrentIndex(1);
                Take(F, QStringLiteral("page-options-margins"));
                P->PageControl1->setCurrentIndex(2);
                Take(F, QStringLiteral("page-options-columns"));
            } else if (auto* D = dynamic_cast<TfrDocOptForm*>(F)) {
                Take(F, QStringLiteral("report-options"));
                D->Prop->setCurrentIndex(1);
                Take(F, QStringLiteral("report-options-document"));
            } else if (auto* O = dynamic_cast<TfrDesOptionsForm*>(F)) {
                Take(F, QStringLiteral("designer-options"));
                O->PageControl1->setCurrentIndex(1);
                Take(F, QStringLiteral("designer-options-editor"));
            } else if (dynamic_cast<TfrHilightForm*>(F)) {
                Take(F, QStringLiteral("highlight"));
            } else if (dynamic_cast<TfrRestrictionsForm*>(F)) {
                Take(F, QStringLiteral("restrictions"));
            } else if (dynamic_cast<TfrAttrEditorForm*>(F)) {
                Take(F, QStringLiteral("object-tag"));
            } else if (dynamic_cast<TfrAboutForm*>(F)) {
                Take(F, QStringLiteral("about"));
            }
            return mrCancel;
        },
        [](const TMessageRequest&) { return mrOk; });
    // The order of these calls fixes the order in Sizes. The expected string shows N8, N14 and N34
    // opening the report options, designer options and about dialogs.
    Designer->HlB1Click();
    Designer->RestrictionsEditorHook();
    Designer->TagEditorHook();
    Designer->PgB3Click();
    Designer->N8Click();
    Designer->N14Click();
    Designer->N34Click();
    // Forms that are not shown through the seam are measured directly. The picture editor first
    // gets a 120x80 picture pasted so its box has one.
    TfrGEditorForm G;
    QImage Logo(120, 80, QImage::Format_RGB32);
    Logo.fill(QColor(0x9C, 0xC3, 0xE6));
    Clipboard()->SetAsPicture(Logo);
    int Key = 'V';
    G.FormKeyDown(Key, TShiftState{ssCtrl});
    Take(&G, QStringLiteral("picture-editor"));
    TfrTemplNewForm N;
    Take(&N, QStringLiteral("template-new"));
    TfrInsertFieldsForm I;
    Take(&I, QStringLiteral("insert-fields"));
    EXPECT_EQ(Sizes.join(u'|'),
              QStringLiteral("highlight 229x253|restrictions 237x224|object-tag 285x89|"
                             "page-options 381x189|page-options-margins 381x189|page-options-columns 381x189|report-options 361x289|"
                             "report-options-document 361x289|designer-options 353x411|"
                             "designer-options-editor 353x411|about 262x283|picture-editor 336x282|template-new 219x292|"
                             "insert-fields 334x215"));
}

} // namespace
} // namespace designertest
