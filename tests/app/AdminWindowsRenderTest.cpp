// The account, user and face windows and the administrator's two tabs,
// rendered with the program's own pictures; TB_IMAGES_DIR names a folder to
// keep the pictures in.
#include "ProgramFixture.h"

#include "app/Account2Form.h"
#include "app/AccountForm.h"
#include "app/User2Form.h"
#include "app/UserForm.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/TestRender.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTabWidget>

class AdminWindows : public TProgramFixture
{
protected:
    // Resets the four global window pointers that this test filled through CreateForm, so no later
    // test finds them still set, and only then runs the fixture's own teardown.
    void TearDown() override
    {
        FormAccount = nullptr;
        FormAccount2 = nullptr;
        FormUser = nullptr;
        FormUser2 = nullptr;
        TProgramFixture::TearDown();
    }
};

TEST_F(AdminWindows, Render)
{
    // Copies every file of the Res and Faces folders beside the test program into the same folders
    // under AppPath, because the windows and this test read their pictures from AppPath by
    // relative names such as Faces/12.bmp.
    for (const QString& Folder : {QStringLiteral("Res"), QStringLiteral("Faces")}) {
        const QString From = QCoreApplication::applicationDirPath() + u'/' + Folder + u'/';
        QDir().mkpath(AppPath + Folder);
        for (const QString& File : QDir(From).entryList(QDir::Files))
            QFile::copy(From + File, AppPath + Folder + u'/' + File);
    }
    // Creating the windows through the application sets the global pointers that the rest of the
    // test uses and that TearDown clears.
    Application()->CreateForm(FormAccount);
    Application()->CreateForm(FormUser);
    Application()->CreateForm(FormUser2);
    Application()->CreateForm(FormAccount2);
    // Two salesmen, each with a face picture; the first has a password and the second an empty
    // one.
    NameSalesman(1, QStringLiteral("张三"), QStringLiteral("zs2024"), QStringLiteral("业务管理；财务管理；"),
                 QStringLiteral("Faces/12.bmp"));
    NameSalesman(2, QStringLiteral("李四"), QString(), QStringLiteral("财务管理；"), QStringLiteral("Faces/5.bmp"));
    Exec(QStringLiteral("Insert Into Account (AccountName, AccountBase) Values ('中国银行基本户', 52000)"));
    {
        // The handlers last only for this block: showing the main window raises the login window,
        // which is answered by pressing its SpeedButton3.
        TModalHandlers Handlers(User({Press(FormLogin->SpeedButton3)}), nullptr);
        FormMain->Show();
    }
    // Fills both account windows as if an account had been picked, using the name of the account
    // inserted above.
    FormAccount->AccountIndex = 2;
    FormAccount->AccountText = FormAccount2->AccountName = QStringLiteral("中国银行基本户");
    FormUser2->FacePicture = QStringLiteral("Faces/12.bmp");
    for (TForm* Form : std::initializer_list<TForm*>{FormAccount, FormAccount2, FormUser, FormUser2})
        Form->Show();
    // The face under the mouse.
    QMouseEvent Move(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // A mouse move at (2, 2) inside Image1 puts that face in its hovered state before the window
    // is rendered.
    QCoreApplication::sendEvent(FormUser->Image1, &Move);

    const QImage User = RenderWidget(FormUser);
    // Samples a point two pixels inside Shape1's top-left corner of the rendered user window.
    EXPECT_EQ(User.pixelColor(FormUser->Shape1->geometry().topLeft() + QPoint(2, 2)), ColorToQColor(0xF0CAA6));
    const QImage Face12(AppPath + QStringLiteral("Faces/12.bmp"));
    const QImage Faces = RenderWidget(FormUser2);
    // Images[11] is the twelfth face, which is compared with Faces/12.bmp; (20, 20) is the same
    // point inside both the file and the shown picture.
    const QPoint Centre = FormUser2->Images[11]->geometry().topLeft() + QPoint(20, 20);
    EXPECT_EQ(Faces.pixelColor(Centre), Face12.pixelColor(20, 20));
    // The user window's own face picture must show the same pixel as face 12 in the chooser.
    EXPECT_EQ(User.pixelColor(FormUser->Image1->geometry().topLeft() + QPoint(20, 20)), Faces.pixelColor(Centre));

    // Without TB_IMAGES_DIR the test ends after its checks; with it, each render is also saved as
    // a PNG in that folder.
    const QString Keep = QString::fromLocal8Bit(qgetenv("TB_IMAGES_DIR"));
    if (Keep.isEmpty())
        return;
    User.save(Keep + QStringLiteral("/user.png"));
    Faces.save(Keep + QStringLiteral("/user2.png"));
    RenderWidget(FormAccount).save(Keep + QStringLiteral("/account.png"));
    RenderWidget(FormAccount2).save(Keep + QStringLiteral("/account2.png"));
    // Tab 6 of PageControl1 is saved as settings.png and tab 7 as maintenance.png.
    FormMain->PageControl1->setCurrentIndex(6);
    RenderWidget(FormMain).save(Keep + QStringLiteral("/settings.png"));
    FormMain->PageControl1->setCurrentIndex(7);
    RenderWidget(FormMain).save(Keep + QStringLiteral("/maintenance.png"));
}
