// The font dialog of the classic API: Execute shows Qt's font chooser inside
// a modal window (TForm "FontDialog"), so it runs through the modal seam; a
// test's form handler finds the QFontDialog child, picks a font and answers.
// The chooser opens on the family's style nearest to the font's weight and
// slant ("Oblique" slants too), in the family's normal width, and shows the
// same on a family the user changes to until he picks a style. On OK Font
// takes each of name, size, underline and strike-out that the user changed
// in the chooser, and the weight and slant of a style row the user picked,
// also the row shown; what was left as shown keeps the font's own value (a
// stored "Arial" stays "Arial", a family changed alone keeps the weight and
// slant). Colour and character set, which the Qt chooser does not
// offer, stay as they were.
#pragma once

#include "platform/gui/Graphics.h"

#include <QObject>

class TFontDialog : public QObject
{
public:
    explicit TFontDialog(QObject* AOwner = nullptr);
    ~TFontDialog() override;

    TFont* Font() const { return FFont.get(); }
    bool Execute();

private:
    std::unique_ptr<TFont> FFont;
};
