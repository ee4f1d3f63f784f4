#include "app/XlsxWriter.h"

#include <QFile>
#include <QXmlStreamReader>
#include <xlsxwriter.h>
#include <zlib.h>

namespace {

constexpr uint32_t EndOfDirectory = 0x06054b50;
constexpr uint32_t DirectoryEntry = 0x02014b50;
constexpr uint32_t LocalHeader = 0x04034b50;

// Little-endian fields of the zip's records; past the end reads as a value no
// record has, so a cut record fails its signature or size checks.
uint32_t Field(QByteArrayView Zip, qsizetype At, int Size)
{
    if (At < 0 || At + Size > Zip.size())
        return 0xFFFFFFFFu;
    uint32_t Value = 0;
    for (int I = Size - 1; I >= 0; --I)
        Value = Value << 8 | static_cast<uint8_t>(Zip[At + I]);
    return Value;
}

// One member, inflated piece by piece: its size and checksum must be the
// recorded ones, and an XML member must be a whole document.
bool WholeMember(QByteArrayView Data, int Method, uint32_t Crc, uint32_t Size, bool Xml)
{
    QXmlStreamReader Reader;
    uLong Sum = crc32(0, nullptr, 0);
    qint64 Total = 0;
    auto Take = [&](const char* Bytes, qsizetype Count) {
        Sum = crc32(Sum, reinterpret_cast<const Bytef*>(Bytes), uInt(Count));
        Total += Count;
        if (!Xml || Reader.tokenType() == QXmlStreamReader::EndDocument)
            return;
        // A piece that ends inside the document stops at Invalid (premature
        // end) and goes on with the next one.
        Reader.addData(QByteArray(Bytes, Count));
        for (auto T = Reader.readNext(); T != QXmlStreamReader::Invalid && T != QXmlStreamReader::EndDocument;)
            T = Reader.readNext();
    };
    if (Method == 0) {
        Take(Data.data(), Data.size());
    } else if (Method == Z_DEFLATED) {
        z_stream Z{};
        if (inflateInit2(&Z, -MAX_WBITS) != Z_OK)
            return false;
        Z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Data.data()));
        Z.avail_in = uInt(Data.size());
        char Out[64 * 1024];
        int Rc = Z_OK;
        while (Rc == Z_OK) {
            Z.next_out = reinterpret_cast<Bytef*>(Out);
            Z.avail_out = sizeof(Out);
            Rc = inflate(&Z, Z_NO_FLUSH);
            Take(Out, qsizetype(sizeof(Out) - Z.avail_out));
            if (Rc == Z_BUF_ERROR && Z.avail_in == 0)
                break;
        }
        inflateEnd(&Z);
        if (Rc != Z_STREAM_END)
            return false;
    } else {
        return false;
    }
    return Sum == Crc && Total == Size && (!Xml || Reader.tokenType() == QXmlStreamReader::EndDocument);
}

// Reads back what libxlsxwriter wrote. It builds each part in a temporary
// file whose failed writes it does not report, so a full disk can leave a
// sound zip that holds a cut sheet, and Close would call it written.
bool WholeWorkbook(const QString& FileName)
{
    QFile File;
    if (!OpenRegularFile(File, FileName))
        return false;
    const QByteArray Bytes = File.readAll();
    const QByteArrayView Zip(Bytes);
    const qsizetype End = Zip.lastIndexOf(QByteArrayView("PK\x05\x06"));
    if (End < 0 || Field(Zip, End, 4) != EndOfDirectory)
        return false;
    const uint32_t Count = Field(Zip, End + 10, 2);
    qsizetype At = Field(Zip, End + 16, 4);
    if (Count == 0)
        return false;
    for (uint32_t I = 0; I < Count; ++I) {
        if (Field(Zip, At, 4) != DirectoryEntry)
            return false;
        const int Method = int(Field(Zip, At + 10, 2));
        const uint32_t Crc = Field(Zip, At + 16, 4);
        const uint32_t Packed = Field(Zip, At + 20, 4);
        const uint32_t Size = Field(Zip, At + 24, 4);
        const qsizetype NameSize = Field(Zip, At + 28, 2);
        const qsizetype Local = Field(Zip, At + 42, 4);
        if (At + 46 + NameSize > End)
            return false;
        const QByteArrayView Name = Zip.sliced(At + 46, NameSize);
        At += 46 + NameSize + Field(Zip, At + 30, 2) + Field(Zip, At + 32, 2);
        if (Field(Zip, Local, 4) != LocalHeader)
            return false;
        const qsizetype Data = Local + 30 + Field(Zip, Local + 26, 2) + Field(Zip, Local + 28, 2);
        if (Data + qsizetype(Packed) > End)
            return false;
        const bool Xml = Name.endsWith(".xml") || Name.endsWith(".rels");
        if (!WholeMember(Zip.sliced(Data, Packed), Method, Crc, Size, Xml))
            return false;
    }
    return true;
}

} // namespace

struct TXlsxWriter::TImpl
{
    lxw_workbook* Book = nullptr;
    lxw_worksheet* Sheet = nullptr;
    lxw_format* DateFormat = nullptr;
    lxw_format* DateTimeFormat = nullptr;
    QString FileName;
    bool Failed = false;

    void Check(lxw_error Error)
    {
        if (Error != LXW_NO_ERROR)
            Failed = true;
    }
};

TXlsxWriter::TXlsxWriter(const QString& FileName) : F(std::make_unique<TImpl>())
{
    F->FileName = FileName;
    lxw_workbook_options Options{};
    Options.constant_memory = LXW_TRUE;
    F->Book = workbook_new_opt(FileName.toUtf8().constData(), &Options);
    if (!F->Book) {
        F->Failed = true;
        return;
    }
    F->Sheet = workbook_add_worksheet(F->Book, nullptr);
    F->DateFormat = workbook_add_format(F->Book);
    format_set_num_format(F->DateFormat, "yyyy.mm.dd");
    F->DateTimeFormat = workbook_add_format(F->Book);
    format_set_num_format(F->DateTimeFormat, "yyyy.mm.dd hh:mm:ss");
    if (!F->Sheet)
        F->Failed = true;
}

TXlsxWriter::~TXlsxWriter()
{
    // A writer never closed still frees its book; the caller removes the file.
    if (F->Book)
        workbook_close(F->Book);
}

void TXlsxWriter::WriteString(int Row, int Col, const QString& Text)
{
    if (!F->Failed)
        F->Check(worksheet_write_string(F->Sheet, lxw_row_t(Row), lxw_col_t(Col), Text.toUtf8().constData(), nullptr));
}

void TXlsxWriter::WriteNumber(int Row, int Col, double Value)
{
    if (!F->Failed)
        F->Check(worksheet_write_number(F->Sheet, lxw_row_t(Row), lxw_col_t(Col), Value, nullptr));
}

void TXlsxWriter::WriteDateTime(int Row, int Col, TDateTime Value, bool WithTime)
{
    if (F->Failed)
        return;
    int Y, M, D, H, N, S, Ms;
    DecodeDate(Value, Y, M, D);
    DecodeTime(Value, H, N, S, Ms);
    lxw_datetime When{Y, uint8_t(M), uint8_t(D), uint8_t(H), uint8_t(N), S + Ms / 1000.0};
    F->Check(worksheet_write_datetime(F->Sheet, lxw_row_t(Row), lxw_col_t(Col), &When,
                                      WithTime ? F->DateTimeFormat : F->DateFormat));
}

bool TXlsxWriter::Close()
{
    if (!F->Book)
        return false;
    const lxw_error Error = workbook_close(F->Book);
    F->Book = nullptr;
    return !F->Failed && Error == LXW_NO_ERROR && WholeWorkbook(F->FileName);
}
