// Settings files. The private-profile pair behaves as the classic calls do:
// section and key match without regard to case, a missing file, section or key
// gives the default, writing creates the file and the section, replaces a value
// in place and keeps every other line and comment. Text is UTF-8 (or UTF-16
// in a file that starts with its byte order mark); Chinese section and key
// names stay as they are. A name that is no regular file, through its links
// (a fifo, a device), is neither read nor written: reads give the default,
// writes false.
//
// TRegIniFile is the per-user store that the report engine and designer use in
// place of the classic registry keys ("Software\Pagewright\..."): an INI file
// under the user's configuration folder, in the form QSettings writes.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>

// Returns the value, or Default (without its trailing spaces) when the file,
// section or key is missing. Spaces around the value are trimmed, and a value
// enclosed in double or single quotes loses them. Lines starting with ';' are
// comments. Without a UTF-16 byte order mark each line is read on its own: a
// line that is not valid UTF-8 is read as GBK, and so is a whole file that
// holds no UTF-8 Chinese (an older file in the system code page, whose text
// may be two-byte UTF-8 by chance: 陆 reads "½").
QString GetPrivateProfileString(const QString& Section, const QString& Key,
                                const QString& Default, const QString& FileName);
// The leading integer of the value ("12 pcs" gives 12), or Default.
int GetPrivateProfileInt(const QString& Section, const QString& Key, int Default,
                         const QString& FileName);
// Returns false when the file cannot be written (the file is left as it was).
// A new section goes at the end after a blank line; a new key after the last
// key of its section. The file is replaced atomically, keeps its other lines,
// its line ends (CRLF for a new file) and its byte-order mark, and is written
// in UTF-8, or in UTF-16 when it was so; an older GBK file is written whole in
// UTF-8, while in a UTF-8 file a line that is not UTF-8 keeps its bytes until
// it is written. A file holding a NUL byte without a UTF-16 mark (UTF-16
// without its mark) is not written. A section or key that would not read
// back (empty, line breaks, a ']' in a section, a '=' in a key) and a value
// with line breaks are refused, and so is a NUL in any of them.
bool WritePrivateProfileString(const QString& Section, const QString& Key,
                               const QString& Value, const QString& FileName);
// Removes a key (Value null in the classic call); returns false on a write failure.
bool DeletePrivateProfileKey(const QString& Section, const QString& Key, const QString& FileName);
// Removes a section with its lines (Key null in the classic call).
bool DeletePrivateProfileSection(const QString& Section, const QString& FileName);
// Names as written in the file, each once.
QStringList GetPrivateProfileSectionNames(const QString& FileName);
QStringList GetPrivateProfileKeys(const QString& Section, const QString& FileName);

class TRegIniFile
{
public:
    // Path like "Software\\Pagewright\\Tallybridge"; backslashes become groups,
    // and a leading backslash is ignored. Sections may hold backslashes too
    // ("Form\\TfrDesignerForm"). Section and value names match without regard
    // to case, as registry keys do. Everything lives in one file,
    // StorageFolder() + "/registry.ini". An object reads the file once, at its
    // first call, and sees its own changes at once; Flush, or the end of the
    // object, writes them into the file as it then is, whole, in one save.
    // When that name is no regular file through its links (a fifo, a device),
    // it is neither opened nor replaced: reads give the defaults and Flush
    // returns false. Flush also returns false, and leaves the file as it was,
    // when the file cannot be written whole.
    explicit TRegIniFile(const QString& Path);
    ~TRegIniFile();
    TRegIniFile(const TRegIniFile&) = delete;
    TRegIniFile& operator=(const TRegIniFile&) = delete;

    QString ReadString(const QString& Section, const QString& Ident, const QString& Default) const;
    int ReadInteger(const QString& Section, const QString& Ident, int Default) const;
    // Booleans are stored as 1 and 0; "true" and "false" are read too.
    bool ReadBool(const QString& Section, const QString& Ident, bool Default) const;
    void WriteString(const QString& Section, const QString& Ident, const QString& Value);
    void WriteInteger(const QString& Section, const QString& Ident, int Value);
    void WriteBool(const QString& Section, const QString& Ident, bool Value);
    bool ValueExists(const QString& Section, const QString& Ident) const;
    void EraseSection(const QString& Section);   // with its sub-sections
    void DeleteKey(const QString& Section, const QString& Ident);
    QStringList ReadSection(const QString& Section) const;   // the idents of a section
    // Writes the changes made since the last Flush; true when there were none.
    bool Flush();

    // Where the store lives; tests point it at a temporary folder.
    static void SetStorageFolder(const QString& Folder);
    static QString StorageFolder();

private:
    struct TState;
    TState& State() const;   // read at the first call

    QString FPath;
    QString FFileName;
    mutable std::unique_ptr<TState> FState;
};
