/*
 * Turns the classic filter text into Qt name filters and runs the file dialog: Execute fills a
 * TFileRequest from the dialog's fields, asks through TModalSeam, makes the answer absolute
 * against InitialDir and adds the default extension. A save that lands in the folder set by
 * SetFolderClosedToSaves is refused. That folder is a single static string shared by every dialog.
 */
#include "platform/gui/FileDialogs.h"

#include "platform/gui/Dialogs.h"
#include "platform/gui/ModalSeam.h"

#include <QDir>
#include <QFileInfo>

QStringList FileFilterToNameFilters(const QString& Filter)
{
    const QStringList Parts = Filter.split(u'|');
    QStringList Result;
    // Steps through description and pattern pairs, so a trailing description with no pattern part
    // is dropped: "A|*.a|B" yields only "A (*.a)".
    for (qsizetype I = 0; I + 1 < Parts.size(); I += 2) {
        QStringList Patterns;
        for (const QString& P : Parts[I + 1].split(u';', Qt::SkipEmptyParts)) {
            if (!P.trimmed().isEmpty())
                Patterns << P.trimmed();
        }
        if (!Patterns.isEmpty())
            Result << Parts[I].trimmed() + QStringLiteral(" (") + Patterns.join(u' ') + u')';
    }
    return Result;
}

namespace {

// A function-local static; empty means no folder is closed.
QString& ClosedFolder()
{
    static QString Folder;
    return Folder;
}

// Whether Path lies in the tree of Folder as the file system resolves both:
// the file itself where it exists (a link is followed to where a write goes),
// else the nearest folder above it that does.
bool InFolderTree(const QString& Path, const QString& Folder)
{
    const QString Root = QFileInfo(Folder).canonicalFilePath();
    if (Root.isEmpty())
        return false;
    QFileInfo At(QDir::cleanPath(Path));
    // Bounded: a link loop neither exists nor ends.
    for (int Step = 0; Step < 64 && !At.exists(); ++Step)
        At = QFileInfo(At.isSymLink() ? At.absoluteDir().absoluteFilePath(At.symLinkTarget()) : At.absolutePath());
    const QString Real = At.canonicalFilePath();
    // Appending '/' keeps a sibling such as "/app2" from matching a root of "/app".
    return !Real.isEmpty() && (Real == Root || Real.startsWith(Root.endsWith(u'/') ? Root : Root + u'/'));
}

} // namespace

void SetFolderClosedToSaves(const QString& Folder)
{
    ClosedFolder() = Folder;
}

TOpenDialog::TOpenDialog(QObject* AOwner) : QObject(AOwner)
{
}

bool TOpenDialog::Execute()
{
    TFileRequest R;
    R.Save = SaveMode();
    R.Title = FTitle;
    R.FileName = FFileName;
    R.InitialDir = FInitialDir;
    // Drops one leading dot, so ".mdb" and "mdb" give the same extension.
    R.DefaultExt = FDefaultExt.startsWith(u'.') ? FDefaultExt.mid(1) : FDefaultExt;
    R.NameFilters = FileFilterToNameFilters(FFilter);
    R.FilterIndex = FFilterIndex;
    R.OverwritePrompt = R.Save && FOverwritePrompt;
    R.OwnFile = FOwnFile;
    const QString Answer = TModalSeam::AskFileName(R);
    // Copied back even on cancel, keeping the filter the user last picked.
    FFilterIndex = R.FilterIndex;
    if (Answer.isEmpty())
        return false;
    QString Path = QFileInfo(Answer).isAbsolute() ? Answer : QDir(FInitialDir).absoluteFilePath(Answer);
    const QFileInfo Info(Path);
    // "report" becomes "report.mdb"; a name ending in a dot keeps no extension.
    if (!R.DefaultExt.isEmpty() && Info.suffix().isEmpty() && !Info.isDir() && !Path.endsWith(u'.'))
        Path += u'.' + R.DefaultExt;
    // Checked after the extension is added, so the path tested is the one the program would write.
    if (R.Save && !ClosedFolder().isEmpty() && InFolderTree(Path, ClosedFolder())) {
        MessageDlg(QStringLiteral("只有管理员可以在软件文件夹中保存文件，请另选文件夹：\n")
                       + QDir::toNativeSeparators(QDir::cleanPath(Path)),
                   mtWarning, {mbOK});
        return false;
    }
    FFileName = QDir::cleanPath(Path);
    return true;
}
