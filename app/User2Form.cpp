/*
 * Builds a dialog that lays FaceCount face pictures out in rows of PerRow, each with a radio
 * button below it. On show, each picture is loaded from AppPath + "Faces/N.bmp" and the button
 * whose path equals FacePicture is checked. OK writes the checked face's relative path back to
 * FacePicture and closes with mrOk. FaceFile turns a stored path into a full one only when it
 * names one of the faces.
 */
#include "app/User2Form.h"

#include "app/ShareDM.h"
#include "platform/gui/Buttons.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/rtl/SysUtils.h"

#include <QRadioButton>

TFormUser2* FormUser2 = nullptr;

namespace {

constexpr int PerRow = 9;
constexpr int CellWidth = 64;
constexpr int CellHeight = 68;

} // namespace

TFormUser2::TFormUser2(QWidget* AOwner) : TForm(AOwner)
{
    setObjectName(QStringLiteral("FormUser2"));
    SetCaption(QStringLiteral("选择头像"));
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    // Ceiling division: with 20 faces, Rows = (20 + 8) / 9 = 3.
    const int Rows = (FaceCount + PerRow - 1) / PerRow;
    // Eight pixels of margin on each side, twelve above the grid and 44 for the button strip.
    SetClientSize(16 + PerRow * CellWidth, 12 + Rows * CellHeight + 44);
    QFont F(QStringLiteral("宋体"));
    F.setPixelSize(12);
    setFont(F);

    for (int I = 0; I < FaceCount; ++I) {
        const int Left = 8 + (I % PerRow) * CellWidth;
        const int Top = 12 + (I / PerRow) * CellHeight;
        auto* Image = new TImage(this);
        Image->setObjectName(QStringLiteral("Image%1").arg(I + 1));
        Image->setGeometry(Left + 12, Top, 40, 40);
        Image->SetStretch(true);
        // Both arrays are indexed by face number minus one, which FacePath(I + 1) relies on.
        Images[size_t(I)] = Image;
        auto* Radio = new QRadioButton(QStringLiteral("头像%1").arg(I + 1), this);
        Radio->setObjectName(QStringLiteral("RadioButton%1").arg(I + 1));
        Radio->setGeometry(Left + 4, Top + 42, CellWidth - 4, 20);
        RadioButtons[size_t(I)] = Radio;
    }

    const int ButtonTop = 12 + Rows * CellHeight + 6;
    BitBtn1 = new TBitBtn(this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->SetCaption(QStringLiteral("确定"));
    BitBtn1->SetDefault(true);
    BitBtn1->setGeometry(PerRow * CellWidth - 190, ButtonTop, 90, 30);
    BitBtn1->OnClick = [this](QObject* Sender) { BitBtn1Click(Sender); };
    BitBtn2 = new TBitBtn(this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->SetKind(bkCancel);
    BitBtn2->SetCaption(QStringLiteral("取消"));
    BitBtn2->setGeometry(PerRow * CellWidth - 90, ButtonTop, 90, 30);

    OnShow = [this](QObject* Sender) { FormShow(Sender); };
}

QString TFormUser2::FacePath(int N)
{
    return QStringLiteral("Faces/%1.bmp").arg(N);
}

// Any picture that is not exactly one of the face paths, an absolute path included, gives an empty
// result.
QString TFormUser2::FaceFile(const QString& Picture)
{
    for (int N = 1; N <= FaceCount; ++N)
        if (Picture == FacePath(N))
            return AppPath + Picture;
    return QString();
}

void TFormUser2::FormShow(QObject*)
{
    for (int I = 0; I < FaceCount; ++I) {
        try {
            Images[size_t(I)]->Picture()->LoadFromFile(AppPath + FacePath(I + 1));
        } catch (const Exception&) {
            Images[size_t(I)]->Picture()->Clear();
        }
        // Exclusive radio buttons cannot all be off; a path matching none must show none.
        QRadioButton* Radio = RadioButtons[size_t(I)];
        Radio->setAutoExclusive(false);
        Radio->setChecked(FacePath(I + 1) == FacePicture);
        Radio->setAutoExclusive(true);
    }
}

void TFormUser2::BitBtn1Click(QObject*)
{
    // With no button checked, FacePicture keeps its previous value, but the dialog still closes
    // with mrOk.
    for (int I = 0; I < FaceCount; ++I)
        if (RadioButtons[size_t(I)]->isChecked())
            FacePicture = FacePath(I + 1);
    SetModalResult(mrOk);
}
