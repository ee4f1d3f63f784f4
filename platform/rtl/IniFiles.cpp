// The private-profile reader and writer. A file is read whole into lines that
// keep their own line ends, so that a write changes only the line it must.
#include "platform/rtl/IniFiles.h"

#include "platform/rtl/GbkText.h"
#include "platform/rtl/SysUtils.h"

#include <QFile>
#include <QSet>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <limits>

namespace {

struct TByteOrderMark
{
    QByteArrayView Bytes;
    QStringConverter::Encoding Encoding;
};

// A file saved as Unicode text by an editor starts with one of these; it is
// written back in its own encoding, so that it never holds two.
const TByteOrderMark ByteOrderMarks[] = {
    {"\xEF\xBB\xBF", QStringConverter::Utf8},
    {"\xFF\xFE", QStringConverter::Utf16LE},
    {"\xFE\xFF", QStringConverter::Utf16BE},
};

// Where a line is written back as the very bytes it was read from.
struct TKeptBytes
{
    qsizetype Start = -1; // in TProfile::Raw; -1: the line is written from its text
    qsizetype Size = 0;
};

struct TProfile
{
    QStringList Lines;     // without their line ends
    QStringList Endings;   // the end of each line; the last may be empty
    QByteArray Raw;        // the file as read
    // One entry a line in a UTF-8 file that holds lines of no UTF-8, else
    // empty: such a line is kept as it was until it is written, so that a
    // damaged line is neither mended by a guess nor spreads to the others.
    QList<TKeptBytes> Kept;
    QByteArrayView Mark;   // the file's byte order mark, if any
    QStringConverter::Encoding Encoding = QStringConverter::Utf8;
    QString Ending = QStringLiteral("\r\n"); // for new lines: the file's first line end
    // A NUL byte is no text in UTF-8 or GBK: the file is UTF-16 without its
    // mark, or no settings file, and lines written into it would be a second
    // encoding in one file.
    bool Writable = true;
};

bool SameName(QStringView A, QStringView B)
{
    return A.compare(B, Qt::CaseInsensitive) == 0;
}

// A section header gives its name; anything else gives a null view.
QStringView SectionName(const QString& Line)
{
    const QStringView T = QStringView(Line).trimmed();
    if (!T.startsWith(u'['))
        return {};
    const qsizetype Close = T.lastIndexOf(u']');
    const QStringView Name = Close > 0 ? T.mid(1, Close - 1) : T.mid(1);
    const QStringView Trimmed = Name.trimmed();
    return Trimmed.isNull() ? QStringView(u"") : Trimmed;
}

bool IsComment(const QString& Line)
{
    return QStringView(Line).trimmed().startsWith(u';');
}

// A key line gives its trimmed key; comments, headers and lines without '=' give null.
QStringView KeyName(const QString& Line)
{
    if (IsComment(Line) || !SectionName(Line).isNull())
        return {};
    const qsizetype Eq = Line.indexOf(u'=');
    if (Eq < 0)
        return {};
    const QStringView Key = QStringView(Line).left(Eq).trimmed();
    return Key.isEmpty() ? QStringView() : Key;
}

QString KeyValue(const QString& Line)
{
    QString Value = Line.mid(Line.indexOf(u'=') + 1).trimmed();
    if (Value.size() >= 2 && (Value.front() == u'"' || Value.front() == u'\'')
        && Value.back() == Value.front())
        Value = Value.mid(1, Value.size() - 2);
    return Value;
}

// One shared string per kind of line end: a large file is read without a copy
// of each.
QString LineEnd(qsizetype Size, bool Cr)
{
    static const QString Ends[] = {QString(), QStringLiteral("\r\n"), QStringLiteral("\n"),
                                   QStringLiteral("\r")};
    return Size == 0 ? Ends[0] : Size == 2 ? Ends[1] : Cr ? Ends[3] : Ends[2];
}

// Splits Text at CR, LF or CR LF into lines that keep their own ends; Line
// gives the text of the line at [Start, Start + Size). Neither UTF-8 nor GBK
// holds those bytes inside a character, so bytes split as their text does.
template <typename TView, typename TLine>
void SplitLines(TView Text, TProfile& Profile, TLine&& Line)
{
    bool EndingSeen = false;
    qsizetype I = 0;
    const qsizetype N = Text.size();
    while (I < N) {
        const qsizetype Start = I;
        while (I < N && Text.at(I) != u'\r' && Text.at(I) != u'\n')
            ++I;
        const qsizetype EndStart = I;
        if (I < N && Text.at(I) == u'\r')
            ++I;
        if (I < N && Text.at(I) == u'\n')
            ++I;
        Profile.Lines.append(Line(Start, EndStart - Start));
        Profile.Endings.append(LineEnd(I - EndStart, EndStart < N && Text.at(EndStart) == u'\r'));
        if (!EndingSeen && I > EndStart) {
            Profile.Ending = Profile.Endings.back();
            EndingSeen = true;
        }
    }
}

void SplitText(const QString& Text, TProfile& Profile)
{
    SplitLines(QStringView(Text), Profile,
               [&Text](qsizetype Start, qsizetype Size) { return Text.mid(Start, Size); });
}

bool BeyondAscii(QByteArrayView Bytes)
{
    return std::any_of(Bytes.begin(), Bytes.end(),
                       [](char C) { return static_cast<unsigned char>(C) >= 0x80; });
}

// Chinese takes three bytes a character in UTF-8. GBK text is UTF-8 by chance
// mostly in characters of two bytes (陆 reads "½"), as a line of one or two
// Chinese characters often is, and hardly ever in characters of three.
bool BeyondTwoByteUtf8(QStringView Text)
{
    return std::any_of(Text.begin(), Text.end(), [](QChar C) { return C.unicode() >= 0x800; });
}

// Reads a file line by line: a line that is no UTF-8 is read as GBK, and the
// file as a whole decides how a line of two-byte UTF-8 characters reads. A
// file with lines of UTF-8 Chinese, no fewer than its lines of no UTF-8, is a
// UTF-8 file with damaged lines: each damaged line keeps its bytes until it is
// written, so that it changes how no other line reads. Any other file is an
// older one in the system code page, read as GBK where a line is UTF-8 by
// chance too and written back whole as UTF-8; only a line of UTF-8 Chinese in
// it (one an earlier version wrote) reads as UTF-8.
void DecodeLines(QByteArrayView View, TProfile& Profile)
{
    // A byte order mark may begin any line, not only the file.
    QStringDecoder LineUtf8(QStringDecoder::Utf8,
                            QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    qsizetype Utf8Lines = 0;
    qsizetype OtherLines = 0;
    QList<std::pair<qsizetype, QByteArrayView>> TwoByteLines; // line, bytes
    SplitLines(View, Profile, [&](qsizetype Start, qsizetype Size) {
        const QByteArrayView Bytes = View.sliced(Start, Size);
        LineUtf8.resetState();
        QString Line = LineUtf8.decode(Bytes);
        if (!LineUtf8.hasError()) {
            if (BeyondTwoByteUtf8(Line))
                ++Utf8Lines;
            else if (BeyondAscii(Bytes))
                TwoByteLines.append({Profile.Lines.size(), Bytes});
            Profile.Kept.append(TKeptBytes());
            return Line;
        }
        ++OtherLines;
        Profile.Kept.append(TKeptBytes{Profile.Mark.size() + Start, Size});
        return FromGbk(Bytes.data(), Bytes.size());
    });
    if (Utf8Lines > 0 && Utf8Lines >= OtherLines)
        return;
    for (const auto& [Line, Bytes] : TwoByteLines)
        Profile.Lines[Line] = FromGbk(Bytes.data(), Bytes.size());
    Profile.Kept.clear();
}

// Reads Profile.Raw: a file with a byte order mark in its encoding, a file
// of UTF-8 Chinese throughout as UTF-8, any other line by line.
void DecodeProfile(TProfile& Profile)
{
    QByteArrayView View(Profile.Raw);
    for (const TByteOrderMark& Mark : ByteOrderMarks)
        if (View.startsWith(Mark.Bytes)) {
            Profile.Mark = Mark.Bytes;
            Profile.Encoding = Mark.Encoding;
            View = View.sliced(Mark.Bytes.size());
            break;
        }
    if (Profile.Encoding != QStringConverter::Utf8) {
        SplitText(QStringDecoder(Profile.Encoding, QStringConverter::Flag::Stateless).decode(View), Profile);
        return;
    }
    Profile.Writable = std::find(View.begin(), View.end(), '\0') == View.end();
    QStringDecoder Utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    const QString Text = Utf8.decode(View);
    // Unmarked UTF-8 that holds no Chinese but letters of two bytes is an
    // older GBK file whose text is UTF-8 by chance (SaleLink=陆 reads "½").
    if (Utf8.hasError() || (Profile.Mark.isEmpty() && BeyondAscii(View) && !BeyondTwoByteUtf8(Text)))
        DecodeLines(View, Profile);
    else
        SplitText(Text, Profile);
}

// Reads the file; a missing file is an empty profile. False when it exists
// but cannot be read, or is no regular file (through its links): a fifo would
// block the reader for ever, and a write would put a regular file in place of
// the fifo or device. Every write reads first, so this refuses those too.
bool LoadProfile(const QString& FileName, TProfile& Profile)
{
    if (FileKind(FileName) == fkMissing)
        return true;
    QFile File;
    if (!OpenRegularFile(File, FileName))
        return false;
    Profile.Raw = File.readAll();
    if (File.error() != QFileDevice::NoError)
        return false;
    DecodeProfile(Profile);
    return true;
}

QByteArray EncodeProfile(const TProfile& Profile)
{
    QByteArray Bytes;
    if (Profile.Kept.isEmpty()) {
        QString Text;
        for (qsizetype I = 0; I < Profile.Lines.size(); ++I) {
            Text += Profile.Lines.at(I);
            Text += Profile.Endings.at(I);
        }
        Bytes = QStringEncoder(Profile.Encoding).encode(Text);
    } else {
        for (qsizetype I = 0; I < Profile.Lines.size(); ++I) {
            const TKeptBytes& Kept = Profile.Kept.at(I);
            if (Kept.Start >= 0)
                Bytes += QByteArrayView(Profile.Raw).sliced(Kept.Start, Kept.Size);
            else
                Bytes += Profile.Lines.at(I).toUtf8();
            Bytes += Profile.Endings.at(I).toLatin1();
        }
    }
    Bytes.prepend(Profile.Mark);
    return Bytes;
}

bool SaveProfile(const QString& FileName, const TProfile& Profile)
{
    if (!Profile.Writable)
        return false;
    const QByteArray Bytes = EncodeProfile(Profile);
    if (Bytes == Profile.Raw && QFile::exists(FileName))
        return true;
    // Written beside the file and renamed over it, so a crash or a full disk
    // leaves the old file.
    return SaveWholeFile(FileName, Bytes) == srSaved;
}

// Lines [First, End) of every section named Section, header excluded, in file order.
struct TSectionRange
{
    qsizetype Header = -1;
    qsizetype First = 0;
    qsizetype End = 0;
};

QList<TSectionRange> FindSections(const TProfile& Profile, QStringView Section)
{
    QList<TSectionRange> Result;
    for (qsizetype I = 0; I < Profile.Lines.size(); ++I) {
        const QStringView Name = SectionName(Profile.Lines.at(I));
        if (Name.isNull())
            continue;
        if (!Result.isEmpty() && Result.back().End < 0)
            Result.back().End = I;
        if (SameName(Name, Section))
            Result.append(TSectionRange{I, I + 1, -1});
    }
    if (!Result.isEmpty() && Result.back().End < 0)
        Result.back().End = Profile.Lines.size();
    return Result;
}

qsizetype FindKey(const TProfile& Profile, const QList<TSectionRange>& Sections, QStringView Key)
{
    for (const TSectionRange& R : Sections)
        for (qsizetype I = R.First; I < R.End; ++I) {
            const QStringView Name = KeyName(Profile.Lines.at(I));
            if (!Name.isNull() && SameName(Name, Key))
                return I;
        }
    return -1;
}

void InsertLine(TProfile& Profile, qsizetype At, const QString& Line)
{
    // The line before the new one may be the file's last, without a line end.
    if (At > 0 && Profile.Endings.at(At - 1).isEmpty())
        Profile.Endings[At - 1] = Profile.Ending;
    Profile.Lines.insert(At, Line);
    Profile.Endings.insert(At, Profile.Ending);
    if (!Profile.Kept.isEmpty())
        Profile.Kept.insert(At, TKeptBytes());
}

void RemoveLines(TProfile& Profile, qsizetype First, qsizetype Count)
{
    Profile.Lines.remove(First, Count);
    Profile.Endings.remove(First, Count);
    if (!Profile.Kept.isEmpty())
        Profile.Kept.remove(First, Count);
}

void ReplaceLine(TProfile& Profile, qsizetype At, const QString& Line)
{
    Profile.Lines[At] = Line;
    if (!Profile.Kept.isEmpty())
        Profile.Kept[At] = TKeptBytes();
}

// A line break would split the line; a NUL would make the file one that is
// never written again (TProfile::Writable).
bool HasLineBreakOrNul(const QString& S)
{
    return S.contains(u'\r') || S.contains(u'\n') || S.contains(QChar(u'\0'));
}

bool ValidSection(const QString& Section)
{
    return !Section.isEmpty() && !HasLineBreakOrNul(Section) && !Section.contains(u']');
}

bool ValidKey(const QString& Key)
{
    return !Key.isEmpty() && !HasLineBreakOrNul(Key) && !Key.contains(u'=') && !Key.startsWith(u';')
        && !Key.startsWith(u'[');
}

// Rewrites a key line with a new value, keeping the key as written and the
// spacing up to the value.
QString ReplaceValue(const QString& Line, const QString& Value)
{
    qsizetype P = Line.indexOf(u'=') + 1;
    if (!Value.isEmpty())
        while (P < Line.size() && (Line.at(P) == u' ' || Line.at(P) == u'\t'))
            ++P;
    QString Prefix = Line.left(P);
    return Value.isEmpty() ? Prefix.trimmed() : Prefix + Value;
}

// Appends Name unless it is in the list already without regard to case. Seen
// holds the listed names case-folded, so that a long list is not searched.
void AppendNewName(QStringList& Names, QSet<QString>& Seen, QStringView Name)
{
    // Folding is per character, as SameName compares.
    const QString Folded = Name.toString().toCaseFolded();
    if (Seen.contains(Folded))
        return;
    Seen.insert(Folded);
    Names.append(Name.toString());
}

void AppendSection(TProfile& Profile, const QString& Section, const QString& Line)
{
    qsizetype At = Profile.Lines.size();
    if (At > 0 && !Profile.Lines.back().trimmed().isEmpty())
        InsertLine(Profile, At++, QString());
    InsertLine(Profile, At++, u'[' + Section + u']');
    InsertLine(Profile, At, Line);
}

} // namespace

QString GetPrivateProfileString(const QString& Section, const QString& Key,
                                const QString& Default, const QString& FileName)
{
    // The classic call drops trailing spaces from the default.
    qsizetype DefaultEnd = Default.size();
    while (DefaultEnd > 0 && Default.at(DefaultEnd - 1) == u' ')
        --DefaultEnd;
    const QString Fallback = Default.left(DefaultEnd);
    TProfile Profile;
    if (!LoadProfile(FileName, Profile))
        return Fallback;
    const qsizetype Line = FindKey(Profile, FindSections(Profile, Section.trimmed()), Key.trimmed());
    return Line >= 0 ? KeyValue(Profile.Lines.at(Line)) : Fallback;
}

int GetPrivateProfileInt(const QString& Section, const QString& Key, int Default,
                         const QString& FileName)
{
    const QString Value = GetPrivateProfileString(Section, Key, QString(), FileName);
    qsizetype End = 0;
    if (End < Value.size() && (Value.at(End) == u'-' || Value.at(End) == u'+'))
        ++End;
    const qsizetype DigitsStart = End;
    while (End < Value.size() && Value.at(End) >= u'0' && Value.at(End) <= u'9')
        ++End;
    if (End == DigitsStart)
        return Default;
    bool Ok = false;
    const qlonglong N = QStringView(Value).left(End).toLongLong(&Ok);
    if (!Ok || N > std::numeric_limits<int>::max() || N < std::numeric_limits<int>::min())
        return Default;
    return static_cast<int>(N);
}

bool WritePrivateProfileString(const QString& Section, const QString& Key,
                               const QString& Value, const QString& FileName)
{
    const QString S = Section.trimmed();
    const QString K = Key.trimmed();
    if (!ValidSection(S) || !ValidKey(K) || HasLineBreakOrNul(Value))
        return false;
    TProfile Profile;
    if (!LoadProfile(FileName, Profile))
        return false;
    const QList<TSectionRange> Sections = FindSections(Profile, S);
    const qsizetype Line = FindKey(Profile, Sections, K);
    if (Line >= 0) {
        ReplaceLine(Profile, Line, ReplaceValue(Profile.Lines.at(Line), Value));
    } else if (!Sections.isEmpty()) {
        const TSectionRange& R = Sections.front();
        qsizetype At = R.First;
        for (qsizetype I = R.First; I < R.End; ++I)
            if (!KeyName(Profile.Lines.at(I)).isNull())
                At = I + 1;
        InsertLine(Profile, At, K + u'=' + Value);
    } else {
        AppendSection(Profile, S, K + u'=' + Value);
    }
    return SaveProfile(FileName, Profile);
}

bool DeletePrivateProfileKey(const QString& Section, const QString& Key, const QString& FileName)
{
    TProfile Profile;
    if (!LoadProfile(FileName, Profile))
        return false;
    const qsizetype Line = FindKey(Profile, FindSections(Profile, Section.trimmed()), Key.trimmed());
    if (Line < 0)
        return true;
    RemoveLines(Profile, Line, 1);
    return SaveProfile(FileName, Profile);
}

bool DeletePrivateProfileSection(const QString& Section, const QString& FileName)
{
    TProfile Profile;
    if (!LoadProfile(FileName, Profile))
        return false;
    const QList<TSectionRange> Sections = FindSections(Profile, Section.trimmed());
    if (Sections.isEmpty())
        return true;
    for (qsizetype I = Sections.size() - 1; I >= 0; --I) {
        const TSectionRange& R = Sections.at(I);
        RemoveLines(Profile, R.Header, R.End - R.Header);
    }
    return SaveProfile(FileName, Profile);
}

QStringList GetPrivateProfileSectionNames(const QString& FileName)
{
    TProfile Profile;
    QStringList Result;
    QSet<QString> Seen;
    if (!LoadProfile(FileName, Profile))
        return Result;
    for (const QString& Line : std::as_const(Profile.Lines)) {
        const QStringView Name = SectionName(Line);
        if (Name.isNull())
            continue;
        AppendNewName(Result, Seen, Name);
    }
    return Result;
}

QStringList GetPrivateProfileKeys(const QString& Section, const QString& FileName)
{
    TProfile Profile;
    QStringList Result;
    QSet<QString> Seen;
    if (!LoadProfile(FileName, Profile))
        return Result;
    for (const TSectionRange& R : FindSections(Profile, Section.trimmed()))
        for (qsizetype I = R.First; I < R.End; ++I) {
            const QStringView Name = KeyName(Profile.Lines.at(I));
            if (Name.isNull())
                continue;
            AppendNewName(Result, Seen, Name);
        }
    return Result;
}
