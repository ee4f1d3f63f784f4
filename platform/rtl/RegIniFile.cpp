// The per-user store of the report engine and designer. Registry keys become
// groups of one INI file, in the form QSettings gives such a file, so that a
// store written by an earlier version reads as it was; names match without
// regard to case as they did in the registry, so a value written as
// "isVisible" is found as "IsVisible".
//
// The file is written through the checked save: QSettings' own sync trusts a
// write the disk did not take, and renames a cut file over the store.
#include "platform/rtl/IniFiles.h"

#include "platform/rtl/SysUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMap>
#include <QStandardPaths>
#include <QStringEncoder>

#include <array>
#include <functional>
#include <sys/stat.h>
#include <vector>

namespace {

QString& StorageFolderOverride()
{
    static QString Folder;
    return Folder;
}

// "\\Software\\Pagewright\\X" -> {"Software", "Pagewright", "X"}.
QStringList PathParts(const QString& Path)
{
    QString P = Path;
    P.replace(u'/', u'\\');
    QStringList Parts = P.split(u'\\', Qt::SkipEmptyParts);
    for (QString& Part : Parts)
        Part = Part.trimmed();
    Parts.removeAll(QString());
    return Parts;
}

// A value name cannot hold a group separator.
QString CleanIdent(const QString& Ident)
{
    QString Result = Ident;
    Result.replace(u'/', u'_');
    Result.replace(u'\\', u'_');
    return Result;
}

QString MatchName(const QStringList& Existing, const QString& Name)
{
    if (Existing.contains(Name))
        return Name;
    for (const QString& E : Existing)
        if (E.compare(Name, Qt::CaseInsensitive) == 0)
            return E;
    return Name;
}

// Full key ("Software/Pagewright/Form/X/GridSize") -> value text.
using TStore = QMap<QString, QString>;

// ---------------------------------------------------------------- the file's form

bool IsHexDigit(QChar C)
{
    return (C >= u'0' && C <= u'9') || (C >= u'a' && C <= u'f') || (C >= u'A' && C <= u'F');
}

// A name in the file: letters, digits, '_', '-' and '.' as they are, a group
// separator as '\', anything else as %XX, or %UXXXX beyond Latin-1.
QByteArray EscapedName(const QString& Name)
{
    QByteArray Out;
    for (const QChar C : Name) {
        const char16_t U = C.unicode();
        if (U == u'/')
            Out += '\\';
        else if ((U >= u'a' && U <= u'z') || (U >= u'A' && U <= u'Z') || (U >= u'0' && U <= u'9') || U == u'_'
                 || U == u'-' || U == u'.')
            Out += char(U);
        else if (U <= 0xFF)
            Out += '%' + QByteArray::number(U, 16).rightJustified(2, '0').toUpper();
        else
            Out += "%U" + QByteArray::number(U, 16).rightJustified(4, '0').toUpper();
    }
    return Out;
}

QString UnescapedName(QStringView Text)
{
    QString Out;
    for (qsizetype I = 0; I < Text.size(); ++I) {
        const QChar C = Text[I];
        const bool Wide = C == u'%' && I + 1 < Text.size() && Text[I + 1] == u'U';
        const qsizetype Digits = Wide ? 4 : 2;
        const qsizetype From = I + (Wide ? 2 : 1);
        bool Ok = false;
        const uint Code = C == u'%' && From + Digits <= Text.size() ? Text.sliced(From, Digits).toUInt(&Ok, 16) : 0;
        if (Ok) {
            Out += QChar(char16_t(Code));
            I = From + Digits - 1;
        } else {
            Out += C == u'\\' ? QChar(u'/') : C;
        }
    }
    return Out;
}

// A value as QSettings writes a text: escapes for '\', '"' and control
// characters (a hex digit right after a numeric escape is escaped too, so
// that it does not join it), quotes where spaces at either end or ',' ';' '='
// would be lost, "@@" for a leading '@', and a text holding NUL as @String().
QByteArray EscapedValue(const QString& Value)
{
    QByteArray Out;
    // Stateful: a character beyond the BMP comes as two halves (𠮷).
    QStringEncoder ToUtf8(QStringEncoder::Utf8);
    bool AfterNumber = false;
    bool Quote = !Value.isEmpty() && (Value.front() == u' ' || Value.back() == u' ');
    for (const QChar C : Value) {
        const char16_t U = C.unicode();
        const bool Number = U < 0x20 && !QByteArrayView("\a\b\t\n\v\f\r").contains(char(U)) && U != 0;
        if (U == 0) {
            Out += "\\0";
        } else if (U < 0x20 && !Number) {
            Out += '\\';
            Out += "abtnvfr"[QByteArrayView("\a\b\t\n\v\f\r").indexOf(char(U))];
        } else if (Number || (AfterNumber && IsHexDigit(C))) {
            Out += "\\x" + QByteArray::number(U, 16);
        } else if (U == u'"' || U == u'\\') {
            Out += '\\';
            Out += char(U);
        } else {
            Quote = Quote || U == u',' || U == u';' || U == u'=';
            Out += ToUtf8(QStringView(&C, 1));
        }
        AfterNumber = U == 0 || Number || (AfterNumber && IsHexDigit(C));
    }
    if (Value.startsWith(u'@'))
        Out.prepend('@');
    if (Value.contains(QChar(0)))
        Out = "@String(" + Out + ')';
    return Quote ? '"' + Out + '"' : Out;
}

// One escape after '\' at Text[I]; I ends on its last character.
QString Unescaped(QStringView Text, qsizetype& I)
{
    const QChar C = Text[I];
    const qsizetype Named = QStringView(u"abtnvfr").indexOf(C);
    if (Named >= 0)
        return QString(QChar(u"\a\b\t\n\v\f\r"[Named]));
    const bool Hex = C == u'x';
    const qsizetype First = Hex ? I + 1 : I;
    qsizetype End = First;
    while (End < Text.size() && End - First < (Hex ? 4 : 3)
           && (Hex ? IsHexDigit(Text[End]) : Text[End] >= u'0' && Text[End] <= u'7'))
        ++End;
    if (End == First)
        return QString(C);
    I = End - 1;
    return QString(QChar(char16_t(Text.sliced(First, End - First).toUInt(nullptr, Hex ? 16 : 8))));
}

// A value as QSettings reads it: quotes keep what they hold, escapes as
// written, an unquoted ',' parts a list (read back joined by ", "), an
// unquoted ';' begins a comment, and spaces around unquoted text go.
QString UnescapedValue(QStringView Text)
{
    QStringList Items;
    QString Item;
    qsizetype Kept = 0; // Item's length up to its last quoted or escaped character
    bool Quoted = false;
    qsizetype I = 0;
    auto SkipSpaces = [&] {
        while (I < Text.size() && (Text[I] == u' ' || Text[I] == u'\t'))
            ++I;
    };
    auto EndItem = [&] {
        while (Item.size() > Kept && (Item.back() == u' ' || Item.back() == u'\t'))
            Item.chop(1);
        Items << Item;
        Item.clear();
        Kept = 0;
    };
    SkipSpaces();
    for (; I < Text.size(); ++I) {
        const QChar C = Text[I];
        if (C == u'"') {
            Quoted = !Quoted;
            Kept = Item.size();
        } else if (C == u'\\' && I + 1 < Text.size()) {
            Item += Unescaped(Text, ++I);
            Kept = Item.size();
        } else if (!Quoted && C == u',') {
            EndItem();
            ++I;
            SkipSpaces();
            --I;
        } else if (!Quoted && C == u';') {
            break;
        } else {
            Item += C;
            if (Quoted)
                Kept = Item.size();
        }
    }
    EndItem();
    if (Items.size() > 1)
        return Items.join(QStringLiteral(", "));
    QString Value = Items.front();
    if (Value.startsWith(QLatin1String("@@")))
        return Value.mid(1);
    for (const QLatin1String Kind : {QLatin1String("@String("), QLatin1String("@ByteArray(")})
        if (Value.startsWith(Kind) && Value.endsWith(u')'))
            return Value.mid(Kind.size(), Value.size() - Kind.size() - 1);
    // Any other stored kind (a point, a rectangle) has no text.
    return Value.startsWith(u'@') ? QString() : Value;
}

// Reads the store; a missing file is an empty store. False when the name
// cannot be read or is no regular file through its links.
bool LoadStore(const QString& FileName, TStore& Store)
{
    Store.clear();
    if (FileKind(FileName) == fkMissing)
        return true;
    QFile File;
    if (!OpenRegularFile(File, FileName))
        return false;
    const QString Text = QString::fromUtf8(File.readAll()).replace(u'\r', u'\n');
    if (File.error() != QFileDevice::NoError)
        return false;
    QString Section;
    for (QStringView Line : QStringView(Text).tokenize(u'\n')) {
        Line = Line.trimmed();
        if (Line.startsWith(u'[') && Line.endsWith(u']')) {
            Section = UnescapedName(Line.sliced(1, Line.size() - 2));
            if (Section == QLatin1String("General"))
                Section.clear();
            continue;
        }
        const qsizetype Eq = Line.indexOf(u'=');
        if (Eq <= 0 || Line.startsWith(u';'))
            continue;
        const QString Key = UnescapedName(Line.first(Eq).trimmed());
        Store.insert(Section.isEmpty() ? Key : Section + u'/' + Key, UnescapedValue(Line.sliced(Eq + 1)));
    }
    return true;
}

// The store in the file's form: one section for each first part of the keys,
// keys in order, a blank line between sections.
QByteArray StoreText(const TStore& Store)
{
    QMap<QString, QMap<QString, QString>> Sections;
    for (auto It = Store.cbegin(); It != Store.cend(); ++It) {
        const qsizetype Slash = It.key().indexOf(u'/');
        Sections[Slash < 0 ? QString() : It.key().first(Slash)].insert(It.key().mid(Slash + 1), It.value());
    }
    QByteArray Out;
    for (auto S = Sections.cbegin(); S != Sections.cend(); ++S) {
        if (!Out.isEmpty())
            Out += '\n';
        const bool General = S.key().compare(QLatin1String("General"), Qt::CaseInsensitive) == 0;
        Out += S.key().isEmpty() ? QByteArray("[General]") : General ? QByteArray("[%General]") : '[' + EscapedName(S.key()) + ']';
        Out += '\n';
        for (auto K = S->cbegin(); K != S->cend(); ++K)
            Out += EscapedName(K.key()) + '=' + EscapedValue(K.value()) + '\n';
    }
    return Out;
}

} // namespace

// What an object read, and the changes it made since its last Flush, kept to
// be made again on the file as it is at the Flush.
struct TRegIniFile::TState
{
    TStore Store;
    std::vector<std::function<void(TStore&)>> Edits;
    // The file Store was read from: a save puts a new file in its place, and
    // an edit in place changes its size or times.
    std::array<int64_t, 7> Identity{};

    void Change(std::function<void(TStore&)> Edit)
    {
        Edit(Store);
        Edits.push_back(std::move(Edit));
    }
};

TRegIniFile::TRegIniFile(const QString& Path)
    : FPath(PathParts(Path).join(u'/'))
    , FFileName(StorageFolder() + QStringLiteral("/registry.ini"))
{
}

TRegIniFile::~TRegIniFile()
{
    Flush();
}

void TRegIniFile::SetStorageFolder(const QString& Folder)
{
    StorageFolderOverride() = Folder;
}

QString TRegIniFile::StorageFolder()
{
    const QString& Folder = StorageFolderOverride();
    if (!Folder.isEmpty())
        return Folder;
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

namespace {

// The stored group path of a section, matching existing groups without regard to case.
QString Group(const TStore& Store, const QString& Path, const QString& Section)
{
    QStringList Parts = PathParts(Path);
    Parts += PathParts(Section);
    QString Resolved;
    for (const QString& Part : std::as_const(Parts)) {
        const QString Prefix = Resolved.isEmpty() ? QString() : Resolved + u'/';
        QStringList Children;
        for (auto It = Store.lowerBound(Prefix); It != Store.cend() && It.key().startsWith(Prefix); ++It) {
            const qsizetype Slash = It.key().indexOf(u'/', Prefix.size());
            if (Slash > 0)
                Children << It.key().sliced(Prefix.size(), Slash - Prefix.size());
        }
        Resolved = Prefix + MatchName(Children, Part);
    }
    return Resolved;
}

// The keys directly in Group.
QStringList Keys(const TStore& Store, const QString& Group)
{
    const QString Prefix = Group.isEmpty() ? QString() : Group + u'/';
    QStringList Result;
    for (auto It = Store.lowerBound(Prefix); It != Store.cend() && It.key().startsWith(Prefix); ++It)
        if (It.key().indexOf(u'/', Prefix.size()) < 0)
            Result << It.key().mid(Prefix.size());
    return Result;
}

// The stored key of a value, matching an existing key without regard to case.
QString Key(const TStore& Store, const QString& Group, const QString& Ident)
{
    const QString Name = MatchName(Keys(Store, Group), CleanIdent(Ident));
    return Group.isEmpty() ? Name : Group + u'/' + Name;
}

// Reads the file, edits it and writes it back when that changed it. As with
// QSettings, one change at a time among the programs sharing the file, and
// the folder is made on the first change.
bool ChangeStore(const QString& FileName, const std::function<void(TStore&)>& Edit)
{
    if (FileKind(FileName) == fkOther || !QDir().mkpath(QFileInfo(FileName).absolutePath()))
        return false;
    QLockFile Lock(FileName + QStringLiteral(".lock"));
    TStore Store;
    if (!Lock.lock() || !LoadStore(FileName, Store))
        return false;
    const TStore Before = Store;
    Edit(Store);
    return Store == Before || SaveWholeFile(FileName, StoreText(Store)) == srSaved;
}

} // namespace

// Reads the file again only when it is another one than was read, so that an
// object sees what others saved meanwhile, with its own changes on top.
TRegIniFile::TState& TRegIniFile::State() const
{
    struct stat St{};
    const bool Found = stat(QFile::encodeName(FFileName).constData(), &St) == 0;
    const std::array<int64_t, 7> Identity{Found, int64_t(St.st_dev), int64_t(St.st_ino), St.st_size,
                                          St.st_mtim.tv_sec, St.st_mtim.tv_nsec, St.st_ctim.tv_nsec};
    if (!FState)
        FState = std::make_unique<TState>();
    else if (FState->Identity == Identity)
        return *FState;
    // A store that cannot be read reads as empty: every value its default.
    LoadStore(FFileName, FState->Store);
    for (const auto& Edit : FState->Edits)
        Edit(FState->Store);
    FState->Identity = Identity;
    return *FState;
}

bool TRegIniFile::Flush()
{
    if (!FState || FState->Edits.empty())
        return true;
    const auto Edits = std::move(FState->Edits);
    FState->Edits.clear();
    return ChangeStore(FFileName, [&Edits](TStore& Store) {
        for (const auto& Edit : Edits)
            Edit(Store);
    });
}

QString TRegIniFile::ReadString(const QString& Section, const QString& Ident,
                                const QString& Default) const
{
    const TStore& Store = State().Store;
    return Store.value(Key(Store, Group(Store, FPath, Section), Ident), Default);
}

int TRegIniFile::ReadInteger(const QString& Section, const QString& Ident, int Default) const
{
    bool Ok = false;
    const int Value = ReadString(Section, Ident, QString()).trimmed().toInt(&Ok);
    return Ok ? Value : Default;
}

bool TRegIniFile::ReadBool(const QString& Section, const QString& Ident, bool Default) const
{
    const QString Text = ReadString(Section, Ident, QString()).trimmed();
    if (Text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (Text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    bool Ok = false;
    const int Value = Text.toInt(&Ok);
    return Ok ? Value != 0 : Default;
}

void TRegIniFile::WriteString(const QString& Section, const QString& Ident, const QString& Value)
{
    State().Change([Path = FPath, Section, Ident, Value](TStore& Store) {
        Store.insert(Key(Store, Group(Store, Path, Section), Ident), Value);
    });
}

void TRegIniFile::WriteInteger(const QString& Section, const QString& Ident, int Value)
{
    WriteString(Section, Ident, QString::number(Value));
}

void TRegIniFile::WriteBool(const QString& Section, const QString& Ident, bool Value)
{
    WriteInteger(Section, Ident, Value ? 1 : 0);
}

bool TRegIniFile::ValueExists(const QString& Section, const QString& Ident) const
{
    const TStore& Store = State().Store;
    return Store.contains(Key(Store, Group(Store, FPath, Section), Ident));
}

void TRegIniFile::EraseSection(const QString& Section)
{
    State().Change([Path = FPath, Section](TStore& Store) {
        const QString G = Group(Store, Path, Section);
        // An empty section would name the whole store, not only this root.
        if (G.isEmpty())
            return;
        Store.remove(G);
        const QString Prefix = G + u'/';
        for (auto It = Store.lowerBound(Prefix); It != Store.end() && It.key().startsWith(Prefix);)
            It = Store.erase(It);
    });
}

void TRegIniFile::DeleteKey(const QString& Section, const QString& Ident)
{
    State().Change([Path = FPath, Section, Ident](TStore& Store) {
        Store.remove(Key(Store, Group(Store, Path, Section), Ident));
    });
}

QStringList TRegIniFile::ReadSection(const QString& Section) const
{
    const TStore& Store = State().Store;
    return Keys(Store, Group(Store, FPath, Section));
}
