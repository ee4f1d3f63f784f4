// The grid's export formats, against bytes written out by hand: plain text,
// CSV, the binary interchange format and RTF, with footers over the
// exported records and hidden columns left out.
#include "ChildRun.h"
#include "GridFixture.h"
#include "grid/DBGridEhImpExp.h"
#include "grid/DBGridEhSelection.h"
#include "platform/gui/Clipbrd.h"
#include "platform/rtl/Streams.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Exports a three-column grid through each export format and compares the bytes with expected
// literals. The fixture supplies the records and builds the columns. Each test then sets up a
// selection of rows, columns or a rectangle, or sets up footers, and Export runs
// ExportGridToStream into memory. The comparisons show several rules: rows are joined by CR LF
// with no line break after the last one, null and empty cells export as nothing, and filtered-out,
// deleted and hidden parts are skipped. They also show that a failed file export leaves the target
// and its folder as they were.
class TExportFixture : public TGridTestFixture
{
public:
    TExportFixture()
        : TGridTestFixture({{"City", ftWideString, 20}, {"Num", ftInteger}, {"Amount", ftFloat}}, QSize(400, 200), 3)
    {
    }

    // Records 1 and 2 are spelled out. Every other index, which is record 3 in these tests, gets
    // the default row, whose empty City exports as an empty cell.
    QList<Variant> Record(int i) const override
    {
        switch (i) {
        case 1: return {Variant("a"), Variant(7), Variant(1.25)};
        // Record 2 holds a quote and a null Num. Text writes them as they are, with an empty cell
        // for the null, while CSV doubles the quote inside its quotes.
        case 2: return {Variant("5\"x"), Variant::Null(), Variant(2.5)};
        default: return {Variant(""), Variant(9), Variant(4.0)};
        }
    }

    // Each field becomes a column titled by its own name, all of one width. The grid is linked to
    // the data and shown only after every column has been added.
    void Columns(std::initializer_list<const char*> Fields, int Width = 80)
    {
        for (const char* F : Fields)
            AddColumn(QString::fromUtf8(F), QString::fromUtf8(F), Width);
        Link();
        Grid->show();
    }

    // With All false the grid's selection is exported; with All true every record is, as the
    // footer line compared in the footer test shows.
    template <class T> QByteArray Export(bool All = false)
    {
        TMemoryStream S;
        ExportGridToStream<T>(Grid.get(), S, All);
        return S.Data();
    }

    // Each record is made current before its row is marked, since the mark applies to the current
    // row. The cursor ends on the first record.
    void SelectRecords(std::initializer_list<int> RecNos)
    {
        for (int r : RecNos) {
            Data->SetRecNo(r);
            Grid->SelectedRows()->SetCurrentRowSelected(true);
        }
        Data->First();
    }
};

TEST_F(TExportFixture, TextAndCsvOfTheSelection)
{
    struct TCase
    {
        const char* Name;
        std::function<void(TExportFixture&)> Setup;
        QByteArray Text;
        QByteArray Csv;
    };
    // Each case sets up a grid and gives the expected text bytes and CSV bytes for it.
    const std::vector<TCase> Cases = {
        {"two rows, two columns, titles",
         [](auto& F) { F.Columns({"City", "Num"}); F.SelectRecords({1, 3}); },
         "City\tNum\r\na\t7\r\n\t9", "\"City\",\"Num\"\r\n\"a\",\"7\"\r\n\"\",\"9\""},
        {"quote in a cell, empty cell, no titles",
         [](auto& F) { F.Columns({"City", "Num"});
                       // Without dgTitles the title row is dropped, so the output starts with the
                       // record itself.
                       F.Grid->SetOptions(F.Grid->Options() - TDBGridOptions({dgTitles}));
                       F.SelectRecords({2}); },
         "5\"x\t", "\"5\"\"x\",\"\""},
        {"nothing selected writes nothing", [](auto& F) { F.Columns({"City"}); }, "", ""},
        {"columns: every record",
         [](auto& F) { F.Columns({"City", "Num", "Amount"});
                       // A selected column exports every record, but only that column's cells;
                       // Amount 4.0 is written as 4.
                       F.Grid->Selection()->Columns()->Select(F.Grid->Columns(2), false); },
         "Amount\r\n1.25\r\n2.5\r\n4", "\"Amount\"\r\n\"1.25\"\r\n\"2.5\"\r\n\"4\""},
        {"selected records a filter hides are left out",
         [](auto& F) { F.Columns({"City", "Num"}); F.SelectRecords({1, 2, 3});
                       // The filter keeps records 2 and 3 (amounts 2.5 and 4.0) and hides record 1
                       // (1.25), so only two of the three selected records are written.
                       F.Data->SetFilter("Amount > 2");
                       F.Data->SetFiltered(true); },
         "City\tNum\r\n5\"x\t\r\n\t9", "\"City\",\"Num\"\r\n\"5\"\"x\",\"\"\r\n\"\",\"9\""},
        {"a rectangle stops past its deleted bottom record",
         [](auto& F) { F.Columns({"City", "Num"});
                       // The appended record puts data rows after the rectangle, so the expected
                       // output shows that the export does not run on past the deleted corner.
                       F.Data->AppendRecord({Variant("d"), Variant(1), Variant(8.0)});
                       F.Data->SetRecNo(1);
                       const TBookmark Top = F.Data->GetBookmark();
                       F.Data->SetRecNo(2);
                       // The two calls set the corners at column 0 of record 1 and column 1 of
                       // record 2. Delete then removes record 2, which is the current one.
                       F.Grid->Selection()->Rect()->Select(0, Top, false);
                       F.Grid->Selection()->Rect()->Select(1, F.Data->GetBookmark(), true);
                       F.Data->Delete(); },
         "City\tNum\r\na\t7", "\"City\",\"Num\"\r\n\"a\",\"7\""},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        // TearDown and then SetUp give each case a fresh grid and fresh data, so no selection,
        // option or filter carries over from the case before.
        TearDown();
        SetUp();
        C.Setup(*this);
        EXPECT_EQ(Export<TDBGridEhExportAsText>(), C.Text);
        EXPECT_EQ(Export<TDBGridEhExportAsCSV>(), C.Csv);
    }
}

TEST_F(TExportFixture, BinaryFormatOfOneRecord)
{
    Columns({"Num", "City"});
    Data->Edit();
    Data->FieldByName("City")->Clear();
    Data->Post();
    SelectRecords({1});
    // The length is passed because the literal holds NUL bytes, and the constructor that takes
    // only a pointer would stop at the first one.
    const QByteArray Want("VCLDBIF\x01\x02\x00\x00\x00\x01\x00\x01\x00\x03\x07\x00\x00\x00\x02\x00", 23);
    // Both sides are compared as spaced hex so that a mismatch shows byte by byte.
    EXPECT_EQ(Export<TDBGridEhExportAsVCLDBIF>().toHex(' ').toStdString(), Want.toHex(' ').toStdString());
}

// Sums and counts cover the exported records; other footers show the grid's own.
TEST_F(TExportFixture, FootersOverTheExportedRecordsOnly)
{
    Grid->SetFooterRowCount(1);
    Columns({"City", "Num", "Amount"});
    // Only the Count and Sum footers are worked out from the exported records; the static text is
    // written unchanged.
    Grid->Columns(0)->Footer()->SetValueType(fvtStaticText);
    Grid->Columns(0)->Footer()->SetValue("合计");
    Grid->Columns(1)->Footer()->SetValueType(fvtCount);
    Grid->Columns(2)->Footer()->SetValueType(fvtSum);
    SelectRecords({1, 3});
    // Records 1 and 3 give a count of 2 and a sum of 1.25 + 4 = 5.25.
    EXPECT_EQ(Export<TDBGridEhExportAsText>(), QString("City\tNum\tAmount\r\na\t7\t1.25\r\n\t9\t4\r\n合计\t2\t5.25").toUtf8());
    // Exporting every record gives a count of 3 and a sum of 1.25 + 2.5 + 4 = 7.75, and the footer
    // is the last line.
    EXPECT_EQ(Export<TDBGridEhExportAsText>(true).split('\n').last(), QString("合计\t3\t7.75").toUtf8());
}

TEST_F(TExportFixture, HiddenColumnOfARectangleIsLeftOut)
{
    Columns({"City", "Num", "Amount"});
    // The rectangle spans columns 0 to 2, so Num lies inside it even though it is hidden.
    Grid->Columns(1)->SetVisible(false);
    Data->SetRecNo(1);
    const TBookmark Top = Data->GetBookmark();
    Data->SetRecNo(2);
    Grid->Selection()->Rect()->Select(0, Top, false);
    Grid->Selection()->Rect()->Select(2, Data->GetBookmark(), true);
    EXPECT_EQ(Export<TDBGridEhExportAsText>(), "City\tAmount\r\na\t1.25\r\n5\"x\t2.5");
    const QByteArray Binary = Export<TDBGridEhExportAsVCLDBIF>();
    EXPECT_EQ(Binary.mid(8, 4), QByteArray("\x02\x00\x00\x00", 4));
    // Two exported columns over a title row and two records give 3 × 2 = 6 cells.
    EXPECT_EQ(Export<TDBGridEhExportAsRTF>().count("\\cell}"), 6);
}

// A two-level title over two columns, a Chinese cell (one character past
// U+7FFF, so its escape is negative) and a Chinese font name.
TEST_F(TExportFixture, RtfWithMergedTitleAndChineseText)
{
    // With multi-titles each title is split at '|' into levels, and the shared first part 地区
    // becomes one group over both columns.
    Grid->SetUseMultiTitle(true);
    AddColumn("City", "地区|城市", 80);
    AddColumn("Num", "地区|人数", 96);
    Link();
    Grid->show();
    Data->Edit();
    Data->FieldByName("City")->SetAsString("北京鑫");
    Data->Post();
    SelectRecords({1});
    const QByteArray Borders4 = "\\clbrdrl\\brdrs\\brdrcf0\r\n\\clbrdrt\\brdrs\\brdrcf0\r\n"
                                "\\clbrdrb\\brdrs\\brdrcf0\r\n\\clbrdrr\\brdrs\\brdrcf0\r\n";
    // Cell right edges add up column by column: 80 × 15 = 1200, then 1200 + 96 × 15 = 2640. Title
    // cells take the third colour entry as their background and record cells the second. In the
    // record row the text is left-aligned and the number right-aligned.
    const QByteArray Want =
        "{\\rtf0\\ansi\\ansicpg936\\uc1\r\n"
        "{\\colortbl\\red0\\green0\\blue0;\\red255\\green255\\blue255;\\red212\\green208\\blue200;}\r\n"
        "{\\fonttbl\\f0\\fnil\\fcharset134 \\u23435?\\u20307?;}\r\n"
        // level 1: the group spans both columns, no border between them
        "\\trowd\\trgaph40\r\n"
        "\\clbrdrl\\brdrs\\brdrcf0\r\n\\clbrdrt\\brdrs\\brdrcf0\r\n\\clbrdrb\\brdrs\\brdrcf0\r\n"
        "\\clshdng10000\\clcfpat2\\cellx1200\r\n"
        "\\clbrdrt\\brdrs\\brdrcf0\r\n\\clbrdrb\\brdrs\\brdrcf0\r\n\\clbrdrr\\brdrs\\brdrcf0\r\n"
        "\\clshdng10000\\clcfpat2\\cellx2640\r\n"
        "{\\trrh0\r\n"
        "\\pard\\intbl{\\qc\\sb55\\sa55\\fs18\\f0\\cf0\\cb2 \\u22320?\\u21306?\\cell}\r\n"
        "\\pard\\intbl{\\qc\\fs18\\f0\\cf0\\cb2 \\cell}\r\n"
        "\\pard\\intbl\\row}\r\n"
        // level 0: the leaves
        "\\trowd\\trgaph40\r\n" + Borders4 + "\\clshdng10000\\clcfpat2\\cellx1200\r\n" + Borders4 +
        "\\clshdng10000\\clcfpat2\\cellx2640\r\n"
        "{\\trrh0\r\n"
        "\\pard\\intbl{\\qc\\sb55\\sa55\\fs18\\f0\\cf0\\cb2 \\u22478?\\u24066?\\cell}\r\n"
        "\\pard\\intbl{\\qc\\sb55\\sa55\\fs18\\f0\\cf0\\cb2 \\u20154?\\u25968?\\cell}\r\n"
        "\\pard\\intbl\\row}\r\n"
        // the record
        "\\trowd\\trgaph40\r\n" + Borders4 + "\\clshdng10000\\clcfpat1\\cellx1200\r\n" + Borders4 +
        "\\clshdng10000\\clcfpat1\\cellx2640\r\n"
        "{\\trrh0\r\n"
        "\\pard\\intbl{\\ql\\sb24\\sa24\\fs18\\f0\\cf0\\cb1 \\u21271?\\u20140?\\u-27541?\\cell}\r\n"
        "\\pard\\intbl{\\qr\\sb24\\sa24\\fs18\\f0\\cf0\\cb1 7\\cell}\r\n"
        "\\pard\\intbl\\row}\r\n"
        "}";
    EXPECT_EQ(Export<TDBGridEhExportAsRTF>().toStdString(), Want.toStdString());
}

// One copy puts every format on the clipboard; a text GBK cannot hold
// leaves the binary format out so that a paste takes the text.
TEST_F(TExportFixture, CopyPutsEveryFormatTogether)
{
    Columns({"City", "Num"});
    SelectRecords({1});
    // One copy fills the clipboard with text, CSV under two names, RTF and the binary format, all
    // at once.
    CopyGridSelection(Grid.get(), false);
    TClipboard* C = Clipboard();
    EXPECT_EQ(C->AsText(), "City\tNum\r\na\t7");
    EXPECT_EQ(C->GetFormat("text/csv"), "\"City\",\"Num\"\r\n\"a\",\"7\"");
    EXPECT_EQ(C->GetFormat("Csv"), C->GetFormat("text/csv"));
    EXPECT_TRUE(C->GetFormat("text/rtf").startsWith("{\\rtf0"));
    EXPECT_FALSE(C->GetFormat("text/rtf").contains('\0'));
    EXPECT_EQ(C->GetFormat("VCLDBIF").left(7), "VCLDBIF");
    Data->First();
    Data->Edit();
    Data->FieldByName("City")->SetAsString(QString::fromUtf8("a\xE2\x82\xAC\xF0\x9F\x98\x80")); // € and an emoji
    Data->Post();
    CopyGridSelection(Grid.get(), false);
    // The emoji lies outside GBK, so only the binary format is dropped, while the text keeps the
    // full string.
    EXPECT_FALSE(C->HasFormat("VCLDBIF"));
    EXPECT_TRUE(C->AsText().endsWith(QString::fromUtf8("a\xE2\x82\xAC\xF0\x9F\x98\x80\t7")));
    // Pasted back, the titles do not land in a record.
    Grid->Selection()->Clear();
    // Record 2 is made current so that the paste overwrites it; its new values prove that the
    // title line was skipped.
    Data->SetRecNo(2);
    PasteIntoGrid(Grid.get(), false);
    EXPECT_EQ(Data->FieldByName("City")->AsString(), QString::fromUtf8("a\xE2\x82\xAC\xF0\x9F\x98\x80"));
    EXPECT_EQ(Data->FieldByName("Num")->AsInteger(), 7);
}

// A failed export leaves the file as it was, and no file beside it; a disk
// that takes only part of it is one such failure.
TEST_F(TExportFixture, ExportToFileLeavesNoHalfFile)
{
    Columns({"City"});
    QTemporaryDir Dir;
    const QString Blocker = Dir.filePath("blocker");
    const QString Target = Dir.filePath("out.txt");
    // Both files start out holding "old", so any change or replacement made by the export shows.
    for (const QString& Path : {Blocker, Target}) {
        QFile F(Path);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write("old");
    }
    struct TCase
    {
        const char* Name;
        QString File;
        bool FailingCell;
        rlim_t Limit;
    };
    // Blocker is a regular file, so no path under it can be opened. The second case throws from
    // the cell callback on record 2. The third case lets the disk take only 5 bytes.
    const TCase Cases[] = {
        {"a folder that cannot be written", Blocker + "/out.txt", false, RLIM_INFINITY},
        {"a cell that fails half way", Target, true, RLIM_INFINITY},
        {"a disk that takes 5 bytes", Target, false, 5},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        // Throwing from the cell callback on record 2 stops the export part way through the
        // records.
        Grid->OnGetCellParams = [&](QObject*, TColumnEh*, TFont*, TColor&, TGridDrawState) {
            if (C.FailingCell && Data->RecNo() == 2)
                throw Exception("no");
        };
        TDBGridEhExportAsText Export;
        Export.SetDBGrid(Grid.get());
        // The lambda returns 1 only when ExportToFile throws, so every case must end in an
        // exception.
        EXPECT_EQ(RunUnderFileSizeLimit(C.Limit,
                                        [&] {
                                            try {
                                                Export.ExportToFile(C.File, true);
                                                return 0;
                                            } catch (const Exception&) {
                                                return 1;
                                            }
                                        }),
                  1);
        QFile Old(Target);
        ASSERT_TRUE(Old.open(QIODevice::ReadOnly));
        EXPECT_EQ(Old.readAll(), "old");
        // Only the two files made above remain, so no temporary or partial file is left beside the
        // target.
        EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files).join(u','), "blocker,out.txt");
    }
}

} // namespace
