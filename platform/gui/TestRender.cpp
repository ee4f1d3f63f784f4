/*
 * Captures a widget's pixels for tests. A hidden top-level window is shown off-screen for the grab
 * and hidden again, while a hidden child is grabbed as it is; RenderToPng saves the image as PNG.
 */
#include "platform/gui/TestRender.h"

#include "platform/gui/Graphics.h"

#include <QCoreApplication>
#include <QPixmap>
#include <QWidget>

QImage RenderWidget(QWidget* Widget)
{
    if (!Widget)
        return QImage();
    const bool WasVisible = Widget->isVisible();
    if (!WasVisible && Widget->isWindow()) {
        Widget->setAttribute(Qt::WA_DontShowOnScreen, true);
        Widget->show();
    }
    QCoreApplication::processEvents();
    QImage Image = Widget->grab().toImage();
    if (!WasVisible && Widget->isWindow()) {
        Widget->hide();
        Widget->setAttribute(Qt::WA_DontShowOnScreen, false);
    }
    return Image;
}

void RenderToPng(QWidget* Widget, const QString& FileName)
{
    SaveImageFile(RenderWidget(Widget), FileName, "png");
}
