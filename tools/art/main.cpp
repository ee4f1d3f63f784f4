// tallybridge-art OUT [--sheet FILE.png [--zoom N]]
// Draws every picture the program loads by file name into OUT/Res and OUT/Faces.
// Exits non-zero when a picture cannot be written.

#include "ArtCatalogue.h"
#include "ArtFiles.h"
#include "ArtSheet.h"

#include "platform/rtl/SysUtils.h"

#include <QDir>
#include <QGuiApplication>
#include <QStringList>

#include <csignal>
#include <cstdio>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: tallybridge-art OUT [--sheet FILE.png [--zoom N]]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    // Fonts need a GUI application; no screen is needed to draw into images.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Read before the application exists, which would take Qt's own options
    // (-style, -platform ...) out of argv: they are no arguments of this tool.
    QStringList Args;
    const char* NotUtf8 = ArgumentNames(argc, argv, Args);
    QString OutDir, SheetFile;
    int Zoom = 2;
    for (int I = 0; I < Args.size(); ++I) {
        if (Args[I] == QLatin1String("--sheet") && I + 1 < Args.size())
            SheetFile = Args[++I];
        else if (Args[I] == QLatin1String("--zoom") && I + 1 < Args.size())
            Zoom = qBound(1, Args[++I].toInt(), 8);
        else if (!Args[I].startsWith(u'-') && OutDir.isEmpty())
            OutDir = Args[I];
        else
            return Usage();
    }
    if (OutDir.isEmpty())
        return Usage();
    if (NotUtf8) {
        std::fprintf(stderr, "tallybridge-art: %s: the name is not UTF-8; nothing is made\n", NotUtf8);
        return 1;
    }
    // Past a file-size limit a write fails and is said, as on a full disk,
    // instead of the signal ending the tool without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    int AppArgc = 1;
    QGuiApplication App(AppArgc, argv);

    try {
        std::vector<TArtSheetEntry> Drawn;
        for (const TArtPicture& Picture : ArtCatalogue()) {
            const QImage Image = Picture.Draw();
            ArtFiles::WritePicture(QDir(OutDir).filePath(Picture.FileName), Image);
            if (!SheetFile.isEmpty())
                Drawn.push_back({Picture.FileName, Image});
        }
        if (!SheetFile.isEmpty())
            ArtFiles::WriteEncoded(SheetFile, ArtSheet(Drawn, Zoom), "png");
    } catch (const Exception& E) {
        std::fprintf(stderr, "tallybridge-art: %s\n", qPrintable(E.Message()));
        return 1;
    }
    return 0;
}
