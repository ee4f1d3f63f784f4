// Salesmen: names that must stay unique, rights, faces, the hand-over of a
// renamed salesman's data, and the login buttons after user management.
#include "FifoWatch.h"
#include "ProgramFixture.h"

#include "app/User2Form.h"
#include "app/UserForm.h"
#include "platform/gui/ExtCtrls.h"

#include <QCheckBox>
#include <QRadioButton>

// Each test starts with slots 1, 2 and 4 named, while slot 3 has no salesman named. Slot 1 has the
// key "1" and business rights, slot 2 no key and money rights, and slot 4 neither.
class Users : public TProgramFixture
{
protected:
    void SetUp() override
    {
        TProgramFixture::SetUp();
        // CreateForm sets the FormUser and FormUser2 pointers. TearDown only clears them again;
        // this fixture does not delete the forms.
        Application()->CreateForm(FormUser);
        Application()->CreateForm(FormUser2);
        NameSalesman(1, QStringLiteral("张三"), QStringLiteral("1"), QStringLiteral("业务管理；"));
        NameSalesman(2, QStringLiteral("李四"), QString(), QStringLiteral("财务管理；"));
        NameSalesman(4, QStringLiteral("Tom"), QString(), QString());
    }

    void TearDown() override
    {
        FormUser = nullptr;
        FormUser2 = nullptr;
        TProgramFixture::TearDown();
    }

    // Shows the user window with the row of Slot current; Act plays the user.
    // Yes/No boxes get Answer.
    void Run(int Slot, const std::function<void()>& Act, TModalResult Answer = mrYes)
    {
        // Every modal form shown first moves the query to Slot, then runs Act. A message box with
        // more than one button gets Answer; a single-button box gets mrOk.
        TModalHandlers Handlers(
            [&](TForm*) -> TModalResult {
                FormUser->ADOQuery1->Locate(QStringLiteral("PowerIndex"), Variant(Slot));
                Act();
                return mrNone;
            },
            [&](const TMessageRequest& M) { return M.Buttons.size() > 1 ? Answer : mrOk; });
        FormUser->ShowModal();
    }

    QString Row(int Slot)
    {
        // The four columns are joined by '|', and an empty column shows as nothing between bars:
        // slot 2, with no key, reads as its name, two bars, then its picture and range.
        return Scalar(QStringLiteral("Select PowerName || '|' || PowerKey || '|' || PowerPicture || '|' || PowerRange "
                                     "From Power Where PowerIndex = %1")
                          .arg(Slot));
    }
};

TEST_F(Users, SaveRefusesATakenName)
{
    // A name already taken by another salesman or by a role, or a second empty name, is refused
    // and the row stays as it was. "TOM" for slot 4's "Tom" counts as a rename, so the hand-over
    // is asked, but not as a clash. Keeping slot 1's own name, or naming slot 3, asks nothing.
    const struct { const char* Row; int Slot; const char* Name; const char* Messages; const char* Stored; } Rows[] = {
        {"another salesman", 2, "张三", "名字有重复，请重新操作", "李四||Faces/1.bmp|财务管理；"},
        {"a role", 2, "管理员", "名字有重复，请重新操作", "李四||Faces/1.bmp|财务管理；"},
        {"a second empty name", 2, "", "名字有重复，请重新操作", "李四||Faces/1.bmp|财务管理；"},
        {"its own name in another case", 4, "TOM", "业务员名字已改变，是否把旧业务员数据移交给新业务员管理？/业务员数据移交成功",
         "TOM||Faces/1.bmp|"},
        {"its own name", 1, "张三", "", "张三|1|Faces/1.bmp|业务管理；"},
        {"a never-used slot asks nothing", 3, "王五", "", "王五||Faces/1.bmp|"},
    };
    for (const auto& R : Rows) {
        SCOPED_TRACE(R.Row);
        Run(R.Slot, [&] { FormUser->Edit1->setText(QString::fromUtf8(R.Name)); FormUser->Button1->Click(); });
        EXPECT_EQ(TModalSeam::MessageTexts().join(u'/'), QString::fromUtf8(R.Messages));
        EXPECT_EQ(Row(R.Slot), QString::fromUtf8(R.Stored));
    }
}

// Another copy gives the new name to another slot while the hand-over is
// asked: the rename stores nothing.
TEST_F(Users, ANameTakenWhileTheQuestionIsOpenIsRefused)
{
    TModalHandlers Handlers(
        [&](TForm*) -> TModalResult {
            FormUser->ADOQuery1->Locate(QStringLiteral("PowerIndex"), Variant(1));
            FormUser->Edit1->setText(QStringLiteral("张三丰"));
            FormUser->Button1->Click();
            return mrNone;
        },
        [&](const TMessageRequest& M) {
            if (M.Buttons.size() < 2)
                return mrOk;
            // The clash is written while the Yes/No box is open. It is only caught if the name is
            // checked again after the answer, and the expected refusal follows the question.
            Exec(QStringLiteral("Update Power Set PowerName = '张三丰' Where PowerIndex = 3"));
            return mrYes;
        });
    FormUser->ShowModal();
    EXPECT_EQ(TModalSeam::MessageTexts().join(u'/'),
              QStringLiteral("业务员名字已改变，是否把旧业务员数据移交给新业务员管理？/名字有重复，请重新操作"));
    EXPECT_EQ(Row(1), QStringLiteral("张三|1|Faces/1.bmp|业务管理；"));
}

TEST_F(Users, RightsFollowTheCheckBoxes)
{
    // The range is built business part first, then money part, each ending in its full-width
    // semicolon; no box checked gives an empty range. Edit2 sets the key to "secret" each time.
    const struct { bool Business; bool Money; const char* Range; } Rows[] = {
        {true, true, "业务管理；财务管理；"}, {true, false, "业务管理；"}, {false, true, "财务管理；"}, {false, false, ""}};
    for (const auto& R : Rows) {
        SCOPED_TRACE(R.Range);
        Run(1, [&] {
            FormUser->CheckBox1->setChecked(R.Business);
            FormUser->CheckBox2->setChecked(R.Money);
            FormUser->Edit2->setText(QStringLiteral("secret"));
            FormUser->Button1->Click();
        });
        EXPECT_EQ(Row(1), QStringLiteral("张三|secret|Faces/1.bmp|") + QString::fromUtf8(R.Range));
    }
}

TEST_F(Users, HandOverMovesTheFourTables)
{
    const struct { const char* Row; TModalResult Answer; const char* Owner; const char* Messages; } Rows[] = {
        {"answered No", mrNo, "张三", "业务员名字已改变，是否把旧业务员数据移交给新业务员管理？"},
        {"answered Yes", mrYes, "张三丰", "业务员名字已改变，是否把旧业务员数据移交给新业务员管理？/业务员数据移交成功"},
    };
    for (const auto& R : Rows) {
        SCOPED_TRACE(R.Row);
        // Slot 1 is reset before each case, so each case renames from the same name whatever the
        // previous one stored.
        NameSalesman(1, QStringLiteral("张三"), QStringLiteral("1"), QStringLiteral("业务管理；"));
        Exec(QStringLiteral("Delete From Customer Where CustomerIndex > 1"));
        // Rows owned by other names, a customer and an account, must keep their owner through the
        // hand-over; only the old name's rows move.
        Exec(QStringLiteral("Insert Into Customer (CustomerName, CustomerMan) Values ('甲', '张三'), ('乙', '李四')"));
        Exec(QStringLiteral("Update Bill Set BillMan = '张三'"));
        Exec(QStringLiteral("Update MoneyTable Set MoneyMan = '张三'"));
        Exec(QStringLiteral("Delete From Account Where AccountIndex > 1"));
        Exec(QStringLiteral("Insert Into Account (AccountName, AccountMan) Values ('现金', '张三'), ('银行', '财务主管')"));
        Run(1, [] { FormUser->Edit1->setText(QStringLiteral("张三丰")); FormUser->Button1->Click(); }, R.Answer);
        EXPECT_EQ(TModalSeam::MessageTexts().join(u'/'), QString::fromUtf8(R.Messages));
        const QString Owner = QString::fromUtf8(R.Owner);
        EXPECT_EQ(Scalar(QStringLiteral("Select Group_Concat(CustomerMan) From Customer Where CustomerIndex > 1")),
                  Owner + QStringLiteral(",李四"));
        EXPECT_EQ(Scalar(QStringLiteral("Select BillMan From Bill")), Owner);
        EXPECT_EQ(Scalar(QStringLiteral("Select MoneyMan From MoneyTable")), Owner);
        EXPECT_EQ(Scalar(QStringLiteral("Select Group_Concat(AccountMan) From Account Where AccountIndex > 1")),
                  Owner + QStringLiteral(",财务主管"));
    }
}

// Picture 12 chosen among the 39 reaches the stored row and the login button.
TEST_F(Users, UserManagementReloadsTheLoginButtons)
{
    // The two pictures differ in width, so a glyph's width tells which file was loaded: 30 means
    // face 12.
    WritePicture(QStringLiteral("Faces/1.bmp"), 20, Qt::red);
    WritePicture(QStringLiteral("Faces/12.bmp"), 30, Qt::green);
    QString Checked;
    TModalHandlers Handlers(
        [&](TForm* Form) -> TModalResult {
            if (Form == FormLogin)
                FormLogin->ManManage->Click();
            else if (Form == FormAsk)
                FormAsk->BitBtn1->Click();
            else if (Form == FormUser2) {
                // The radio checked when the face window opens shows the face stored for slot 3;
                // the 12th radio, index 11, then picks face 12.
                for (QRadioButton* Radio : FormUser2->RadioButtons)
                    if (Radio->isChecked())
                        Checked += Radio->text();
                FormUser2->RadioButtons[11]->setChecked(true);
                FormUser2->BitBtn1->Click();
            } else if (Form == FormUser) {
                FormUser->ADOQuery1->Locate(QStringLiteral("PowerIndex"), Variant(3));
                FormUser->Edit1->setText(QStringLiteral("王五"));
                FormUser->Image1->Click();
                FormUser->Button1->Click();
            }
            // The login and user windows end with mrCancel once their step is done; the ask and
            // face windows get mrNone.
            return Form == FormAsk || Form == FormUser2 ? mrNone : mrCancel;
        },
        nullptr);
    FormLogin->ShowModal();
    EXPECT_EQ(Checked, QStringLiteral("头像1"));
    EXPECT_EQ(Row(3), QStringLiteral("王五||Faces/12.bmp|"));
    // Man[2] is the third login button, the one for slot 3.
    EXPECT_EQ(FormLogin->Man[2]->Caption(), QStringLiteral("王五"));
    EXPECT_EQ(FormLogin->Man[2]->Glyph()->Width(), 30);

    // A path that is none of the 39 checks no button and is kept.
    FormUser2->FacePicture = QStringLiteral("Pictures/me.png");
    // A path that none of the radios match is kept on OK rather than replaced.
    FormUser2->Show();
    FormUser2->BitBtn1->Click();
    EXPECT_EQ(FormUser2->FacePicture, QStringLiteral("Pictures/me.png"));
}

// A salesman's face shows only when its stored name is one of the 39 faces and
// its file a regular one: a name another program wrote, or a fifo, shows no
// face at once in the login window, on the main window's login button and in
// user management.
TEST_F(Users, OnlyTheProgramsFacesShowAndNoneIsWaitedOn)
{
    // The program folder one below the test's, so that "../" names the test's files.
    AppPath = Dir.filePath(QStringLiteral("bin/"));
    // Face 12 is 36 wide, so any width of 0 below means no picture was loaded.
    WritePicture(QStringLiteral("Faces/12.bmp"), 36, Qt::red);
    WritePicture(QStringLiteral("../outside.bmp"), 30, Qt::green);
    // One fifo sits beside the program folder, reached as "../fifo.bmp"; the other takes face 7's
    // file name inside Faces.
    TFifoWatch Outside(Dir.filePath(QStringLiteral("fifo.bmp"))), Face(AppPath + QStringLiteral("Faces/7.bmp"));
    ASSERT_TRUE(Outside.Made() && Face.Made());
    const struct { const char* Picture; const char* Widths; } Rows[] = {
        {"Faces/12.bmp", "36|36|36"},
        {"../fifo.bmp", "0|0|0"},
        {"../outside.bmp", "0|0|0"},
        {"Faces/7.bmp", "0|0|0"},
    };
    for (const auto& R : Rows) {
        SCOPED_TRACE(R.Picture);
        NameSalesman(1, QStringLiteral("张三"), QStringLiteral("1"), QStringLiteral("业务管理；"), QString::fromUtf8(R.Picture));
        QStringList Widths;
        {
            // Pressing the first login button and giving slot 1's key "1" logs in as the salesman
            // whose picture is under test.
            TModalHandlers Handlers(User({Press(FormLogin->Man[0])}, {QStringLiteral("1")}), nullptr);
            ASSERT_TRUE(FormMain->ApplyLogin());
        }
        // The width is read from the login window's button, then from the main window's login
        // button, then from user management's image.
        Widths << QString::number(FormLogin->Man[0]->Glyph()->Width())
               << QString::number(FormMain->Login->Glyph()->Width());
        Run(1, [&] { Widths << QString::number(FormUser->Image1->Picture()->Width()); });
        EXPECT_EQ(Widths.join(u'|'), QString::fromUtf8(R.Widths));
    }
    // Neither watch may report a release after all four cases; the message names a release as a
    // window having waited on a fifo.
    EXPECT_FALSE(Outside.Released() || Face.Released()) << "a window waited on a fifo";
}
