/*
 * Implements the byte streams declared in the header. TStream turns each subclass's Read, Write,
 * Seek and Size into checked operations: ReadBuffer and WriteBuffer raise on any short transfer,
 * the typed readers and writers move fixed-size little-endian values through them, and CopyFrom
 * and ReadBytes compare a count with Remaining before they allocate. TMemoryStream keeps a
 * QByteArray and its own position, and grows by zero-filling SetSize. TFileStream owns a QFile
 * opened according to the mode, and TDeviceStream works on a QIODevice it does not own. Every Seek
 * override computes absolute targets through SeekTarget, and Position is a Seek(0, soCurrent).
 */
#include "platform/rtl/Streams.h"

#include <QFile>
#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <new>

namespace {

// Fixed messages for the EReadError and EWriteError raised below. A failed open or create instead
// names the file through the two helpers that follow.
const char* const SReadError = "Stream read error";
const char* const SWriteError = "Stream write error";
const char* const SInvalidPosition = "Invalid stream position";
const char* const SMemoryStreamError = "Out of memory while expanding memory stream";

// Chunk for copies, so a large copy never needs one large buffer.
constexpr int64_t CopyChunk = 64 * 1024;

// For a file named a.bin this gives: Cannot open file "a.bin".
QString OpenErrorText(const QString& FileName)
{
    return QStringLiteral("Cannot open file \"%1\"").arg(FileName);
}

QString CreateErrorText(const QString& FileName)
{
    return QStringLiteral("Cannot create file \"%1\"").arg(FileName);
}

// The absolute target of a seek; raises when it falls before the start or
// outside the 64-bit range, as a damaged offset in a file would.
int64_t SeekTarget(int64_t Offset, TSeekOrigin Origin, int64_t Current, int64_t Size)
{
    // Each origin picks the base the offset is added to. soEnd adds to the size, so Seek(-4,
    // soEnd) on a 10-byte stream gives 6.
    int64_t Base = 0;
    switch (Origin) {
    case TSeekOrigin::soBeginning: Base = 0; break;
    case TSeekOrigin::soCurrent: Base = Current; break;
    case TSeekOrigin::soEnd: Base = Size; break;
    }
    int64_t Target = 0;
    // At position 4, Seek(-10, soCurrent) gives -6 and raises. Seek(20, soBeginning) on a 10-byte
    // stream is allowed and returns 20, past the end.
    if (__builtin_add_overflow(Base, Offset, &Target) || Target < 0)
        throw EReadError(QString::fromLatin1(SInvalidPosition));
    return Target;
}

// Reads exactly sizeof(T) bytes through ReadBuffer, so a short read raises instead of returning a
// partial value. Decoding does not depend on host byte order: the bytes 01 02 read as uint16_t
// give 0x0201, which is 513.
template <typename T>
T ReadLittle(TStream& Stream)
{
    unsigned char Bytes[sizeof(T)];
    Stream.ReadBuffer(Bytes, sizeof(T));
    return qFromLittleEndian<T>(Bytes);
}

// Encodes the value as little-endian bytes and passes all of them to WriteBuffer, which raises if
// any are not written.
template <typename T>
void WriteLittle(TStream& Stream, T Value)
{
    unsigned char Bytes[sizeof(T)];
    qToLittleEndian<T>(Value, Bytes);
    Stream.WriteBuffer(Bytes, sizeof(T));
}

} // namespace

// ---------------------------------------------------------------- TStream

void TStream::SetSize(int64_t)
{
    // The default for streams that cannot change their size. TDeviceStream does not override it,
    // so resizing one always raises.
    throw EWriteError(QString::fromLatin1(SWriteError));
}

int64_t TStream::Remaining() const
{
    // Clamped at zero because a seek past the end is allowed. Size 10 with position 12 gives 0,
    // not -2.
    return std::max<int64_t>(0, Size() - Position());
}

void TStream::ReadBuffer(void* Buffer, int64_t Count)
{
    if (Count < 0)
        throw EReadError(QString::fromLatin1(SReadError));
    if (Count == 0)
        return;
    // Read may return fewer bytes than asked, for example at the end of the data. Here any
    // shortfall becomes an exception, so callers never see partial data.
    if (Read(Buffer, Count) != Count)
        throw EReadError(QString::fromLatin1(SReadError));
}

void TStream::WriteBuffer(const void* Buffer, int64_t Count)
{
    if (Count < 0)
        throw EWriteError(QString::fromLatin1(SWriteError));
    if (Count == 0)
        return;
    if (Write(Buffer, Count) != Count)
        throw EWriteError(QString::fromLatin1(SWriteError));
}

int64_t TStream::CopyFrom(TStream& Source, int64_t Count)
{
    if (Count < 0)
        throw EReadError(QString::fromLatin1(SReadError));
    // A zero count means the whole source. The source is rewound to its start first, so its
    // current position is ignored in this case.
    if (Count == 0) {
        Source.SetPosition(0);
        Count = Source.Size();
    }
    // A short source raises before the buffer grows past what it holds.
    if (Count > Source.Remaining())
        throw EReadError(QString::fromLatin1(SReadError));
    const int64_t Total = Count;
    // The buffer is never larger than 64 KiB. A count of 150000 is copied as 65536, 65536 and
    // 18928 bytes.
    QByteArray Buffer(static_cast<qsizetype>(std::min(Count, CopyChunk)), Qt::Uninitialized);
    while (Count > 0) {
        const int64_t N = std::min<int64_t>(Count, Buffer.size());
        // Each chunk is read fully before it is written. A failure on either side raises with the
        // earlier chunks already in this stream.
        Source.ReadBuffer(Buffer.data(), N);
        WriteBuffer(Buffer.constData(), N);
        Count -= N;
    }
    return Total;
}

uint8_t TStream::ReadU8() { return ReadLittle<uint8_t>(*this); }
int8_t TStream::ReadI8() { return ReadLittle<int8_t>(*this); }
uint16_t TStream::ReadU16() { return ReadLittle<uint16_t>(*this); }
int16_t TStream::ReadI16() { return ReadLittle<int16_t>(*this); }
uint32_t TStream::ReadU32() { return ReadLittle<uint32_t>(*this); }
int32_t TStream::ReadI32() { return ReadLittle<int32_t>(*this); }
int64_t TStream::ReadI64() { return ReadLittle<int64_t>(*this); }
// The eight bytes are reinterpreted as a double bit for bit; no numeric conversion happens.
double TStream::ReadF64() { return std::bit_cast<double>(ReadLittle<uint64_t>(*this)); }
float TStream::ReadF32() { return std::bit_cast<float>(ReadLittle<uint32_t>(*this)); }

QByteArray TStream::ReadBytes(int64_t Count)
{
    // A zero count returns an empty array without touching the stream.
    if (Count == 0)
        return {};
    // Checked before allocating: a damaged length must not reserve gigabytes.
    if (Count < 0 || Count > Remaining())
        throw EReadError(QString::fromLatin1(SReadError));
    QByteArray Result(static_cast<qsizetype>(Count), Qt::Uninitialized);
    ReadBuffer(Result.data(), Count);
    return Result;
}

void TStream::WriteU8(uint8_t V) { WriteLittle(*this, V); }
void TStream::WriteI8(int8_t V) { WriteLittle(*this, V); }
void TStream::WriteU16(uint16_t V) { WriteLittle(*this, V); }
void TStream::WriteI16(int16_t V) { WriteLittle(*this, V); }
void TStream::WriteU32(uint32_t V) { WriteLittle(*this, V); }
void TStream::WriteI32(int32_t V) { WriteLittle(*this, V); }
void TStream::WriteI64(int64_t V) { WriteLittle(*this, V); }
void TStream::WriteF64(double V) { WriteLittle(*this, std::bit_cast<uint64_t>(V)); }
void TStream::WriteF32(float V) { WriteLittle(*this, std::bit_cast<uint32_t>(V)); }

void TStream::WriteBytes(const QByteArray& Bytes)
{
    WriteBuffer(Bytes.constData(), Bytes.size());
}

// ---------------------------------------------------------------- TMemoryStream

TMemoryStream::TMemoryStream(QByteArray Data)
    : FData(std::move(Data))
{
}

int64_t TMemoryStream::Read(void* Buffer, int64_t Count)
{
    // At or past the end nothing is read and 0 comes back, which makes ReadBuffer raise.
    if (Count <= 0 || FPosition >= FData.size())
        return 0;
    // Copies only what lies between the position and the end. With 10 bytes held, position 8 and
    // Count 5, two bytes are copied and 2 is returned.
    const int64_t N = std::min<int64_t>(Count, FData.size() - FPosition);
    std::memcpy(Buffer, FData.constData() + FPosition, static_cast<size_t>(N));
    FPosition += N;
    return N;
}

int64_t TMemoryStream::Write(const void* Buffer, int64_t Count)
{
    if (Count <= 0)
        return 0;
    int64_t End = 0;
    // The end of the write is checked for 64-bit overflow before it is compared with the size.
    if (__builtin_add_overflow(FPosition, Count, &End))
        throw EWriteError(QString::fromLatin1(SMemoryStreamError));
    // A write past the end grows the buffer first. At size 4, after Seek(10, soBeginning) and a
    // 2-byte write, SetSize(12) runs and bytes 4 to 9 read back as zeros.
    if (End > FData.size())
        SetSize(End);
    std::memcpy(FData.data() + FPosition, Buffer, static_cast<size_t>(Count));
    FPosition = End;
    return Count;
}

int64_t TMemoryStream::Seek(int64_t Offset, TSeekOrigin Origin)
{
    // The buffer is never touched here. A target past the end is stored as is and only matters to
    // a later Read or Write.
    FPosition = SeekTarget(Offset, Origin, FPosition, FData.size());
    return FPosition;
}

void TMemoryStream::SetSize(int64_t NewSize)
{
    if (NewSize < 0)
        throw EWriteError(QString::fromLatin1(SWriteError));
    // QByteArray keeps a terminating zero and its header inside qsizetype.
    constexpr int64_t MaxSize = std::numeric_limits<qsizetype>::max() / 2;
    if (NewSize > MaxSize)
        throw EWriteError(QString::fromLatin1(SMemoryStreamError));
    // The old size is kept so that only the newly added bytes are zeroed after the resize.
    const qsizetype OldSize = FData.size();
    try {
        // A failed allocation inside QByteArray becomes the stream's own EWriteError.
        FData.resize(static_cast<qsizetype>(NewSize));
    } catch (const std::bad_alloc&) {
        throw EWriteError(QString::fromLatin1(SMemoryStreamError));
    }
    // Bytes between the old end and a write past it read back as zeros.
    if (NewSize > OldSize)
        std::memset(FData.data() + OldSize, 0, static_cast<size_t>(NewSize - OldSize));
    // After a shrink the position is pulled back to the new end.
    if (FPosition > NewSize)
        FPosition = NewSize;
}

void TMemoryStream::Clear()
{
    FData.clear();
    FPosition = 0;
}

void TMemoryStream::LoadFromFile(const QString& FileName)
{
    QFile File;
    // Opens read-only and only regular files. A fifo or a device fails here with the same message
    // as a missing file.
    if (!OpenRegularFile(File, FileName))
        throw EReadError(OpenErrorText(FileName));
    QByteArray Bytes = File.readAll();
    // Read errors are checked before the old contents are replaced. A failed load keeps the
    // previous data and position.
    if (File.error() != QFileDevice::NoError)
        throw EReadError(QString::fromLatin1(SReadError));
    FData = std::move(Bytes);
    FPosition = 0;
}

void TMemoryStream::SaveToFile(const QString& FileName)
{
    // Maps each outcome of the whole-file save to success or to the matching exception.
    switch (SaveWholeFile(FileName, FData)) {
    case srSaved: return;
    case srNotCreated: throw EWriteError(CreateErrorText(FileName));
    case srNotWritten: throw EWriteError(QString::fromLatin1(SWriteError));
    }
}

void TMemoryStream::LoadFromStream(TStream& Source)
{
    // The source is always read from its start, whatever its position was. The buffer is resized
    // to the source's full size with the position at 0.
    Source.SetPosition(0);
    const int64_t Count = Source.Size();
    SetSize(Count);
    FPosition = 0;
    if (Count > 0)
        Source.ReadBuffer(FData.data(), Count);
}

void TMemoryStream::SaveToStream(TStream& Dest)
{
    // Writes the whole buffer, whatever FPosition is, at Dest's current position.
    Dest.WriteBuffer(FData.constData(), FData.size());
}

// ---------------------------------------------------------------- TFileStream

TFileStream::TFileStream(const QString& FileName, unsigned Mode)
    : FFileName(FileName)
    , FFile(std::make_unique<QFile>(FileName))
{
    // A mode whose upper byte is all ones, as fmCreate is, creates the file or empties an existing
    // one. It is opened for both reading and writing.
    if ((Mode & 0xFF00u) == 0xFF00u) {
        if (!FFile->open(QIODevice::ReadWrite | QIODevice::Truncate))
            throw EWriteError(CreateErrorText(FileName));
        return;
    }
    bool Opened = false;
    // Only the low two bits choose among the remaining modes. fmOpenRead and the value 3 both end
    // in the read-only default.
    switch (Mode & 0x3u) {
    case fmOpenWrite:
        // Qt truncates a write-only open; read-write keeps the contents.
        Opened = FFile->open(QIODevice::ReadWrite | QIODevice::ExistingOnly);
        // The handle can read, but Read is turned off so that the stream behaves as write-only.
        FCanRead = false;
        break;
    case fmOpenReadWrite:
        Opened = FFile->open(QIODevice::ReadWrite | QIODevice::ExistingOnly);
        break;
    default:
        Opened = FFile->open(QIODevice::ReadOnly);
        break;
    }
    if (!Opened)
        throw EReadError(OpenErrorText(FileName));
}

// Defined here, where QFile is a complete type, because the unique_ptr must delete it.
TFileStream::~TFileStream() = default;

int64_t TFileStream::Read(void* Buffer, int64_t Count)
{
    if (Count <= 0 || !FCanRead)
        return 0;
    // A QFile read error (-1) is reported as 0 bytes, so ReadBuffer raises.
    const qint64 N = FFile->read(static_cast<char*>(Buffer), Count);
    return N < 0 ? 0 : N;
}

int64_t TFileStream::Write(const void* Buffer, int64_t Count)
{
    // A stream opened read-only reports 0 bytes written, so WriteBuffer raises.
    if (Count <= 0 || !FFile->isWritable())
        return 0;
    const qint64 N = FFile->write(static_cast<const char*>(Buffer), Count);
    return N < 0 ? 0 : N;
}

int64_t TFileStream::Seek(int64_t Offset, TSeekOrigin Origin)
{
    // The shortcut used by Position, which needs neither the size nor a real seek.
    if (Origin == TSeekOrigin::soCurrent && Offset == 0)
        return FFile->pos();
    const int64_t Target = SeekTarget(Offset, Origin, FFile->pos(), FFile->size());
    // Targets past the end are passed to QFile. Only a seek that QFile refuses raises.
    if (!FFile->seek(Target))
        throw EReadError(QString::fromLatin1(SInvalidPosition));
    return Target;
}

int64_t TFileStream::Size() const
{
    return FFile->size();
}

void TFileStream::SetSize(int64_t NewSize)
{
    // Read-only streams and negative sizes raise before any resize is attempted.
    if (NewSize < 0 || !FFile->isWritable() || !FFile->resize(NewSize))
        throw EWriteError(QString::fromLatin1(SWriteError));
    // After a truncate the position is moved back to the new end, as TMemoryStream does.
    if (FFile->pos() > NewSize)
        FFile->seek(NewSize);
}

// ---------------------------------------------------------------- TDeviceStream

TDeviceStream::TDeviceStream(QIODevice* Device)
    : FDevice(Device)
{
}

int64_t TDeviceStream::Read(void* Buffer, int64_t Count)
{
    // Checks the device's own open mode on every call, since the caller may close or reopen it.
    if (Count <= 0 || !FDevice->isReadable())
        return 0;
    const qint64 N = FDevice->read(static_cast<char*>(Buffer), Count);
    return N < 0 ? 0 : N;
}

int64_t TDeviceStream::Write(const void* Buffer, int64_t Count)
{
    if (Count <= 0 || !FDevice->isWritable())
        return 0;
    const qint64 N = FDevice->write(static_cast<const char*>(Buffer), Count);
    return N < 0 ? 0 : N;
}

int64_t TDeviceStream::Seek(int64_t Offset, TSeekOrigin Origin)
{
    // A sequential device always reports position 0. Any real move raises, so ReadBytes and
    // CopyFrom measure against bytesAvailable.
    if (FDevice->isSequential()) {
        if (Origin == TSeekOrigin::soCurrent && Offset == 0)
            return 0;
        throw EReadError(QString::fromLatin1(SInvalidPosition));
    }
    if (Origin == TSeekOrigin::soCurrent && Offset == 0)
        return FDevice->pos();
    // Random-access devices are treated like files, with the same target rules.
    const int64_t Target = SeekTarget(Offset, Origin, FDevice->pos(), FDevice->size());
    if (!FDevice->seek(Target))
        throw EReadError(QString::fromLatin1(SInvalidPosition));
    return Target;
}

int64_t TDeviceStream::Size() const
{
    // For a socket or pipe this is only what has arrived so far, so Remaining can grow between
    // calls.
    return FDevice->isSequential() ? FDevice->bytesAvailable() : FDevice->size();
}
