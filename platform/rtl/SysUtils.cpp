// Exceptions, the locale record, text helpers and integer conversions.
#include "platform/rtl/SysUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

// ---------------------------------------------------------------- exceptions

Exception::Exception(QString Message)
    : FMessage(std::move(Message)), FUtf8(FMessage.toUtf8())
{
}

// The message and its UTF-8 copy are always replaced together, so the two never disagree.
void Exception::SetMessage(const QString& Value)
{
    FMessage = Value;
    FUtf8 = FMessage.toUtf8();
}

// ---------------------------------------------------------------- locale

TFormatSettings::TFormatSettings()
{
    // The name tables are filled from fixed literals. Short and long month names get the same
    // text, while day names get two different prefixes.
    static const char16_t* const Months[12] = {u"一月", u"二月", u"三月", u"四月", u"五月", u"六月",
                                               u"七月", u"八月", u"九月", u"十月", u"十一月", u"十二月"};
    static const char16_t* const Days[7] = {u"日", u"一", u"二", u"三", u"四", u"五", u"六"};
    for (int I = 0; I < 12; ++I) {
        ShortMonthNames[I] = QString::fromUtf16(Months[I]);
        LongMonthNames[I] = ShortMonthNames[I];
    }
    for (int I = 0; I < 7; ++I) {
        ShortDayNames[I] = QStringLiteral("周") + QString::fromUtf16(Days[I]);
        LongDayNames[I] = QStringLiteral("星期") + QString::fromUtf16(Days[I]);
    }
}

namespace {
// A function-local static, built on the first call to either accessor below.
TFormatSettings& GlobalSettings()
{
    static TFormatSettings Instance;
    return Instance;
}
} // namespace

const TFormatSettings& FormatSettings()
{
    // Returns a reference, so a later SetFormatSettings changes what an earlier caller sees
    // through it.
    return GlobalSettings();
}

void SetFormatSettings(const TFormatSettings& Value)
{
    // Copies every field over the one shared record.
    GlobalSettings() = Value;
}

// ---------------------------------------------------------------- text

QString Trim(const QString& S)
{
    qsizetype B = 0, E = S.size();
    // Every code unit at or below the space character counts as blank, control characters
    // included. Trim of "\t a\n" gives "a".
    while (B < E && S[B] <= u' ')
        ++B;
    while (E > B && S[E - 1] <= u' ')
        --E;
    return S.mid(B, E - B);
}

QString TrimLeft(const QString& S)
{
    qsizetype B = 0;
    while (B < S.size() && S[B] <= u' ')
        ++B;
    return S.mid(B);
}

QString TrimRight(const QString& S)
{
    qsizetype E = S.size();
    while (E > 0 && S[E - 1] <= u' ')
        --E;
    return S.left(E);
}

QChar UpCase(QChar C)
{
    // Only the ASCII letters a to z change; accented and other letters are returned as they are.
    return (C >= u'a' && C <= u'z') ? QChar(C.unicode() - 32) : C;
}

namespace {
QChar AsciiLower(QChar C)
{
    return (C >= u'A' && C <= u'Z') ? QChar(C.unicode() + 32) : C;
}
} // namespace

QString UpperCase(const QString& S)
{
    QString R = S;
    // ASCII-only uppercasing; AnsiUpperCase below uses Qt's full Unicode rules instead.
    for (QChar& C : R)
        C = UpCase(C);
    return R;
}

QString LowerCase(const QString& S)
{
    QString R = S;
    for (QChar& C : R)
        C = AsciiLower(C);
    return R;
}

QString AnsiUpperCase(const QString& S)
{
    return S.toUpper();
}

QString AnsiLowerCase(const QString& S)
{
    return S.toLower();
}

int CompareText(const QString& A, const QString& B)
{
    const qsizetype N = std::min(A.size(), B.size());
    for (qsizetype I = 0; I < N; ++I) {
        // Compares uppercased code units and returns the first difference. CompareText("abc",
        // "ABD") gives 'C' - 'D', which is -1.
        const int D = int(UpCase(A[I]).unicode()) - int(UpCase(B[I]).unicode());
        if (D != 0)
            return D;
    }
    // When one text is a prefix of the other, the length difference decides: "a" against "ab"
    // gives -1.
    return int(A.size() - B.size());
}

bool SameText(const QString& A, const QString& B)
{
    // The length test rejects most unequal pairs before any characters are compared.
    return A.size() == B.size() && CompareText(A, B) == 0;
}

int AnsiCompareText(const QString& A, const QString& B)
{
    // Both sides are lowercased before the platform's locale comparison, so case is ignored.
    return QString::localeAwareCompare(A.toLower(), B.toLower());
}

int AnsiCompareStr(const QString& A, const QString& B)
{
    return QString::localeAwareCompare(A, B);
}

QString AnsiQuotedStr(const QString& S, QChar Quote)
{
    QString R;
    R.reserve(S.size() + 2);
    R += Quote;
    for (QChar C : S) {
        R += C;
        // A quote inside the text is doubled: it's becomes 'it''s' with the default quote.
        if (C == Quote)
            R += C;
    }
    R += Quote;
    return R;
}

QString QuotedStr(const QString& S)
{
    return AnsiQuotedStr(S, u'\'');
}

// Reads a quoted text up to its closing quote, undoubling inner quotes. A text that
// does not start with the quote, or whose quote is never closed, comes back unchanged.
QString AnsiDequotedStr(const QString& S, QChar Quote)
{
    if (S.isEmpty() || S[0] != Quote)
        return S;
    QString R;
    qsizetype I = 1;
    while (I < S.size()) {
        if (S[I] == Quote) {
            // A doubled quote stands for one quote character, and scanning goes on after the pair.
            if (I + 1 < S.size() && S[I + 1] == Quote) {
                R += Quote;
                I += 2;
                continue;
            }
            // The first single quote ends the text, and anything after it is dropped: 'it''s' x
            // gives it's.
            return R;
        }
        R += S[I++];
    }
    // The closing quote was never found, so the input is returned unchanged.
    return S;
}

QString StringOfChar(QChar C, int Count)
{
    // Zero or a negative count gives an empty string.
    return Count > 0 ? QString(Count, C) : QString();
}

namespace {
bool IsPathDelimiter(QChar C)
{
    // Both slash and backslash count as separators, whatever the platform.
    return C == u'/' || C == u'\\';
}

qsizetype LastDelimiter(const QString& FileName)
{
    for (qsizetype I = FileName.size() - 1; I >= 0; --I)
        if (IsPathDelimiter(FileName[I]))
            return I;
    return -1;
}
} // namespace

QString IncludeTrailingPathDelimiter(const QString& Path)
{
    if (!Path.isEmpty() && IsPathDelimiter(Path.back()))
        return Path;
    return Path + u'/';
}

QString ExtractFilePath(const QString& FileName)
{
    // Keeps the trailing separator: a/b.txt gives a/. With no separator the result is empty.
    return FileName.left(LastDelimiter(FileName) + 1);
}

QString ExtractFileName(const QString& FileName)
{
    // With no separator the whole name is returned.
    return FileName.mid(LastDelimiter(FileName) + 1);
}

QString ExtractFileExt(const QString& FileName)
{
    const qsizetype Dot = FileName.lastIndexOf(u'.');
    // A dot counts only after the last separator. In dir.v/file the dot belongs to the folder, so
    // the result is empty, while file.tar.gz gives .gz.
    return Dot > LastDelimiter(FileName) ? FileName.mid(Dot) : QString();
}

QString ChangeFileExt(const QString& FileName, const QString& Ext)
{
    const qsizetype Dot = FileName.lastIndexOf(u'.');
    if (Dot > LastDelimiter(FileName))
        return FileName.left(Dot) + Ext;
    return FileName + Ext;
}

QString AddFileExt(const QString& FileName, const QString& Ext)
{
    // Case is ignored, so NAME.TXT with .txt is returned unchanged.
    if (Ext.isEmpty() || FileName.endsWith(Ext, Qt::CaseInsensitive))
        return FileName;
    // Avoids a double dot: name. with .txt gives name.txt.
    if (FileName.endsWith(u'.') && Ext.startsWith(u'.'))
        return FileName + Ext.mid(1);
    return FileName + Ext;
}

bool FileExists(const QString& FileName)
{
    const QFileInfo Info(FileName);
    // Anything that exists and is not a directory counts, devices and fifos included.
    return Info.exists() && !Info.isDir();
}

bool DirectoryExists(const QString& Dir)
{
    return !Dir.isEmpty() && QFileInfo(Dir).isDir();
}

QString UserDocumentsFolder()
{
    const QString Documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Falls back to the home folder when Qt knows no documents location.
    return Documents.isEmpty() ? QDir::homePath() : Documents;
}

TFileKind FileKind(const QString& FileName)
{
    struct stat St;
    // stat follows symbolic links, so a link to a regular file counts as regular.
    if (stat(QFile::encodeName(FileName).constData(), &St) == 0)
        return S_ISREG(St.st_mode) ? fkRegular : fkOther;
    // Only a missing name, or a path through a non-directory, counts as missing. Other failures,
    // such as no permission, count as fkOther.
    return errno == ENOENT || errno == ENOTDIR ? fkMissing : fkOther;
}

bool OpenRegularFile(QFile& File, const QString& FileName)
{
    // A fifo would block the open until a writer comes, and a device may
    // never end; neither is opened at all.
    if (FileKind(FileName) != fkRegular)
        return false;
    // O_NONBLOCK keeps the open from waiting if a fifo has taken the name since the check above.
    const int Fd = open(QFile::encodeName(FileName).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (Fd < 0)
        return false;
    // The name may have been given to something else since it was looked at.
    struct stat St;
    // On success the QFile owns the descriptor and closes it. Every failure closes it here
    // instead.
    if (fstat(Fd, &St) != 0 || !S_ISREG(St.st_mode)
        || !File.open(Fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        close(Fd);
        return false;
    }
    return true;
}

const char* ArgumentNames(int argc, char** argv, QStringList& Names)
{
    const char* Bad = nullptr;
    // Starts at 1, so the program name is skipped. Every argument is appended even after a bad one
    // has been found.
    for (int I = 1; I < argc; ++I) {
        Names.append(QFile::decodeName(argv[I]));
        // An argument whose bytes do not survive a decode and re-encode cannot be opened by the
        // name it was decoded to. The first such argument is returned.
        if (!Bad && QFile::encodeName(Names.back()) != argv[I])
            Bad = argv[I];
    }
    return Bad;
}

TSaveResult SaveWholeFile(const QString& FileName, QByteArrayView Bytes)
{
    // QSaveFile would rename a regular file over a fifo or a device node.
    if (FileKind(FileName) == fkOther)
        return srNotCreated;
    QSaveFile File(FileName);
    if (!File.open(QIODevice::WriteOnly))
        return srNotCreated;
    // QSaveFile buffers what it is given and flushes it inside commit(), which
    // does not report a failed flush and renames the cut file over the old
    // one. So every byte is pushed out and counted on the disk first.
    struct stat St;
    const int Fd = File.handle();
    // The checks run in order and stop at the first failure. The final size test compares what the
    // disk reports with the byte count given.
    const bool Whole = File.write(Bytes.data(), Bytes.size()) == Bytes.size() && File.flush()
                       && File.error() == QFileDevice::NoError
                       // A file system that cannot sync is written as QSaveFile writes it.
                       && (fsync(Fd) == 0 || errno == EINVAL || errno == EOPNOTSUPP)
                       && fstat(Fd, &St) == 0 && St.st_size == Bytes.size();
    if (!Whole) {
        // On any failure the temporary file is discarded and the old file stays as it was.
        File.cancelWriting();
        return srNotWritten;
    }
    return File.commit() ? srSaved : srNotWritten;
}

// ---------------------------------------------------------------- integers

QString IntToStr(int64_t Value)
{
    return QString::number(Value);
}

QString IntToHex(int64_t Value, int Digits)
{
    // Negative values are shown as 64-bit two's complement, so -1 gives FFFFFFFFFFFFFFFF. Digits
    // only pads, as in 255 with 4 giving 00FF.
    QString R = QString::number(static_cast<quint64>(Value), 16).toUpper();
    if (R.size() < Digits)
        R.prepend(QString(Digits - R.size(), u'0'));
    return R;
}

namespace {
// Leading blanks, a sign, then decimal digits or a '$' / "0x" hexadecimal number;
// nothing may follow. Out-of-range values fail instead of wrapping.
bool ParseInt64(const QString& S, int64_t& Value)
{
    qsizetype I = 0;
    const qsizetype N = S.size();
    // Only the space character is skipped, and only before the number. Any character after the
    // digits makes parsing fail.
    while (I < N && S[I] == u' ')
        ++I;
    bool Negative = false;
    if (I < N && (S[I] == u'+' || S[I] == u'-')) {
        Negative = S[I] == u'-';
        ++I;
    }
    int Base = 10;
    if (I < N && S[I] == u'$') {
        Base = 16;
        ++I;
    } else if (I + 1 < N && S[I] == u'0' && (S[I + 1] == u'x' || S[I + 1] == u'X')) {
        Base = 16;
        I += 2;
    }
    // A string with no digits, such as "", "-" or "$", fails here.
    if (I >= N)
        return false;
    // Accumulate as a negative number so that INT64_MIN is reachable.
    const int64_t Min = std::numeric_limits<int64_t>::min();
    int64_t Acc = 0;
    for (; I < N; ++I) {
        const char16_t C = S[I].unicode();
        int D;
        if (C >= u'0' && C <= u'9')
            D = C - u'0';
        else if (Base == 16 && C >= u'a' && C <= u'f')
            D = C - u'a' + 10;
        else if (Base == 16 && C >= u'A' && C <= u'F')
            D = C - u'A' + 10;
        else
            return false;
        // Rejects the digit when Acc * Base - D would drop below INT64_MIN. The division truncates
        // toward zero, which keeps the bound exact for negative values.
        if (Acc < (Min + D) / Base)
            return false;
        // For $FF this goes 0, then -15, then -255. A positive input is negated only at the end.
        Acc = Acc * Base - D;
    }
    if (!Negative) {
        // 9223372036854775808 reaches INT64_MIN, which has no positive counterpart. It fails
        // without a minus sign and parses with one.
        if (Acc == Min)
            return false;
        Acc = -Acc;
    }
    Value = Acc;
    return true;
}

[[noreturn]] void RaiseInvalidInteger(const QString& S)
{
    throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(S));
}
} // namespace

bool TryStrToInt64(const QString& S, int64_t& Value)
{
    return ParseInt64(S, Value);
}

bool TryStrToInt(const QString& S, int& Value)
{
    int64_t V;
    // Values outside the int range fail rather than being truncated.
    if (!ParseInt64(S, V) || V < std::numeric_limits<int>::min() || V > std::numeric_limits<int>::max())
        return false;
    Value = int(V);
    return true;
}

int StrToInt(const QString& S)
{
    int V;
    if (!TryStrToInt(S, V))
        RaiseInvalidInteger(S);
    return V;
}

int StrToIntDef(const QString& S, int Default)
{
    int V;
    return TryStrToInt(S, V) ? V : Default;
}

int64_t StrToInt64(const QString& S)
{
    int64_t V;
    if (!ParseInt64(S, V))
        RaiseInvalidInteger(S);
    return V;
}

int64_t StrToInt64Def(const QString& S, int64_t Default)
{
    int64_t V;
    return ParseInt64(S, V) ? V : Default;
}

int MulDiv(int Number, int Numerator, int Denominator)
{
    // Both a zero denominator and an out-of-range result give -1, so -1 does not always mean an
    // error.
    if (Denominator == 0)
        return -1;
    // The product of two ints always fits in 64 bits, so it cannot overflow.
    const int64_t P = int64_t(Number) * Numerator;
    int64_t Q = P / Denominator;
    const int64_t R = P % Denominator;
    // Rounds halves away from zero. 5*1/2 gives 3 and -5*1/2 gives -3, while 4*1/3 gives 1.
    if (2 * std::llabs(R) >= std::llabs(int64_t(Denominator)))
        Q += ((P < 0) != (Denominator < 0)) ? -1 : 1;
    if (Q < std::numeric_limits<int>::min() || Q > std::numeric_limits<int>::max())
        return -1;
    return int(Q);
}
