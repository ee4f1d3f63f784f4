// Bitmaps, icons and pictures.
#include "platform/gui/Graphics.h"

#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <cstring>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <map>

namespace {

QImage ReadImage(QIODevice* Device, const QString& What, bool Largest)
{
    // With Largest set and a source holding several images, every image's size is checked and the
    // one with the greatest pixel area is read. Only a strictly larger area replaces the best, so
    // ties go to the earliest image. Failure throws EReadError naming What and the reader's error
    // text.
    QImageReader Reader(Device);
    // The format is judged from the bytes, so a buffer with no name and a file with a misleading
    // suffix both decode.
    Reader.setDecideFormatFromContent(true);
    int Best = 0;
    if (Largest && Reader.imageCount() > 1) {
        // Starting below zero lets the first image win even when its area is zero.
        int BestArea = -1;
        for (int i = 0; i < Reader.imageCount(); ++i) {
            Reader.jumpToImage(i);
            const QSize S = Reader.size();
            if (S.width() * S.height() > BestArea) {
                BestArea = S.width() * S.height();
                Best = i;
            }
        }
        // The reader is left on the chosen image so that read() decodes that one.
        Reader.jumpToImage(Best);
    }
    QImage Image = Reader.read();
    if (Image.isNull())
        throw EReadError(QStringLiteral("Cannot read the picture %1: %2").arg(What, Reader.errorString()));
    return Image;
}

QImage ReadImageFile(const QString& FileName, bool Largest)
{
    QFile File;
    if (!OpenRegularFile(File, FileName))
        throw EReadError(QStringLiteral("Cannot open the picture %1").arg(FileName));
    return ReadImage(&File, FileName, Largest);
}

// A bitmap in a stream is as long as its file header says; anything else
// takes the rest of the stream.
QByteArray ReadGraphicBytes(TStream& Stream)
{
    // A bitmap in a stream is as long as its file header says; anything else takes the rest of the
    // stream.
    const int64_t Start = Stream.Position();
    // 14 bytes is a bitmap file header; a shorter remainder goes straight to reading everything.
    if (Stream.Remaining() >= 14) {
        const QByteArray Head = Stream.ReadBytes(6);
        // This is only a peek: the position is restored so the real read starts at the header.
        Stream.SetPosition(Start);
        if (Head.startsWith("BM")) {
            const auto* B = reinterpret_cast<const unsigned char*>(Head.constData());
            // Bytes 2 to 5 hold the file length, low byte first. For example, 36 00 01 00 gives
            // 0x00010036 = 65590.
            const int64_t Size = int64_t(B[2]) | int64_t(B[3]) << 8 | int64_t(B[4]) << 16 | int64_t(B[5]) << 24;
            // A length shorter than the header, or longer than what remains, is not used, and the
            // whole remainder is read instead.
            if (Size >= 14 && Size <= Stream.Remaining())
                return Stream.ReadBytes(Size);
        }
    }
    return Stream.ReadBytes(Stream.Remaining());
}

void WriteImage(const QImage& Image, QIODevice* Device, const QByteArray& Format, const QString& What)
{
    QImageWriter Writer(Device, Format);
    if (!Writer.write(Image))
        throw EWriteError(QStringLiteral("Cannot write the picture %1: %2").arg(What, Writer.errorString()));
}

QByteArray FormatFor(const QString& FileName)
{
    const QByteArray Ext = QFileInfo(FileName).suffix().toLower().toLatin1();
    // An unsupported or missing suffix falls back to bmp. For example, "a.PNG" gives png if Qt can
    // write it, and "a.xyz" gives bmp.
    return QImageWriter::supportedImageFormats().contains(Ext) ? Ext : QByteArray("bmp");
}

} // namespace

void SaveImageFile(const QImage& Image, const QString& FileName, const QByteArray& Format)
{
    // The picture is encoded into memory first, so an encoding failure throws before the file is
    // touched. A result other than srSaved from SaveWholeFile also throws.
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    WriteImage(Image, &Buffer, Format, FileName);
    if (SaveWholeFile(FileName, Bytes) != srSaved)
        throw EWriteError(QStringLiteral("Cannot write the picture %1").arg(FileName));
}

// ---------------------------------------------------------------- TBitmap

TBitmap::TBitmap() = default;

TBitmap::TBitmap(int AWidth, int AHeight)
{
    SetSize(AWidth, AHeight);
}

TBitmap::~TBitmap() = default;

void TBitmap::Assign(const TBitmap& Source)
{
    // The source is read through Image(), which releases its canvas too. copy() gives this bitmap
    // pixels of its own.
    if (&Source == this)
        return;
    if (FCanvas)
        FCanvas->Release();
    FImage = Source.Image().copy();
    FTransparent = Source.FTransparent;
    FTransparentMode = Source.FTransparentMode;
    FTransparentColor = Source.FTransparentColor;
}

bool TBitmap::Empty() const { return FImage.isNull(); }
int TBitmap::Width() const { return FImage.width(); }
int TBitmap::Height() const { return FImage.height(); }
void TBitmap::SetWidth(int Value) { SetSize(Value, Height()); }
void TBitmap::SetHeight(int Value) { SetSize(Width(), Value); }

void TBitmap::SetSize(int AWidth, int AHeight)
{
    // Negative sizes count as zero. An unchanged size returns early, keeping the pixels and the
    // canvas.
    AWidth = std::max(0, AWidth);
    AHeight = std::max(0, AHeight);
    if (AWidth == Width() && AHeight == Height())
        return;
    if (FCanvas)
        FCanvas->Release();
    // Zero in either dimension leaves a null image, so Empty() is true.
    if (AWidth == 0 || AHeight == 0) {
        FImage = QImage();
        return;
    }
    // The new area starts white, and the overlapping rows and columns are copied at 4 bytes a
    // pixel. For example, going from 100x50 to 80x60 copies 50 rows of 80 pixels and leaves the
    // last 10 rows white.
    QImage Next(AWidth, AHeight, QImage::Format_RGB32);
    Next.fill(Qt::white);
    // Keep what fits, as a resized bitmap keeps its picture.
    for (int Y = 0; Y < std::min(AHeight, Height()); ++Y)
        std::memcpy(Next.scanLine(Y), FImage.constScanLine(Y), size_t(std::min(AWidth, Width())) * 4);
    FImage = std::move(Next);
}

TCanvas* TBitmap::Canvas()
{
    // The canvas is made on first use, over this bitmap's own FImage.
    if (!FCanvas)
        FCanvas = std::make_unique<TCanvas>(&FImage);
    return FCanvas.get();
}

const QImage& TBitmap::Image() const
{
    // Every read of the pixels in this file goes through here, so the canvas is released before
    // the image is handed out.
    if (FCanvas)
        FCanvas->Release();
    return FImage;
}

TColor TBitmap::TransparentColor() const
{
    // A fixed mode with a real colour returns that colour. Otherwise the colour comes from the
    // bottom-left pixel, and a null image gives clNone.
    if (FTransparentMode == tmFixed && FTransparentColor != clDefault)
        return FTransparentColor;
    const QImage& I = Image();
    if (I.isNull())
        return clNone;
    return QColorToColor(QColor::fromRgb(I.pixel(0, I.height() - 1)));
}

void TBitmap::SetTransparentColor(TColor Value)
{
    FTransparentColor = Value;
    // Setting clDefault switches back to automatic mode.
    FTransparentMode = Value == clDefault ? tmAuto : tmFixed;
}

void TBitmap::LoadFromImage(const QImage& Image)
{
    if (FCanvas)
        FCanvas->Release();
    // Stored as RGB32, so any alpha channel is dropped.
    FImage = Image.convertToFormat(QImage::Format_RGB32);
}

void TBitmap::LoadFromFile(const QString& FileName)
{
    LoadFromImage(ReadImageFile(FileName, true));
}

void TBitmap::SaveToFile(const QString& FileName) const
{
    SaveImageFile(Image(), FileName, FormatFor(FileName));
}

void TBitmap::LoadFromStream(TStream& Stream)
{
    // Reading only the header's length leaves whatever follows the bitmap in the stream for later
    // readers.
    QByteArray Bytes = ReadGraphicBytes(Stream);
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::ReadOnly);
    LoadFromImage(ReadImage(&Buffer, QStringLiteral("in the stream"), true));
}

void TBitmap::SaveToStream(TStream& Stream) const
{
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    // Streams are always written as bmp, so ReadGraphicBytes can find the length from the header
    // when reading back.
    WriteImage(Image(), &Buffer, "bmp", QStringLiteral("to the stream"));
    Stream.WriteBytes(Bytes);
}

QImage TBitmap::ToImage() const
{
    const QImage& I = Image();
    // Without transparency, the stored image is returned unchanged.
    if (!FTransparent || I.isNull())
        return I;
    QImage Out = I.convertToFormat(QImage::Format_ARGB32);
    // Only the RGB bits are compared, and matching pixels become 0, which is fully transparent.
    const QRgb Key = ColorToQColor(TransparentColor()).rgb() & 0x00FFFFFF;
    for (int Y = 0; Y < Out.height(); ++Y) {
        auto* Line = reinterpret_cast<QRgb*>(Out.scanLine(Y));
        for (int X = 0; X < Out.width(); ++X) {
            if ((Line[X] & 0x00FFFFFF) == Key)
                Line[X] = 0;
        }
    }
    return Out;
}

std::unique_ptr<TGraphic> TBitmap::Clone() const
{
    auto Copy = std::make_unique<TBitmap>();
    // Going through Assign gives the copy its own pixels and the same transparency settings.
    Copy->Assign(*this);
    return Copy;
}

// ---------------------------------------------------------------- TIcon

void TIcon::LoadFromFile(const QString& FileName)
{
    // Icons keep their alpha channel as ARGB32, and the largest image in the file is taken.
    FImage = ReadImageFile(FileName, true).convertToFormat(QImage::Format_ARGB32);
}

void TIcon::SaveToFile(const QString& FileName) const
{
    // The format is always ico, whatever extension the name carries.
    SaveImageFile(FImage, FileName, "ico");
}

void TIcon::LoadFromStream(TStream& Stream)
{
    // An icon takes the whole rest of the stream, with no length found from a header.
    QByteArray Bytes = Stream.ReadBytes(Stream.Remaining());
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::ReadOnly);
    FImage = ReadImage(&Buffer, QStringLiteral("in the stream"), true).convertToFormat(QImage::Format_ARGB32);
}

void TIcon::SaveToStream(TStream& Stream) const
{
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    WriteImage(FImage, &Buffer, "ico", QStringLiteral("to the stream"));
    Stream.WriteBytes(Bytes);
}

std::unique_ptr<TGraphic> TIcon::Clone() const
{
    auto Copy = std::make_unique<TIcon>();
    Copy->FImage = FImage;
    return Copy;
}

// ---------------------------------------------------------------- TPicture

namespace {

std::map<QString, TPicture::TGraphicFactory>& Formats()
{
    // The map is built on first use. bmp, png and gif load into TBitmap and ico into TIcon. Keys
    // are lower case without a dot.
    static std::map<QString, TPicture::TGraphicFactory> Map = {
        {QStringLiteral("bmp"), [] { return std::unique_ptr<TGraphic>(std::make_unique<TBitmap>()); }},
        {QStringLiteral("png"), [] { return std::unique_ptr<TGraphic>(std::make_unique<TBitmap>()); }},
        {QStringLiteral("gif"), [] { return std::unique_ptr<TGraphic>(std::make_unique<TBitmap>()); }},
        {QStringLiteral("ico"), [] { return std::unique_ptr<TGraphic>(std::make_unique<TIcon>()); }},
    };
    return Map;
}

} // namespace

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::Assign(const TPicture& Source)
{
    if (&Source == this)
        return;
    // A source with no graphic clears this one.
    FGraphic = Source.FGraphic ? Source.FGraphic->Clone() : nullptr;
    Changed();
}

void TPicture::SetGraphic(std::unique_ptr<TGraphic> Value)
{
    FGraphic = std::move(Value);
    Changed();
}

TBitmap* TPicture::Bitmap()
{
    // A graphic that is already a bitmap is returned as it is, without Changed.
    if (auto* B = dynamic_cast<TBitmap*>(FGraphic.get()))
        return B;
    auto B = std::make_unique<TBitmap>();
    if (FGraphic && !FGraphic->Empty()) {
        // Other graphics are drawn over white at their own size, so an icon's transparent pixels
        // turn white. No graphic, or an empty one, gives an empty bitmap.
        QImage I(FGraphic->Width(), FGraphic->Height(), QImage::Format_RGB32);
        I.fill(Qt::white);
        QPainter Painter(&I);
        Painter.drawImage(0, 0, FGraphic->ToImage());
        Painter.end();
        B->LoadFromImage(I);
    }
    FGraphic = std::move(B);
    Changed();
    return static_cast<TBitmap*>(FGraphic.get());
}

void TPicture::LoadFromFile(const QString& FileName)
{
    // The suffix is matched in lower case. An unknown one throws before FGraphic is touched.
    const QString Ext = QFileInfo(FileName).suffix().toLower();
    const auto It = Formats().find(Ext);
    if (It == Formats().end())
        throw EReadError(QStringLiteral("Unknown picture file extension (.%1)").arg(Ext));
    std::unique_ptr<TGraphic> G = It->second();
    // The file loads into a new object first, so if loading throws, the current graphic stays.
    G->LoadFromFile(FileName);
    FGraphic = std::move(G);
    Changed();
}

void TPicture::SaveToFile(const QString& FileName) const
{
    // With no graphic, nothing is written and no error is raised.
    if (FGraphic)
        FGraphic->SaveToFile(FileName);
}

void TPicture::Clear()
{
    FGraphic.reset();
    Changed();
}

void TPicture::RegisterFileFormat(const QString& Extension, TGraphicFactory Factory)
{
    // ".PNG" and "png" give the same key, and registering a key again replaces its factory.
    QString Ext = Extension.toLower();
    if (Ext.startsWith(u'.'))
        Ext.remove(0, 1);
    Formats()[Ext] = std::move(Factory);
}
