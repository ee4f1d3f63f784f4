#include "platform/gui/FontDialog.h"

#include "platform/gui/Forms.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRawFont>
#include <QStringListModel>
#include <QVBoxLayout>
#include <cstdlib>
#include <tuple>

namespace {

// The width class of the face Font draws with (OS/2 usWidthClass: 1 ultra-
// condensed, 5 medium, 9 ultra-expanded); a face without the table counts as
// medium.
int WidthClass(const QFont& Font)
{
    const QByteArray Table = QRawFont::fromFont(Font).fontTable("OS/2");
    if (Table.size() < 8)
        return 5;
    const int Width = static_cast<uint8_t>(Table[6]) << 8 | static_cast<uint8_t>(Table[7]);
    return Width >= 1 && Width <= 9 ? Width : 5;
}

// The family's own name of the style nearest to the weight and slant asked
// for. Qt counts only a style named "Italic" as italic, while "Oblique" slants
// as well; and a family may hold a weight and slant in several widths
// ("Bold", "Condensed Bold"). Nearest is the same slant first (a family
// without one slants its upright style itself), then the weight, then the
// family's normal width, an italic before an oblique, and the name for a
// fixed order: the styles come in no fixed order.
QString NearestStyle(const QString& Family, int Weight, bool Slanted)
{
    QString Best;
    std::tuple<bool, int, int, bool, QString> BestKey;
    for (const QString& Name : QFontDatabase::styles(Family)) {
        const QFont Face = QFontDatabase::font(Family, Name, 12);
        const std::tuple<bool, int, int, bool, QString> Key{
            (Face.style() != QFont::StyleNormal) != Slanted, std::abs(QFontDatabase::weight(Family, Name) - Weight),
            std::abs(WidthClass(Face) - 5), Face.style() == QFont::StyleOblique, Name};
        if (Best.isEmpty() || Key < BestKey) {
            Best = Name;
            BestKey = Key;
        }
    }
    return Best;
}

// Notes whether the user picks a row of the chooser's style list, by mouse or
// key, also the row it shows: a family with one style (or none of the weight
// and slant asked for) shows that row from the start.
class TStylePickWatch : public QObject
{
public:
    explicit TStylePickWatch(QAbstractItemView* AList) : QObject(AList), FList(AList), FViewport(AList->viewport())
    {
        FList->installEventFilter(this);
        FViewport->installEventFilter(this);
    }
    bool Picked() const { return FPicked; }

protected:
    // Also called while the list is being destroyed: only a press or a key
    // reaches the list's own functions.
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        const QEvent::Type Type = Event->type();
        if (Watched == FViewport && (Type == QEvent::MouseButtonPress || Type == QEvent::MouseButtonDblClick))
            FPicked = FPicked || FList->indexAt(static_cast<QMouseEvent*>(Event)->position().toPoint()).isValid();
        else if (Watched == FList && Type == QEvent::KeyPress)
            FPicked = FPicked || Picks(*static_cast<QKeyEvent*>(Event));
        return false;
    }

private:
    // The keys that move through the list or type a style's first letters;
    // those that leave it, end the dialog or copy pick nothing.
    static bool Picks(const QKeyEvent& Key)
    {
        switch (Key.key()) {
        case Qt::Key_Up: case Qt::Key_Down: case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Home:
        case Qt::Key_End: case Qt::Key_PageUp: case Qt::Key_PageDown: case Qt::Key_Space: case Qt::Key_Select:
            return true;
        default:
            return !Key.text().isEmpty() && Key.text().at(0).isPrint()
                   && !(Key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        }
    }

    QAbstractItemView* FList;
    QObject* FViewport;
    bool FPicked = false;
};

// The chooser's list whose rows are exactly Rows, or the first that holds
// Row among its rows.
QAbstractItemView* ChooserList(const QFontDialog* Chooser, const QStringList& Rows, const QString& Row = QString())
{
    for (QAbstractItemView* List : Chooser->findChildren<QAbstractItemView*>())
        if (auto* Model = qobject_cast<QStringListModel*>(List->model());
            Model && (Row.isEmpty() ? Model->stringList() == Rows : Model->stringList().contains(Row)))
            return List;
    return nullptr;
}

// Until the user picks a style, a family he changes to shows its style
// nearest to Weight and Slant: the chooser itself keeps the style name shown
// before and, on a family without it, shows its first style ("Regular"
// becomes DejaVu Sans's "Oblique"), which the font would not get.
void FollowFamilies(QAbstractItemView* Families, QAbstractItemView* Styles, const TStylePickWatch* Watch,
                    int Weight, bool Slanted)
{
    QObject::connect(Families->selectionModel(), &QItemSelectionModel::currentChanged, Styles,
                     [Styles, Watch, Weight, Slanted](const QModelIndex& Current) {
                         if (Watch->Picked() || !Current.isValid())
                             return;
                         const auto* Model = static_cast<QStringListModel*>(Styles->model());
                         const qsizetype Row = Model->stringList().indexOf(
                             NearestStyle(Current.data().toString(), Weight, Slanted));
                         if (Row >= 0)
                             Styles->setCurrentIndex(Model->index(static_cast<int>(Row)));
                     });
}

} // namespace

TFontDialog::TFontDialog(QObject* AOwner) : QObject(AOwner), FFont(std::make_unique<TFont>())
{
}

TFontDialog::~TFontDialog() = default;

bool TFontDialog::Execute()
{
    TForm Form;
    Form.setObjectName(QStringLiteral("FontDialog"));
    Form.SetBorderStyle(bsDialog);
    Form.SetPosition(poScreenCenter);
    auto* Chooser = new QFontDialog(&Form);
    Chooser->setOption(QFontDialog::DontUseNativeDialog);
    Chooser->setWindowFlags(Qt::Widget);
    auto* Layout = new QVBoxLayout(&Form);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->addWidget(Chooser);
    // The chooser speaks points; the font keeps pixels at its resolution.
    QFont Start(FFont->Name());
    // It lists the families the machine has: a name it does not list
    // ("Arial", drawn here by a family of the same metrics) would leave it on
    // another family. It starts on the family the name is drawn with.
    if (!QFontDatabase::families().contains(Start.family(), Qt::CaseInsensitive))
        Start.setFamily(QFontInfo(Start).family());
    Start.setPointSize(std::max(1, FFont->Size()));
    Start.setBold(FFont->Style().Contains(fsBold));
    Start.setItalic(FFont->Style().Contains(fsItalic));
    Start.setUnderline(FFont->Style().Contains(fsUnderline));
    Start.setStrikeOut(FFont->Style().Contains(fsStrikeOut));
    // The chooser finds its style row by the style's name, which Qt's
    // translations give in their own words ("标准 (Normal)") where the list
    // has the family's ("Regular"): it would show its first row instead. The
    // family's own name of the style nearest to the font's is found by all.
    const QString Family = Start.family();
    Start.setStyleName(NearestStyle(Family, Start.weight(), Start.italic()));
    Chooser->setCurrentFont(Start);
    // What it shows at first may differ from the font (a name it draws with
    // another family, a style the family lacks): what the user leaves as shown
    // keeps the font's own value. A style row the user picks gives its weight
    // and slant also where it is the row shown from the start (a family with
    // one style, or none of the font's weight and slant).
    const QFont Shown = Chooser->currentFont();
    QAbstractItemView* Styles = ChooserList(Chooser, QFontDatabase::styles(Family));
    const TStylePickWatch* Watch = Styles ? new TStylePickWatch(Styles) : nullptr;
    if (QAbstractItemView* Families = Styles ? ChooserList(Chooser, {}, Family) : nullptr; Families && Families != Styles)
        FollowFamilies(Families, Styles, Watch, Start.weight(), Start.italic());
    QObject::connect(Chooser, &QDialog::accepted, &Form, [&Form] { Form.SetModalResult(mrOk); });
    QObject::connect(Chooser, &QDialog::rejected, &Form, [&Form] { Form.SetModalResult(mrCancel); });
    Form.SetCaption(Chooser->windowTitle());
    Form.resize(Chooser->sizeHint());
    if (Form.ShowModal() != mrOk)
        return false;
    const QFont Chosen = Chooser->currentFont();
    if (PlainFontFamily(Chosen.family()) != PlainFontFamily(Shown.family()))
        FFont->SetName(PlainFontFamily(Chosen.family()));
    if (Chosen.pointSize() > 0 && Chosen.pointSize() != Shown.pointSize())
        FFont->SetSize(Chosen.pointSize());
    TFontStyles Style = FFont->Style();
    const auto Take = [&Style](TFontStyle Part, bool On) {
        if (On)
            Style << Part;
        else
            Style >> Part;
    };
    // Weight and slant come from a style row the user picked: a family
    // changed alone keeps the font's own, as the chooser showed.
    if (Watch ? Watch->Picked() : Chosen.bold() != Shown.bold() || Chosen.italic() != Shown.italic()) {
        Take(fsBold, Chosen.bold());
        Take(fsItalic, Chosen.italic());
    }
    if (Chosen.underline() != Shown.underline())
        Take(fsUnderline, Chosen.underline());
    if (Chosen.strikeOut() != Shown.strikeOut())
        Take(fsStrikeOut, Chosen.strikeOut());
    FFont->SetStyle(Style);
    return true;
}
