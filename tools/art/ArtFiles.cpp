/*
 * Turns a QImage into the bytes of a picture file and writes them in one piece through
 * SaveWholeFile, which fails as EWriteError naming the file. BMP and ICO are assembled byte by
 * byte with the little-endian helpers and one shared 40-byte info header. JPEG and other encoded
 * formats go through QImageWriter into a memory buffer first, so a failed encode throws before any
 * file is written. WritePicture makes the folder, then chooses the writer by the lowercased
 * extension; BMP and JPEG first flatten the image onto white.
 */
#include "ArtFiles.h"

#include "platform/rtl/SysUtils.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>

namespace ArtFiles {

namespace {

// Low byte first: 0x1234 is appended as 34 then 12.
void PutU16(QByteArray& B, quint16 V)
{
    B.append(char(V & 0xff));
    B.append(char(V >> 8));
}

void PutU32(QByteArray& B, quint32 V)
{
    for (int I = 0; I < 4; ++I)
        B.append(char((V >> (8 * I)) & 0xff));
}

// BITMAPINFOHEADER; Height is doubled for icons (colour rows plus mask rows).
void PutInfoHeader(QByteArray& B, int Width, int Height, int Bits, quint32 ImageBytes)
{
    // Header size, width, height, one plane, bit count, compression, image size, two resolutions,
    // then two zero colour counts.
    PutU32(B, 40);
    PutU32(B, quint32(Width));
    PutU32(B, quint32(Height));
    PutU16(B, 1);
    PutU16(B, quint16(Bits));
    PutU32(B, 0);          // BI_RGB
    PutU32(B, ImageBytes);
    PutU32(B, 3780);       // 96 dpi
    PutU32(B, 3780);
    PutU32(B, 0);
    PutU32(B, 0);
}

// srSaved returns; each of the two failures throws with the file name.
void Save(const QString& FileName, const QByteArray& Bytes)
{
    switch (SaveWholeFile(FileName, Bytes)) {
    case srSaved: return;
    case srNotCreated: throw EWriteError(QStringLiteral("Cannot create %1").arg(FileName));
    case srNotWritten: throw EWriteError(QStringLiteral("Cannot write %1").arg(FileName));
    }
}

// Flattens any transparency onto white: a .bmp has no alpha.
QImage Opaque(const QImage& Image)
{
    // Drawing with the painter blends each pixel over the white fill, so a half-transparent black
    // pixel comes out grey.
    QImage Out(Image.size(), QImage::Format_RGB32);
    Out.fill(Qt::white);
    QPainter P(&Out);
    P.drawImage(0, 0, Image);
    return Out;
}

} // namespace

void WriteBmp24(const QString& FileName, const QImage& Image)
{
    const QImage Src = Opaque(Image);
    const int W = Src.width(), H = Src.height();
    // Rows are padded to a multiple of 4 bytes: W = 5 gives 15 bytes, rounded to 16, so one zero
    // byte is appended per row.
    const int Stride = (W * 3 + 3) & ~3;
    const quint32 ImageBytes = quint32(Stride) * quint32(H);
    QByteArray B;
    // 54 is the 14-byte file header plus the 40-byte info header; the pixels start right after
    // them.
    B.reserve(int(54 + ImageBytes));
    B.append("BM");
    PutU32(B, 54 + ImageBytes);
    PutU32(B, 0);
    PutU32(B, 54);
    PutInfoHeader(B, W, H, 24, ImageBytes);
    // Bottom row first, since a positive height means a bottom-up bitmap; each pixel is written
    // blue, green, red.
    for (int Y = H - 1; Y >= 0; --Y) {
        const auto* Line = reinterpret_cast<const QRgb*>(Src.constScanLine(Y));
        for (int X = 0; X < W; ++X) {
            B.append(char(qBlue(Line[X])));
            B.append(char(qGreen(Line[X])));
            B.append(char(qRed(Line[X])));
        }
        B.append(Stride - W * 3, '\0');
    }
    Save(FileName, B);
}

void WriteIco32(const QString& FileName, const QImage& Image)
{
    // Straight (not premultiplied) ARGB32, so qAlpha and the colour channels come out as stored
    // and each scan line reads as QRgb.
    const QImage Src = Image.convertToFormat(QImage::Format_ARGB32);
    const int W = Src.width(), H = Src.height();
    // The directory entry holds each side in one byte, with 256 written as 0.
    if (W < 1 || H < 1 || W > 256 || H > 256)
        throw EWriteError(QStringLiteral("Cannot write %1: an icon is 1 to 256 pixels a side").arg(FileName));
    // One mask bit per pixel, rows padded to 4 bytes: W = 40 gives (71 / 32) * 4 = 8 bytes.
    const int MaskStride = ((W + 31) / 32) * 4;
    // Colour bytes plus mask bytes: a 16 by 16 icon gives 1024 + 4 * 16 = 1088.
    const quint32 ImageBytes = quint32(W * 4 * H + MaskStride * H);
    QByteArray B;
    // Six-byte directory (reserved, type, count), then one 16-byte entry for the single image.
    PutU16(B, 0);
    PutU16(B, 1);          // icon
    PutU16(B, 1);          // one image
    B.append(char(W == 256 ? 0 : W));
    B.append(char(H == 256 ? 0 : H));
    B.append(char(0));     // no palette
    B.append(char(0));
    PutU16(B, 1);
    PutU16(B, 32);
    PutU32(B, 40 + ImageBytes);
    // The image starts at 22, right after the directory and its one entry.
    PutU32(B, 6 + 16);
    // The header's height covers the colour rows and the mask rows together.
    PutInfoHeader(B, W, H * 2, 32, ImageBytes);
    for (int Y = H - 1; Y >= 0; --Y) {
        const auto* Line = reinterpret_cast<const QRgb*>(Src.constScanLine(Y));
        for (int X = 0; X < W; ++X) {
            B.append(char(qBlue(Line[X])));
            B.append(char(qGreen(Line[X])));
            B.append(char(qRed(Line[X])));
            B.append(char(qAlpha(Line[X])));
        }
    }
    // The AND mask, for readers that ignore alpha: set bits are see-through.
    for (int Y = H - 1; Y >= 0; --Y) {
        const auto* Line = reinterpret_cast<const QRgb*>(Src.constScanLine(Y));
        QByteArray Row(MaskStride, '\0');
        // Alpha below 128 sets the pixel's bit, leftmost pixel in the high bit: X = 10 sets 0x20
        // in Row[1].
        for (int X = 0; X < W; ++X)
            if (qAlpha(Line[X]) < 128)
                Row[X / 8] = char(Row[X / 8] | (0x80 >> (X % 8)));
        B.append(Row);
    }
    Save(FileName, B);
}

void WriteEncoded(const QString& FileName, const QImage& Image, const char* Format, int Quality)
{
    // Encoded into memory so that only a complete encoding reaches SaveWholeFile.
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    QImageWriter Writer(&Buffer, Format);
    Writer.setQuality(Quality);
    if (!Writer.write(Image))
        throw EWriteError(QStringLiteral("Cannot write %1: %2").arg(FileName, Writer.errorString()));
    Save(FileName, Bytes);
}

void WriteJpeg(const QString& FileName, const QImage& Image)
{
    // JPEG has no alpha, so the image is flattened onto white first.
    WriteEncoded(FileName, Opaque(Image), "jpeg", 92);
}

void WritePicture(const QString& FileName, const QImage& Image)
{
    const QFileInfo Info(FileName);
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(Info.absolutePath()))
        throw EWriteError(QStringLiteral("Cannot create the folder %1").arg(Info.absolutePath()));
    // The suffix after the last dot, compared lowercased: "a.b.JPG" is written as JPEG.
    const QString Ext = Info.suffix().toLower();
    if (Ext == QLatin1String("bmp"))
        WriteBmp24(FileName, Image);
    else if (Ext == QLatin1String("ico"))
        WriteIco32(FileName, Image);
    else if (Ext == QLatin1String("jpg") || Ext == QLatin1String("jpeg"))
        WriteJpeg(FileName, Image);
    else
        throw EWriteError(QStringLiteral("Cannot write %1: unknown picture format").arg(FileName));
}

} // namespace ArtFiles
