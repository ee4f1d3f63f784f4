/*
 * Serialises strings and string lists in two stream layouts, with the one to read chosen from
 * FormVersion in frReadString and frReadMemo. Every text passes through GBK via ToGbk and FromGbk.
 * Writers encode and check every length before they write a byte. Component lookup merges the
 * application's top-level windows with a registry of objects held by QPointer, and a dotted path
 * only ever looks at direct children at each step. The remaining functions are thin wrappers over
 * stream, font, palette, locale and number-parsing calls.
 */
#include "report/engine/FR_Utils.h"

#include "report/engine/FR_Class.h"
#include "report/engine/FR_Globals.h"
#include "report/engine/FR_Locale.h"
#include "report/engine/FR_Strings.h"

#include "platform/gui/Controls.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/GbkText.h"
#include "platform/rtl/Streams.h"

#include <QApplication>
#include <QLabel>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <algorithm>

namespace {

// The separator byte between lines in both list layouts. The reader of the newer layout only tells
// it apart from 0.
constexpr uint8_t LineEnd = 13;
constexpr int OldFormVersion = 23;   // the first version with length-prefixed strings

// Throws before anything is written. A text of 40000 Chinese characters is 80000 GBK bytes, more
// than 65535, so it fails, and the message quotes its first 40 characters.
QByteArray EncodeLimited(const QString& Text)
{
    QByteArray Bytes = ToGbk(Text);
    if (Bytes.size() > frMaxStreamStringBytes)
        throw EWriteError(QStringLiteral("Text too long to save: %1 bytes, at most %2 (\"%3...\")")
                              .arg(Bytes.size())
                              .arg(frMaxStreamStringBytes)
                              .arg(Text.left(40)));
    return Bytes;
}

// Reads a 2-byte length and that many bytes; the length is checked against
// what remains before anything is allocated.
QByteArray ReadLengthPrefixed(TStream& Stream)
{
    const uint16_t Length = Stream.ReadU16();
    return Stream.ReadBytes(Length);
}

// Bytes up to a byte 0 (consumed); a stream that ends first is damaged.
QByteArray ReadZeroTerminated(TStream& Stream)
{
    // The stream is read in chunks of 4096 bytes, which may go past the terminator.
    QByteArray Result;
    char Buffer[4096];
    for (;;) {
        const int64_t Got = Stream.Read(Buffer, sizeof(Buffer));
        if (Got <= 0)
            throw EReadError(QStringLiteral("Unterminated text at the end of the stream"));
        const char* End = std::find(Buffer, Buffer + Got, '\0');
        Result.append(Buffer, End - Buffer);
        if (End != Buffer + Got) {
            // Rewinds to just after the zero. With Got = 4096 and the zero at offset 10, it seeks
            // back 4096 − 10 − 1 = 4085 bytes.
            Stream.Seek(-(Got - (End - Buffer) - 1), TSeekOrigin::soCurrent);
            return Result;
        }
    }
}

QString ComponentName(const QObject* Object)
{
    // The object name serves as the component name in every lookup below.
    return Object->objectName();
}

// The component of that name owned by Owner: one of its own children, not one
// further down its tree.
QObject* FindOwned(QObject* Owner, const QString& Name)
{
    // An empty name never matches, not even an unnamed child.
    if (!Owner || Name.isEmpty())
        return nullptr;
    for (QObject* Child : Owner->children())
        if (SameText(ComponentName(Child), Name))
            return Child;
    return nullptr;
}

// A window of the class "TDataModuleForm" (or derived) holds data modules:
// its children that are not controls.
bool IsDataModuleForm(const QObject* Object)
{
    // Walks the meta-object chain and compares class names as strings, so any subclass also
    // counts.
    for (const QMetaObject* Meta = Object->metaObject(); Meta; Meta = Meta->superClass())
        if (qstrcmp(Meta->className(), "TDataModuleForm") == 0)
            return true;
    return false;
}

QList<QObject*> HeldDataModules(QObject* Window)
{
    QList<QObject*> Result;
    if (IsDataModuleForm(Window))
        for (QObject* Child : Window->children())
            if (!Child->isWidgetType())
                Result.append(Child);
    return Result;
}

QList<QPointer<QObject>>& RegisteredGlobals()
{
    // QPointer entries turn null when their object is destroyed. frGlobalComponents removes those
    // entries.
    static QList<QPointer<QObject>> List;
    return List;
}

QObject* FindGlobal(const QString& Name)
{
    if (Name.isEmpty())
        return nullptr;
    // The first match by SameText wins, so windows come before registered objects of the same
    // name.
    for (QObject* Object : frGlobalComponents())
        if (SameText(ComponentName(Object), Name))
            return Object;
    return nullptr;
}

} // namespace

// ---------------------------------------------------------------- stream strings

QString ReadStreamString(TStream& Stream)
{
    const QByteArray Bytes = ReadLengthPrefixed(Stream);
    Stream.ReadU8();   // the byte after the text carries nothing
    return FromGbk(Bytes);
}

void WriteStreamString(TStream& Stream, const QString& Text)
{
    const QByteArray Bytes = EncodeLimited(Text);
    Stream.WriteU16(static_cast<uint16_t>(Bytes.size()));
    Stream.WriteBytes(Bytes);
    Stream.WriteU8(0);
}

void ReadStreamStrings(TStream& Stream, TStrings& List)
{
    List.BeginUpdate();
    // EndUpdate is called on both paths, so an exception from a damaged stream leaves List's
    // update count balanced.
    try {
        List.Clear();
        // Only whether Count is zero is used; the loop instead stops on the byte after a line.
        const uint16_t Count = Stream.ReadU16();
        if (Count == 0) {
            // An empty list is the zero count and a single byte 0.
            Stream.ReadU8();
        } else {
            // Every line takes at least three bytes, so a damaged count cannot
            // run this loop past the end of the stream.
            for (;;) {
                const QByteArray Bytes = ReadLengthPrefixed(Stream);
                const uint8_t After = Stream.ReadU8();
                List.Add(FromGbk(Bytes));
                // Any byte other than 0 continues the list, not only 13.
                if (After == 0)
                    break;
            }
        }
    } catch (...) {
        List.EndUpdate();
        throw;
    }
    List.EndUpdate();
}

void WriteStreamStrings(TStream& Stream, const TStrings& List)
{
    // Encode first so that a line too long leaves the stream untouched.
    QList<QByteArray> Lines;
    Lines.reserve(List.Count());
    for (int i = 0; i < List.Count(); ++i)
        Lines.append(EncodeLimited(List.Strings(i)));
    // The reader only asks whether the count is zero; a count above the 2-byte
    // range must not wrap to 0 and hide the lines that follow.
    Stream.WriteU16(static_cast<uint16_t>(std::min<qsizetype>(Lines.size(), 0xFFFF)));
    // Matches the reader's empty case: a zero count, then one byte 0.
    if (Lines.isEmpty()) {
        Stream.WriteU8(0);
        return;
    }
    for (qsizetype i = 0; i < Lines.size(); ++i) {
        Stream.WriteU16(static_cast<uint16_t>(Lines[i].size()));
        Stream.WriteBytes(Lines[i]);
        // For the lines "a" and "bc" the bytes are 02 00, then 01 00 'a' 0D, then 02 00 'b' 'c'
        // 00.
        Stream.WriteU8(i + 1 < Lines.size() ? LineEnd : 0);
    }
}

QString ReadOldString(TStream& Stream)
{
    return FromGbk(ReadZeroTerminated(Stream));
}

void ReadOldStrings(TStream& Stream, TStrings& List)
{
    // Read before BeginUpdate, so a missing terminator throws while List is still untouched.
    const QByteArray Text = ReadZeroTerminated(Stream);
    List.BeginUpdate();
    List.Clear();
    qsizetype Start = 0;
    bool EndedWithLineEnd = false;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        // Reset on every byte, so the flag stays set only when the terminator ends the text.
        EndedWithLineEnd = false;
        if (static_cast<uint8_t>(Text[i]) != LineEnd)
            continue;
        List.Add(FromGbk(Text.mid(Start, i - Start)));
        // A CR LF pair ends one line, not two.
        if (i + 1 < Text.size() && Text[i + 1] == '\n')
            ++i;
        Start = i + 1;
        EndedWithLineEnd = true;
    }
    // Adds the text after the last separator, or an empty line when the text ends in one. "a\rb"
    // gives "a" and "b"; "a\r\n" gives "a" and ""; an empty text gives no line. A lone '\n' is not
    // a separator and stays in the line.
    if (Start < Text.size() || EndedWithLineEnd)
        List.Add(FromGbk(Text.mid(Start)));
    List.EndUpdate();
}

QString frReadString(TStream& Stream)
{
    // FormVersion is shared state set by the loader, so it must be set before any string of a
    // stream is read.
    return FormVersion < OldFormVersion ? ReadOldString(Stream) : ReadStreamString(Stream);
}

void frReadMemo(TStream& Stream, TStrings& List)
{
    if (FormVersion < OldFormVersion)
        ReadOldStrings(Stream, List);
    else
        ReadStreamStrings(Stream, List);
}

// ---------------------------------------------------------------- numbers

uint8_t ReadStreamByte(TStream& Stream)
{
    return Stream.ReadU8();
}

uint16_t ReadStreamWord(TStream& Stream)
{
    return Stream.ReadU16();
}

int32_t ReadStreamInteger(TStream& Stream)
{
    return Stream.ReadI32();
}

void WriteStreamByte(TStream& Stream, uint8_t Value)
{
    Stream.WriteU8(Value);
}

void WriteStreamWord(TStream& Stream, uint16_t Value)
{
    Stream.WriteU16(Value);
}

void WriteStreamInteger(TStream& Stream, int32_t Value)
{
    Stream.WriteI32(Value);
}

void frSaveBytesToFile(const QString& FileName, QByteArrayView Bytes)
{
    // Any result other than srSaved counts as a failure.
    if (SaveWholeFile(FileName, Bytes) != srSaved)
        throw EWriteError(QStringLiteral("Cannot create file \"%1\"").arg(FileName));
}

// ---------------------------------------------------------------- fonts

TFontStyles SetFontStyleBits(int Bits)
{
    // Bits = 3 gives italic and bold. Bits other than the four flags are ignored.
    TFontStyles Style;
    if (Bits & frfsItalic)
        Style << fsItalic;
    if (Bits & frfsBold)
        Style << fsBold;
    if (Bits & frfsUnderline)
        Style << fsUnderline;
    if (Bits & frfsStrikeOut)
        Style << fsStrikeOut;
    return Style;
}

int GetFontStyleBits(TFontStyles Style)
{
    // The inverse of SetFontStyleBits; styles outside the four give no bit.
    return (Style.Contains(fsItalic) ? frfsItalic : 0) | (Style.Contains(fsBold) ? frfsBold : 0) |
           (Style.Contains(fsUnderline) ? frfsUnderline : 0) |
           (Style.Contains(fsStrikeOut) ? frfsStrikeOut : 0);
}

int DefaultCharset()
{
    bool Ok = false;
    // Falls back to 1 when the text of that id does not parse as an integer, an empty text
    // included.
    const int Value = LoadEngineString(55337).toInt(&Ok);
    return Ok ? Value : 1;
}

std::unique_ptr<TFont> CreateRotatedFont(const TFont& Font)
{
    auto Rotated = std::make_unique<TFont>();
    // Assign copies every attribute of the font first; then only the orientation is changed.
    Rotated->Assign(Font);
    Rotated->SetOrientation(900);
    return Rotated;
}

// ---------------------------------------------------------------- controls

void EnableControls(const QList<QWidget*>& Controls, bool Enabled)
{
    for (QWidget* Control : Controls) {
        if (!Control)
            continue;
        Control->setEnabled(Enabled);
        // Custom controls take their colour through SetColor, and the palette path is skipped for
        // them.
        if (auto* Custom = dynamic_cast<TCustomControl*>(Control)) {
            Custom->SetColor(Enabled ? clWindow : clBtnFace);
            continue;
        }
        // Every colour group, so that the colour also shows while disabled.
        QPalette Palette = Control->palette();
        // Labels change only their text colour; other controls change both their base and window
        // backgrounds.
        if (qobject_cast<QLabel*>(Control)) {
            Palette.setColor(QPalette::WindowText, ColorToQColor(Enabled ? clWindowText : clGrayText));
        } else {
            const QColor Back = ColorToQColor(Enabled ? clWindow : clBtnFace);
            Palette.setColor(QPalette::Base, Back);
            Palette.setColor(QPalette::Window, Back);
        }
        Control->setPalette(Palette);
    }
}

QWidget* FindControlAt(QWidget* Parent, const QPoint& Point)
{
    if (!Parent)
        return nullptr;
    // Children are kept in stacking order: the last one is on top.
    const QObjectList& Children = Parent->children();
    for (auto It = Children.crbegin(); It != Children.crend(); ++It) {
        auto* Child = qobject_cast<QWidget*>(*It);
        // Top-level windows, children hidden relative to Parent, and children not under the point
        // are all skipped.
        if (!Child || Child->isWindow() || !Child->isVisibleTo(Parent) || !Child->geometry().contains(Point))
            continue;
        // Converts the point to the child's coordinates: a child at (10, 20) and a point at (15,
        // 25) give (5, 5).
        QWidget* Deeper = FindControlAt(Child, Point - Child->pos());
        return Deeper ? Deeper : Child;
    }
    return nullptr;
}

// ---------------------------------------------------------------- engine texts

QString LoadEngineString(int Id)
{
    return LocaleInstance()->LoadStr(Id);
}

QList<int> EngineStringIds()
{
    QList<int> Ids;
    // Returns the ids in table order.
    Ids.reserve(frEngineStringCount);
    for (int i = 0; i < frEngineStringCount; ++i)
        Ids.append(frEngineStringTable[i].Id);
    return Ids;
}

// ---------------------------------------------------------------- components

void frRegisterGlobalComponent(QObject* Component)
{
    // A null pointer or a duplicate is ignored, so each object is registered at most once.
    if (Component && !RegisteredGlobals().contains(Component))
        RegisteredGlobals().append(Component);
}

void frUnregisterGlobalComponent(QObject* Component)
{
    RegisteredGlobals().removeAll(Component);
}

QList<QObject*> frGlobalComponents()
{
    QList<QObject*> Result;
    // Windows are listed only in a widget application; otherwise only registered objects are
    // returned.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        for (QWidget* Window : QApplication::topLevelWidgets())
            Result.append(Window);
    // Removes the entries whose objects have been destroyed.
    RegisteredGlobals().removeAll(QPointer<QObject>());
    for (const QPointer<QObject>& Object : RegisteredGlobals())
        if (!Result.contains(Object.data()))
            Result.append(Object.data());
    return Result;
}

QObject* FindComponentByPath(QObject* Owner, const QString& Path)
{
    // An empty path splits into one empty part, which FindOwned rejects. Four parts or more give
    // nullptr.
    const QStringList Parts = Path.split(u'.');
    switch (Parts.size()) {
    case 1:
        return FindOwned(Owner, Parts[0]);
    case 2:
        return FindOwned(FindGlobal(Parts[0]), Parts[1]);
    case 3:
        // A null result at any step carries through, because FindOwned returns nullptr for a null
        // owner.
        return FindOwned(FindOwned(FindGlobal(Parts[0]), Parts[1]), Parts[2]);
    default:
        return nullptr;
    }
}

QObject* FindReportComponent(const QString& Path)
{
    // The owner is the report's QObject parent; without a current report the result is nullptr.
    return CurReport ? FindComponentByPath(CurReport->parent(), Path) : nullptr;
}

void GetComponents(QObject* Owner, const QMetaObject& ClassRef, TStrings& List, QObject* Skip)
{
    List.BeginUpdate();
    List.Clear();
    // Looks only at direct children and skips unnamed ones.
    auto AddOwned = [&](QObject* From, const QString& Prefix) {
        for (QObject* Object : From->children())
            if (Object != Skip && !ComponentName(Object).isEmpty() && Object->metaObject()->inherits(&ClassRef))
                List.Add(Prefix + ComponentName(Object));
    };
    if (Owner)
        AddOwned(Owner, QString());
    const QList<QObject*> Globals = frGlobalComponents();
    QList<QObject*> Modules;
    // Data modules held by a data-module form join the search unless they are already global.
    for (QObject* Global : Globals) {
        Modules.append(Global);
        for (QObject* Held : HeldDataModules(Global))
            if (!Globals.contains(Held))
                Modules.append(Held);
    }
    for (QObject* Module : Modules)
        if (Module != Owner && !ComponentName(Module).isEmpty())
            AddOwned(Module, ComponentName(Module) + u'.');
    List.EndUpdate();
}

// ---------------------------------------------------------------- text

double StrToFloatAnySep(const QString& Text)
{
    return StrToFloatAnySep(Text, FormatSettings());
}

double StrToFloatAnySep(const QString& Text, const TFormatSettings& Settings)
{
    QString S = Text;
    // With '.' as the separator, "1,5" becomes "1.5", and "1,000.5" becomes "1.000.5", which fails
    // to convert.
    for (QChar& C : S)
        if (C == u',' || C == u'.')
            C = Settings.DecimalSeparator;
    return StrToFloat(Trim(S), Settings);
}

QString StripQuotes(const QString& Text)
{
    // A text of two quote characters alone is returned unchanged; "\"a\"" becomes "a".
    if (Text.size() >= 3 && Text.front() == u'"' && Text.back() == u'"')
        return Text.mid(1, Text.size() - 2);
    return Text;
}

void SplitSemicolons(const QString& Text, TStrings& List)
{
    List.BeginUpdate();
    List.Clear();
    qsizetype Start = 0;
    // "a;;b" gives "a", "" and "b"; ";" gives a single empty part; an empty text gives none.
    for (qsizetype i = 0; i < Text.size(); ++i)
        if (Text[i] == u';') {
            List.Add(Text.mid(Start, i - Start));
            Start = i + 1;
        }
    if (Start < Text.size())
        List.Add(Text.mid(Start));
    List.EndUpdate();
}

QString GetWindowsVersion()
{
    return QStringLiteral("NT");
}
