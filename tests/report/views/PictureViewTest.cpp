// Picture views: placement of the graphic, pictures that do not decode,
// printers, blob fields, files, byte round trips and damaged pictures.
#include "FifoWatch.h"
#include "ViewTestUtil.h"

#include "platform/db/Field.h"
#include "platform/db/MemDataSet.h"
#include "platform/rtl/Streams.h"
#include "report/engine/FR_Jpeg.h"
#include "report/engine/FR_PictureView.h"

#include <QBuffer>
#include <QImageWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>

using namespace viewtest;

namespace {

// 20 x 10: the left half red, the right half blue.
QByteArray Encoded(const char* Format)
{
    // Columns 10 to 19 are painted blue, so the colour edge falls exactly at the image's
    // horizontal middle, which the placement test samples on both sides.
    QImage Image(20, 10, QImage::Format_RGB32);
    Image.fill(Qt::red);
    for (int Y = 0; Y < 10; ++Y)
        for (int X = 10; X < 20; ++X)
            Image.setPixel(X, Y, qRgb(0, 0, 255));
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    // EXPECT rather than ASSERT because gtest's ASSERT cannot be used in a function that returns a
    // value; a failed save is reported and the caller gets whatever bytes were written.
    EXPECT_TRUE(Image.save(&Buffer, Format, 100));
    return Bytes;
}

// Worked case: a 20 x 10 image stretched with its aspect kept scales by min(100/20, 100/10) = 5 to
// 100 x 50 and is centred at y 25..75, so (50,20) and (50,80) stay white, giving "RRBB..". At its
// own size and centred it spans x 40..59, y 45..54, giving ".RB...".
TEST(PictureView, GraphicIsPlacedByStretchCentreAndAspect)
{
    // Pixels at (5,50) (45,50) (55,50) (95,50) (50,20) (50,80) of a 100 x 100
    // view: R red, B blue, . white, ? between (JPEG blurs the colour edge).
    const struct
    {
        const char* Name;
        uint8_t Kind;
        const char* Format;   // none: bytes that do not decode
        uint16_t Flags;
        bool Printer;
        const char* Expected;
    } Rows[] = {
        {"stretched, keeping the aspect, centred", gkBitmap, "bmp", flStretched | flPictRatio | flPictCenter, false,
         "RRBB.."},
        {"stretched over the view", gkBitmap, "bmp", flStretched, false, "RRBBBB"},
        {"at its own size, centred", gkBitmap, "bmp", flPictCenter, false, ".RB..."},
        {"at its own size in the corner", gkBitmap, "bmp", 0, false, "......"},
        {"JPEG", gkJpeg, "jpeg", flStretched | flPictRatio | flPictCenter, false, "R?BB.."},
        {"on a printer", gkBitmap, "bmp", flStretched, true, "RRBBBB"},
        {"an icon on a printer is left out", gkIcon, "ico", flStretched, true, "......"},
        {"an icon on screen", gkIcon, "ico", flStretched, false, "RRBBBB"},
        {"bytes that do not decode", gkBitmap, nullptr, flStretched, false, "......"},
    };
    TEngineState State(dmPrinting);
    for (const auto& R : Rows) {
        SCOPED_TRACE(R.Name);
        QImage Image = WhiteImage(100, 100);
        TCanvas Canvas(&Image);
        TfrPictureView View;
        View.SetBounds(0, 0, 100, 100);
        View.SetFlags(R.Flags);
        View.SetIsPrinting(R.Printer);
        // "BM broken" is too short to decode; the row expects nothing drawn, yet the bytes are
        // still kept (checked below).
        const QByteArray Bytes = R.Format ? Encoded(R.Format) : QByteArray("BM broken");
        View.Picture()->Assign(R.Kind, Bytes);
        View.Draw(&Canvas);
        Canvas.Release();
        QString Seen;
        for (QPoint P : {QPoint(5, 50), QPoint(45, 50), QPoint(55, 50), QPoint(95, 50), QPoint(50, 20), QPoint(50, 80)}) {
            const QRgb C = Image.pixel(P);
            // A sample counts as R or B only when one channel is above 200 and the other two are
            // below 60; any other non-white colour is '?'. In the JPEG row, x = 45 maps to source
            // column 9, beside the edge, and so reads '?'.
            Seen += qRed(C) > 200 && qGreen(C) < 60 && qBlue(C) < 60   ? u'R'
                    : qBlue(C) > 200 && qRed(C) < 60 && qGreen(C) < 60 ? u'B'
                    : C == qRgb(255, 255, 255)                          ? u'.'
                                                                        : u'?';
        }
        EXPECT_EQ(Seen, QString::fromLatin1(R.Expected));
        // The bytes must come back unchanged even when they do not decode or are not drawn.
        EXPECT_EQ(View.Picture()->Data(), Bytes) << "the bytes are kept";
    }
}

TEST(PictureView, BlobFieldAndFileGiveTheGraphic)
{
    TMemDataSet Data;
    Data.FieldDefs()->Add(QStringLiteral("Photo"), ftBlob);
    Data.CreateDataSet();
    const QByteArray Jpeg = Encoded("jpeg");
    // The record starts with a null field and gets the JPEG bytes through Edit and Post, so
    // GetBlob reads a posted value.
    Data.AppendRecord({Variant::Null()});
    Data.Edit();
    Data.FieldByName(QStringLiteral("Photo"))->SetAsBytes(Jpeg);
    Data.Post();
    TfrPictureView View;
    // The blob type is set before GetBlob; the picture must then be a JPEG that decodes to the
    // encoded 20 x 10 size.
    View.SetBlobType(btJPG);
    View.GetBlob(Data.FieldByName(QStringLiteral("Photo")));
    EXPECT_EQ(View.Picture()->Kind(), gkJpeg);
    EXPECT_EQ(View.Picture()->Image().size(), QSize(20, 10));

    // A script's picture, named by an expression: a file that does not
    // decode, and a fifo, which is refused at once rather than waited on.
    const auto Quoted = [](const QString& Name) { return Variant(u'\'' + Name + u'\''); };
    QTemporaryDir Dir;
    QFile File(Dir.filePath(QStringLiteral("b.bmp")));
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.write("not a bitmap");
    File.close();
    TFifoWatch Fifo(Dir.filePath(QStringLiteral("fifo.bmp")));
    ASSERT_TRUE(Fifo.Made());
    // The file that does not decode and the fifo must each raise EReadError naming the file, and
    // must leave the blob's JPEG in place.
    for (const QString& Name : {File.fileName(), Dir.filePath(QStringLiteral("fifo.bmp"))}) {
        try {
            // Upper case here and mixed case below: both spellings are expected to reach the same
            // script method.
            View.CallMethod(QStringLiteral("LOADFROMFILE"), Quoted(Name), {}, {});
            ADD_FAILURE() << "an unreadable file raises";
        } catch (const EReadError& E) {
            EXPECT_EQ(E.Message(), QStringLiteral("Cannot read the picture ") + Name);
        }
        EXPECT_EQ(View.Picture()->Kind(), gkJpeg) << "a failed load keeps the picture";
    }
    // Released staying false is the passing result; the message describes the failure case.
    EXPECT_FALSE(Fifo.Released()) << "the picture waited on a fifo";
    // A missing file, unlike an unreadable one, raises nothing and leaves the picture empty.
    View.CallMethod(QStringLiteral("LoadFromFile"), Quoted(Dir.filePath(QStringLiteral("missing.bmp"))), {}, {});
    EXPECT_TRUE(View.Picture()->Empty());
}

TEST(PictureView, EveryKindRoundTripsByteForByte)
{
    for (auto [Kind, Bytes] : {std::pair{gkBitmap, Encoded("bmp")}, std::pair{gkJpeg, Encoded("jpeg")},
                               std::pair{gkIcon, Encoded("ico")}, std::pair{gkMetafile, QByteArray("\1\0\0\0wmf", 7)}}) {
        TfrPictureView View;
        View.Picture()->Assign(Kind, Bytes);
        TMemoryStream Out;
        View.SaveToStream(Out);
        // In is built from Out's bytes, so Back reads exactly what View wrote; comparing Data
        // checks byte equality, not just pixels.
        TMemoryStream In(Out.Data());
        TfrPictureView Back;
        Back.LoadFromStream(In);
        EXPECT_EQ(Back.Picture()->Kind(), Kind);
        EXPECT_EQ(Back.Picture()->Data(), Bytes);
    }
}

// A progressive picture whose last scan comes again until it has Scans.
QByteArray ProgressiveWithScans(int Scans)
{
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    QImageWriter Writer(&Buffer, "jpeg");
    // Progressive writing makes the encoder emit several scans, which the copies below build on.
    Writer.setProgressiveScanWrite(true);
    EXPECT_TRUE(Writer.write(QImage(20, 10, QImage::Format_RGB32)));
    // FF DA is the JPEG start-of-scan marker and FF D9 the end-of-image marker.
    const QByteArray Start("\xFF\xDA", 2);
    const qsizetype Last = Bytes.lastIndexOf(Start), End = Bytes.lastIndexOf(QByteArray("\xFF\xD9", 2));
    // At least three scans are required, so the copied last scan is a later progressive scan.
    EXPECT_GT(Bytes.count(Start), 2);
    const QByteArray Scan = Bytes.mid(Last, End - Last);
    QByteArray More;
    // Counting starts from the scans already present: with, say, 10 written and Scans = 100, 90
    // copies are added; nothing is added when there are already enough.
    for (qsizetype Count = Bytes.count(Start); Count < Scans; ++Count)
        More += Scan;
    // The copies go in before the end marker, so the file still ends with FF D9.
    return Bytes.insert(End, More);
}

TEST(PictureView, DamagedPicturesFailCleanly)
{
    // Every scan decodes the whole picture again: past 100 it is refused.
    for (auto [Scans, Decodes] : {std::pair{100, true}, std::pair{101, false}}) {
        QString Error;
        EXPECT_EQ(frDecodeJpeg(ProgressiveWithScans(Scans), &Error).isNull(), !Decodes) << Scans;
        EXPECT_EQ(Error.contains(QStringLiteral("scans")), !Decodes) << Error.toStdString();
    }

    const QByteArray Jpeg = Encoded("jpeg");
    // FF C0 marks a baseline frame header, which the non-progressive encoding from Encoded is
    // expected to contain.
    const qsizetype Sof = Jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    ASSERT_GT(Sof, 0);
    // Over 32,767 a side or 50 million pixels: refused before allocating.
    for (auto [Width, Height] : {std::pair{65500, 65500}, std::pair{40000, 100}, std::pair{30000, 30000}}) {
        QByteArray Huge = Jpeg;
        // Past the marker (2 bytes), the length (2) and the precision (1), the frame header holds
        // the height and then the width, each 16-bit big-endian.
        Huge[Sof + 5] = char(Height >> 8);
        Huge[Sof + 6] = char(Height);
        Huge[Sof + 7] = char(Width >> 8);
        Huge[Sof + 8] = char(Width);
        QString Error;
        EXPECT_TRUE(frDecodeJpeg(Huge, &Error).isNull());
        EXPECT_TRUE(Error.contains(QStringLiteral("too large"))) << Error.toStdString();
    }
    // A fixed seed makes the damaged inputs the same on every run.
    std::mt19937 Random(19);
    for (auto [Kind, Bytes] : {std::pair{gkBitmap, Encoded("bmp")}, std::pair{gkJpeg, Jpeg},
                               std::pair{gkIcon, Encoded("ico")}}) {
        TfrPicture Picture;
        // Prefixes in steps of 3 bytes, starting from empty; the decoded image is thrown away, so
        // the only check is that decoding returns.
        for (qsizetype Length = 0; Length < Bytes.size(); Length += 3) {
            Picture.Assign(Kind, Bytes.left(Length));
            (void)Picture.Image();
        }
        for (int Round = 0; Round < 200; ++Round) {
            QByteArray Damaged = Bytes;
            for (int Flip = 0; Flip < 4; ++Flip)
                Damaged[Random() % Damaged.size()] = char(Random());
            Picture.Assign(Kind, Damaged);
            // The qint64 cast keeps the product from overflowing int; any decode of the damaged
            // bytes must stay within 50 million pixels.
            EXPECT_LE(Picture.Image().width() * qint64(Picture.Image().height()), 50'000'000);
        }
    }
}

} // namespace
