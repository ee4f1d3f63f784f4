// The designer's font dialog as a user meets it: Qt's own chooser on the xcb
// platform, a size typed, a style or a family picked with the keys, OK pressed.
#include "report/designer/DesignerTestUtil.h"

#include "platform/gui/GuiApplication.h"
#include "report/engine/FR_MemoView.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

namespace designertest {
namespace {

void Press(QWidget* W, int Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier, const QString& Text = QString())
{
    QKeyEvent Down(QEvent::KeyPress, Key, Modifiers, Text);
    QApplication::sendEvent(W, &Down);
    QKeyEvent Up(QEvent::KeyRelease, Key, Modifiers, Text);
    QApplication::sendEvent(W, &Up);
}

// Waits for the font dialog's window to be up and active, notes the family and
// style it shows, types Typed into the size box or the family list, walks the
// style list down to the style Typed or clicks it, and presses OK. A dialog still up after five seconds is
// cancelled, so that no test can hang.
class TFontChooserUser
{
public:
    enum TBox { bxNone, bxSize, bxStyle, bxStyleClick, bxFamily };

    TFontChooserUser(TBox ABox, const QString& ATyped) : FBox(ABox), FTyped(ATyped)
    {
        FTimer.setInterval(20);
        QObject::connect(&FTimer, &QTimer::timeout, [this] { Poll(); });
        FTimer.start();
    }
    QString ShownFamily() const { return FShownFamily; }
    QString ShownStyle() const { return FShownStyle; }

private:
    void Poll()
    {
        QWidget* W = QApplication::activeModalWidget();
        auto* D = W ? W->findChild<QFontDialog*>() : nullptr;
        if (!D || !W->isVisible())
            return;
        if (++FSeen > 250) {
            D->reject();
            return;
        }
        if (!W->isActiveWindow()) {
            W->activateWindow();
            return;
        }
        const QList<QListView*> Lists = D->findChildren<QListView*>();
        FShownFamily = Lists.value(0) ? Lists[0]->currentIndex().data().toString() : QString();
        FShownStyle = Lists.value(1) ? Lists[1]->currentIndex().data().toString() : QString();
        QWidget* Target = nullptr;
        if (FBox == bxSize) {
            // The first box one can type in; the sample below it is another.
            for (QLineEdit* E : D->findChildren<QLineEdit*>())
                if (!Target && !E->isReadOnly())
                    Target = E;
        } else if (FBox != bxNone) {
            Target = Lists.value(FBox == bxFamily ? 0 : 1);
        }
        if (FBox == bxStyleClick) {
            auto* Model = Lists[1]->model();
            for (int Row = 0; Row < Model->rowCount(); ++Row)
                if (Model->index(Row, 0).data().toString() == FTyped) {
                    const QPoint At = Lists[1]->visualRect(Model->index(Row, 0)).center();
                    for (const QEvent::Type Type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                        QMouseEvent Click(Type, At, Lists[1]->viewport()->mapToGlobal(At), Qt::LeftButton,
                                          Type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                          Qt::NoModifier);
                        QApplication::sendEvent(Lists[1]->viewport(), &Click);
                    }
                }
        } else if (FBox == bxStyle) {
            // Down the list from its top to the style named.
            Target->setFocus();
            Press(Target, Qt::Key_Home);
            for (int i = 0; i < 8 && Lists[1]->currentIndex().data().toString() != FTyped; ++i)
                Press(Target, Qt::Key_Down);
        } else if (Target) {
            Target->setFocus();
            if (FBox == bxSize)
                Press(Target, Qt::Key_A, Qt::ControlModifier);
            for (const QChar C : FTyped)
                Press(Target, 0, Qt::NoModifier, QString(C));
        }
        auto* Buttons = D->findChild<QDialogButtonBox*>();
        Buttons->button(QDialogButtonBox::Ok)->click();
    }

    QTimer FTimer;
    TBox FBox;
    QString FTyped;
    QString FShownFamily;
    QString FShownStyle;
    int FSeen = 0;
};

// "bold italic underline strikeout" as far as Style holds them, "-" for none.
QString StyleWords(const TFontStyles& Style)
{
    QStringList Words;
    const std::pair<TFontStyle, const char*> Parts[] = {
        {fsBold, "bold"}, {fsItalic, "italic"}, {fsUnderline, "underline"}, {fsStrikeOut, "strikeout"}};
    for (const auto& [Part, Word] : Parts)
        if (Style.Contains(Part))
            Words << QString::fromLatin1(Word);
    return Words.isEmpty() ? QStringLiteral("-") : Words.join(u' ');
}

class RealFontDialogTest : public TDesignerTest
{
protected:
    void SetUp() override
    {
        TDesignerTest::SetUp();
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    }
};

// The chooser starts on the family the topmost memo's "Arial" is drawn with,
// in its own style, whether Qt's texts are its own or the program's Chinese;
// each memo keeps what the user left as shown, its stored name included.
TEST_F(RealFontDialogTest, FontDialogAppliesOnlyWhatTheUserChanged)
{
    const struct
    {
        const char* Name;
        TFontChooserUser::TBox Box;
        const char* Typed;
        const char* Memos;
    } Rows[] = {
        {"OK alone", TFontChooserUser::bxNone, "", "Memo1 DejaVu Serif 14 -; Memo2 Arial 10 -"},
        {"size typed", TFontChooserUser::bxSize, "12", "Memo1 DejaVu Serif 12 -; Memo2 Arial 12 -"},
        {"bold picked", TFontChooserUser::bxStyle, "Bold", "Memo1 DejaVu Serif 14 bold; Memo2 Arial 10 bold"},
        {"italic picked", TFontChooserUser::bxStyle, "Italic",
         "Memo1 DejaVu Serif 14 italic; Memo2 Arial 10 italic"},
        {"bold italic picked", TFontChooserUser::bxStyle, "Bold Italic",
         "Memo1 DejaVu Serif 14 bold italic; Memo2 Arial 10 bold italic"},
        {"family picked", TFontChooserUser::bxFamily, "Liberation Mono",
         "Memo1 Liberation Mono 14 -; Memo2 Liberation Mono 10 -"},
        // It has no "Regular": the chooser would show its first style, "Oblique".
        {"family without the style shown", TFontChooserUser::bxFamily, "DejaVu Sans",
         "Memo1 DejaVu Sans 14 -; Memo2 DejaVu Sans 10 -"},
    };
    Open();
    Build(QStringLiteral("Memo1 10,10 96x20 sel; Memo2 10,40 96x20 sel"));
    TModalHandlers Seam(nullptr, [](const TMessageRequest&) { return mrOk; });
    for (const bool Chinese : {false, true}) {
        // The program's Qt texts, found as the program finds them.
        const auto Texts = Chinese ? TGuiApplication::InstallQtTexts() : nullptr;
        ASSERT_EQ(Texts != nullptr, Chinese) << "qtbase_zh_CN.qm (qt6-translations-l10n) not found";
        for (const auto& Row : Rows) {
            SCOPED_TRACE(std::string(Row.Name) + (Chinese ? " in Chinese" : ""));
            const std::pair<const char*, int> Fonts[] = {{"DejaVu Serif", 14}, {"Arial", 10}};
            for (int i = 0; i < 2; ++i) {
                TFont* F = dynamic_cast<TfrMemoView*>(Page()->Objects(i))->Font();
                F->SetName(QString::fromLatin1(Fonts[i].first));
                F->SetSize(Fonts[i].second);
                F->SetStyle(TFontStyles());
            }
            TFontChooserUser User(Row.Box, QString::fromLatin1(Row.Typed));
            Designer->FontEditorHook();
            EXPECT_EQ(User.ShownFamily(), QStringLiteral("Liberation Sans"));
            QStringList L;
            for (int i = 0; i < 2; ++i) {
                const TFont* F = dynamic_cast<TfrMemoView*>(Page()->Objects(i))->Font();
                L << QStringLiteral("%1 %2 %3 %4")
                         .arg(Page()->Objects(i)->Name(), F->Name())
                         .arg(F->Size())
                         .arg(StyleWords(F->Style()));
            }
            EXPECT_EQ(L.join(QStringLiteral("; ")), QString::fromLatin1(Row.Memos));
        }
    }
}

// Each style of a family picked, under the program's Chinese texts, on a memo
// of the opposite weight and slant. The chooser opens on the memo's weight
// and slant ("Oblique" slants too), in the family's normal width, or where
// the family lacks them on the nearest style; the memo takes the weight and
// slant of the style picked, also where that is the row shown from the start.
TEST_F(RealFontDialogTest, MemoTakesTheWeightAndSlantOfTheStylePicked)
{
    const struct
    {
        const char* Family;
        const char* Memo;     // its style before
        const char* Picked;   // "" for OK alone; "@" before it: clicked, not walked to
        const char* Opens;    // the style row shown at first
        const char* After;
    } Rows[] = {
        {"DejaVu Sans", "bold italic", "Book", "Bold Oblique", "-"},
        {"DejaVu Sans", "italic", "Bold", "Oblique", "bold"},
        {"DejaVu Sans", "bold", "Oblique", "Bold", "italic"},
        {"DejaVu Sans", "-", "Bold Oblique", "Book", "bold italic"},
        {"DejaVu Sans", "bold italic", "Condensed", "Bold Oblique", "-"},
        {"DejaVu Sans", "italic", "Condensed Bold", "Oblique", "bold"},
        {"DejaVu Sans", "bold", "Condensed Oblique", "Bold", "italic"},
        {"DejaVu Sans", "-", "Condensed Bold Oblique", "Book", "bold italic"},
        {"DejaVu Sans", "bold italic", "ExtraLight", "Bold Oblique", "-"},
        {"WenQuanYi Micro Hei", "bold", "", "Regular", "bold"},
        {"WenQuanYi Micro Hei", "bold italic", "Regular", "Regular", "-"},
        {"WenQuanYi Micro Hei", "bold", "@Regular", "Regular", "-"},
        {"Liberation Sans", "bold italic", "Regular", "Bold Italic", "-"},
        {"Liberation Sans", "italic", "Bold", "Italic", "bold"},
        {"Liberation Sans", "bold", "Italic", "Bold", "italic"},
        {"Liberation Sans", "-", "Bold Italic", "Regular", "bold italic"},
        {"Liberation Sans Narrow", "bold italic", "Regular", "Bold Italic", "-"},
        {"Liberation Sans Narrow", "italic", "Bold", "Italic", "bold"},
        {"Liberation Sans Narrow", "bold", "Italic", "Bold", "italic"},
        {"Liberation Sans Narrow", "-", "Bold Italic", "Regular", "bold italic"},
        {"Liberation Serif", "bold italic", "Regular", "Bold Italic", "-"},
        {"Liberation Serif", "italic", "Bold", "Italic", "bold"},
        {"Liberation Serif", "bold", "Italic", "Bold", "italic"},
        {"Liberation Serif", "-", "Bold Italic", "Regular", "bold italic"},
        {"Liberation Mono", "bold italic", "Regular", "Bold Italic", "-"},
        {"Liberation Mono", "italic", "Bold", "Italic", "bold"},
        {"Liberation Mono", "bold", "Italic", "Bold", "italic"},
        {"Liberation Mono", "-", "Bold Italic", "Regular", "bold italic"},
    };
    Open();
    Build(QStringLiteral("Memo1 10,10 96x20 sel"));
    TModalHandlers Seam(nullptr, [](const TMessageRequest&) { return mrOk; });
    const auto Texts = TGuiApplication::InstallQtTexts();
    ASSERT_TRUE(Texts) << "qtbase_zh_CN.qm (qt6-translations-l10n) not found";
    TFont* F = dynamic_cast<TfrMemoView*>(Page()->Objects(0))->Font();
    for (const auto& Row : Rows) {
        SCOPED_TRACE(std::string(Row.Family) + ", " + Row.Memo + ", " + Row.Picked + " picked");
        const QString Memo = QString::fromLatin1(Row.Memo);
        F->SetName(QString::fromLatin1(Row.Family));
        F->SetSize(10);
        TFontStyles Style;
        if (Memo.contains(QStringLiteral("bold")))
            Style << fsBold;
        if (Memo.contains(QStringLiteral("italic")))
            Style << fsItalic;
        F->SetStyle(Style);
        QString Picked = QString::fromLatin1(Row.Picked);
        const bool Click = Picked.startsWith(u'@');
        if (Click)
            Picked.remove(0, 1);
        TFontChooserUser User(Picked.isEmpty() ? TFontChooserUser::bxNone
                              : Click        ? TFontChooserUser::bxStyleClick
                                             : TFontChooserUser::bxStyle,
                              Picked);
        Designer->FontEditorHook();
        EXPECT_EQ(User.ShownFamily() + u'|' + User.ShownStyle() + u'|' + StyleWords(F->Style()),
                  QString::fromLatin1(Row.Family) + u'|' + QString::fromLatin1(Row.Opens) + u'|'
                      + QString::fromLatin1(Row.After));
    }
}

} // namespace
} // namespace designertest
