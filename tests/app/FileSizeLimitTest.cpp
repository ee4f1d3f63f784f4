// Every file the program and its tools write, on a disk that takes less than
// the new file (a child whose files may not grow past half its size): the
// call says it failed, in its own words, and the old file keeps its bytes,
// with nothing left beside it. With room the same call writes the new file.
#include "ChildRun.h"

#include "app/XlsxWriter.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/ModalSeam.h"
#include "platform/gui/Printers.h"
#include "platform/rtl/IniFiles.h"
#include "report/engine/FR_Class.h"
#include "report/engine/FR_Dict.h"
#include "report/engine/FR_EMFPages.h"
#include "report/engine/FR_Export.h"
#include "report/engine/FR_MemoView.h"
#include "report/engine/FR_Page.h"
#include "platform/rtl/Streams.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

const QString Long = QString(300, u'长');

QByteArray ReadAll(const QString& Path)
{
    QFile File(Path);
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

// A report of one page whose memo holds Long.
void LayOut(TfrReport& Report)
{
    Report.Pages()->Add();
    auto Memo = std::make_unique<TfrMemoView>();
    Memo->SetBounds(10, 10, 200, 40);
    Memo->Memo()->SetText(Long);
    Report.Pages()->Pages(0)->Add(std::move(Memo));
}

bool Saved(const std::function<void()>& Save)
{
    try {
        Save();
        return true;
    } catch (const Exception&) {
        return false;
    }
}

bool MemoReadBack(TfrReport& Report)
{
    return Report.Pages()->Count() == 1 && Report.Pages()->Pages(0)->Count() == 1
           && Report.Pages()->Pages(0)->Objects(0)->Memo()->Text().trimmed() == Long;
}

class TBytesFilter : public TfrExportFilter
{
public:
    void OnEndDoc() override { Stream->WriteBytes(Content()); }
    static QByteArray Content() { return QByteArray(4000, 'e'); }
};

// Runs a tool of the build's bin folder; its exit status.
int RunTool(const char* Tool, const QStringList& Arguments)
{
    const QByteArray Path = (QCoreApplication::applicationDirPath() + u'/' + QLatin1String(Tool)).toLocal8Bit();
    std::vector<QByteArray> Args{Path};
    for (const QString& A : Arguments)
        Args.push_back(A.toLocal8Bit());
    std::vector<char*> Argv;
    for (QByteArray& A : Args)
        Argv.push_back(A.data());
    Argv.push_back(nullptr);
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // As a shell starts it: the tool itself must keep the limit from ending it.
    std::signal(SIGXFSZ, SIG_DFL);
    execv(Path.constData(), Argv.data());
    return 97;
}

struct TWriteRow
{
    const char* Name;
    const char* File;                          // relative to the test folder
    const char* Old;                           // its bytes before; null: there is none
    bool Tool;                                 // writes other files beside it, whole
    bool (*Write)(const QString& Dir, const QString& File); // what the call reported
    bool (*Whole)(const QString& File);        // the new file, written with room
};

const TWriteRow Rows[] = {
    {"settings file", "Tallybridge.ini", "[Tallybridge]\r\nPrintType=纵向打印\r\n", false,
     [](const QString&, const QString& F) { return WritePrivateProfileString("Tallybridge", "SaleLink", Long, F); },
     [](const QString& F) {
         return GetPrivateProfileString("Tallybridge", "SaleLink", "", F) == Long
                && GetPrivateProfileString("Tallybridge", "PrintType", "", F) == QStringLiteral("纵向打印");
     }},
    {"designer settings", "registry.ini", "[Software]\nPagewright\\Form\\TfrDesignerForm\\GridSize=8\n", false,
     [](const QString& D, const QString&) {
         TRegIniFile::SetStorageFolder(D);
         TRegIniFile Reg("Software\\Pagewright");
         Reg.WriteString("Form\\TfrDesignerForm", "Font", Long);
         return Reg.Flush();
     },
     [](const QString& F) {
         TRegIniFile::SetStorageFolder(QFileInfo(F).path());
         const TRegIniFile Reg("Software\\Pagewright");
         const bool Both = Reg.ReadString("Form\\TfrDesignerForm", "Font", "") == Long
                           && Reg.ReadInteger("Form\\TfrDesignerForm", "GridSize", 4) == 8;
         TRegIniFile::SetStorageFolder(QString());
         return Both;
     }},
    {"template", "Bill.frf", "old template", false,
     [](const QString&, const QString& F) { return Saved([&] { TfrReport R; LayOut(R); R.SaveToFile(F); }); },
     [](const QString& F) { TfrReport R; return R.LoadFromFile(F) && MemoReadBack(R); }},
    {"XML template", "Bill.fr3", "<old/>", false,
     [](const QString&, const QString& F) { return Saved([&] { TfrReport R; LayOut(R); R.SaveToFR3File(F); }); },
     [](const QString& F) { return ReadAll(F).trimmed().endsWith("</TfrReport>"); }},
    {"wizard template", "Bill.frt", "old wizard", false,
     [](const QString&, const QString& F) {
         return Saved([&] { TfrReport R; LayOut(R); R.SaveTemplate(F, nullptr, nullptr); });
     },
     [](const QString& F) { TfrReport R; return R.LoadTemplate(F, nullptr, nullptr, true) && MemoReadBack(R); }},
    {"dictionary", "Bill.frd", "old dictionary", false,
     [](const QString&, const QString& F) {
         return Saved([&] {
             TfrReport R;
             R.Dictionary()->Variables.SetVariable(" Category", QString());
             R.Dictionary()->Variables.SetVariable("Long", Long);
             R.Dictionary()->SaveToFile(F);
         });
     },
     [](const QString& F) {
         TfrReport R;
         R.Dictionary()->LoadFromFile(F);
         return R.Dictionary()->Variables.GetVariable("Long").AsString() == Long;
     }},
    {"prepared report", "Bill.frp", "old prepared report", false,
     [](const QString&, const QString& F) {
         return Saved([&] {
             TfrReport R;
             LayOut(R);
             for (int I = 0; I < 40; ++I)
                 R.EMFPages()->Add(R.Pages()->Pages(0));
             R.SavePreparedReport(F);
         });
     },
     [](const QString& F) { TfrReport R; return R.LoadPreparedReport(F) && R.PreparedPageCount() == 40; }},
    {"export filter", "Bill.txt", "old export", false,
     [](const QString&, const QString& F) {
         TfrReport R;
         LayOut(R);
         R.EMFPages()->Add(R.Pages()->Pages(0));
         TBytesFilter Filter;
         TModalSeam::ClearMessages();
         R.ExportTo(&Filter, F);
         return TModalSeam::Messages().empty();
     },
     [](const QString& F) { return ReadAll(F) == TBytesFilter::Content(); }},
    {"picture", "Face.bmp", "old picture", false,
     [](const QString&, const QString& F) {
         return Saved([&] { TBitmap B(120, 90); B.SaveToFile(F); });
     },
     [](const QString& F) { TBitmap B; B.LoadFromFile(F); return B.Width() == 120 && B.Height() == 90; }},
    {"PDF", "Bill.pdf", "old PDF", false,
     [](const QString&, const QString& F) {
         TPrinter Printer;
         Printer.SetOutputFileName(F);
         try {
             Printer.BeginDoc();
             for (int Y = 0; Y < 40; ++Y)
                 Printer.Canvas()->TextOut(20, 20 + Y * 30, Long.left(40) + QString::number(Y));
             Printer.EndDoc();
             return true;
         } catch (const EPrinter&) {
             return false;
         }
     },
     [](const QString& F) { const QByteArray P = ReadAll(F); return P.startsWith("%PDF") && P.trimmed().endsWith("%%EOF"); }},
    {"tallybridge-frf", "Frf/Money.frf", "old template", true,
     [](const QString& D, const QString&) { return RunTool("tallybridge-frf", {D + "/Frf"}) == 0; },
     [](const QString& F) { TfrReport R; return R.LoadFromFile(F) && R.Pages()->Count() == 1; }},
    {"tallybridge-art", "Res/Title.bmp", "old picture", true,
     [](const QString& D, const QString&) { return RunTool("tallybridge-art", {D}) == 0; },
     [](const QString& F) { return ReadAll(F).startsWith("BM"); }},
    {"spreadsheet", "List.xlsx", nullptr, false,
     [](const QString&, const QString& F) {
         TXlsxWriter Sheet(F);
         for (int Row = 0; Row < 1000; ++Row)
             for (int Col = 0; Col < 5; ++Col)
                 Sheet.WriteString(Row, Col, QStringLiteral("单元格 %1").arg(Row));
         // As the export does: a sheet not written is not kept.
         const bool Written = Sheet.Close();
         if (!Written)
             QFile::remove(F);
         return Written;
     },
     [](const QString& F) { return ReadAll(F).startsWith("PK"); }},
    {"tallybridge-newdb", "Tallybridge.mdb", nullptr, false,
     [](const QString&, const QString& F) { return RunTool("tallybridge-newdb", {F}) == 0; },
     [](const QString& F) { return ReadAll(F).startsWith("SQLite format 3"); }},
};

void PrintTo(const TWriteRow& Row, std::ostream* Os)
{
    *Os << Row.Name;
}

class FileSizeLimitTest : public ::testing::TestWithParam<TWriteRow>
{
protected:
    QTemporaryDir Dir;
    QString File;

    void SetUp() override { File = Dir.filePath(QString::fromUtf8(GetParam().File)); }

    void PutOld()
    {
        QDir(Dir.path()).removeRecursively();
        QDir().mkpath(QFileInfo(File).path());
        if (GetParam().Old) {
            QFile Old(File);
            ASSERT_TRUE(Old.open(QIODevice::WriteOnly));
            Old.write(GetParam().Old);
        }
    }

    QStringList Entries() const
    {
        return QDir(QFileInfo(File).path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    int Write(rlim_t Limit)
    {
        const TWriteRow& Row = GetParam();
        const QString Folder = Dir.path();
        const QString Name = File;
        return RunUnderFileSizeLimit(Limit, [&] { return Row.Write(Folder, Name) ? 0 : 1; });
    }
};

} // namespace

TEST_P(FileSizeLimitTest, AFullDiskLeavesTheOldFileAndSaysSo)
{
    PutOld();
    ASSERT_EQ(Write(RLIM_INFINITY), 0) << "with room";
    const QByteArray New = ReadAll(File);
    EXPECT_TRUE(GetParam().Whole(File));

    PutOld();
    const QStringList Before = Entries();
    EXPECT_EQ(Write(rlim_t(New.size() / 2)), 1) << "the failure said";
    EXPECT_EQ(ReadAll(File), QByteArray(GetParam().Old ? GetParam().Old : ""));
    if (!GetParam().Tool) {
        EXPECT_EQ(Entries(), Before);
    }
}

// A fifo where the file stood is no file to write: the call fails at once and
// the fifo stays (a regular file renamed over it would cut off its other end).
// Every writer but the last two, which only ever make files under new names.
class FifoInItsPlaceTest : public FileSizeLimitTest
{
};

TEST_P(FifoInItsPlaceTest, IsNeitherWrittenNorReplaced)
{
    PutOld();
    ASSERT_TRUE(QFile::remove(File));
    ASSERT_EQ(mkfifo(QFile::encodeName(File).constData(), 0600), 0);
    EXPECT_EQ(Write(RLIM_INFINITY), 1);
    struct stat St;
    ASSERT_EQ(stat(QFile::encodeName(File).constData(), &St), 0);
    EXPECT_TRUE(S_ISFIFO(St.st_mode));
}

INSTANTIATE_TEST_SUITE_P(EveryWriter, FileSizeLimitTest, ::testing::ValuesIn(Rows));
INSTANTIATE_TEST_SUITE_P(EveryWriterOfAnOldFile, FifoInItsPlaceTest,
                         ::testing::ValuesIn(std::begin(Rows), std::end(Rows) - 2));
