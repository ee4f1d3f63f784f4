// A middle click pastes the X selection, which only the xcb platform has: a
// number box takes it only when it then holds a number.
#include "grid/DBCtrlsEh.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

void MiddleClick(QWidget* W)
{
    const QPointF At(W->width() - 2, W->height() / 2);
    for (const QEvent::Type Type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent Click(Type, At, W->mapToGlobal(At), Qt::MiddleButton,
                          Type == QEvent::MouseButtonPress ? Qt::MiddleButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(W, &Click);
    }
}

TEST(SelectionPaste, ANumberBoxTakesANumberAlone)
{
    QClipboard* Clip = QGuiApplication::clipboard();
    ASSERT_TRUE(Clip->supportsSelection());
    TDBNumberEditEh Edit;
    Edit.resize(120, 24);
    Edit.show();
    Edit.SetValue(3.0);
    const struct
    {
        const char* Selection;
        const char* Text;
    } Rows[] = {{"zz", "3"}, {"", "3"}, {"1.5", "31.5"}};
    for (const auto& Row : Rows) {
        SCOPED_TRACE(Row.Selection);
        Clip->setText(QString::fromLatin1(Row.Selection), QClipboard::Selection);
        MiddleClick(&Edit);
        EXPECT_EQ(Edit.Text(), QString::fromLatin1(Row.Text));
    }
    EXPECT_EQ(Edit.Value().AsFloat(), 31.5);
    Clip->clear(QClipboard::Selection);
}

} // namespace
