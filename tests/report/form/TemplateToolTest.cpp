// The tool that lays out the program's report templates: a folder gets the
// eight templates; a call it cannot carry out prints the usage and makes nothing.
#include "ByteArguments.h"
#include "TestText.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>

namespace {

// Every file under Folder, relative to it, in order.
QString FilesUnder(const QString& Folder)
{
    QStringList Files;
    QDirIterator It(Folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (It.hasNext())
        Files.append(QDir(Folder).relativeFilePath(It.next()));
    Files.sort();
    return Files.join(u',');
}

} // namespace

TEST(TemplateTool, WritesTheTemplatesOrPrintsTheUsage)
{
    const std::string Templates = "Frf/Bill.frf,Frf/BillReport.frf,Frf/BillReport2.frf,Frf/CustomerMonth.frf,"
                                  "Frf/Money.frf,Frf/MoneyMonth.frf,Frf/MoneyReport.frf,Frf/MoneyReport2.frf";
    const struct
    {
        QList<QByteArray> Arguments;
        int Exit;
        std::string Files; // the folder afterwards
    } Rows[] = {
        {{}, 2, ""},
        {{"-x"}, 2, ""},
        {{"Frf", "--render"}, 2, ""},
        {{"Frf", "--render", ""}, 2, ""},
        {{"Frf", "--render", "--help"}, 2, ""},
        {{"Frf", "--render=r"}, 2, ""},
        {{"Frf", "--RENDER", "r"}, 2, ""},
        {{"Frf", "-h"}, 2, ""},
        {{"Frf", "extra"}, 2, ""},
        {{"Frf", "--render", "r", "extra"}, 2, ""},
        // Qt's own options are no arguments of this tool.
        {{"Frf", "-style", "fusion"}, 2, ""},
        {{"-reverse", "Frf"}, 2, ""},
        {{"-platform", "offscreen", "Frf"}, 2, ""},
        {{"-stylesheet", "ss.qss", "Frf"}, 2, ""},
        // A name that is no UTF-8 is never made under another one.
        {{"\xFF"}, 1, ""},
        {{"Frf", "--render", "r\xFF"}, 1, ""},
        {{"Frf"}, 0, Templates},
        {{"Frf", "--render", "r"}, 0,
         Templates + ",r/template-Bill.png,r/template-BillReport.png,r/template-BillReport2.png,"
                     "r/template-CustomerMonth.png,r/template-Money.png,r/template-MoneyMonth.png,"
                     "r/template-MoneyReport.png,r/template-MoneyReport2.png"},
    };
    for (const auto& Row : Rows) {
        const QString Shape = QString::fromUtf8(Row.Arguments.join(' '));
        const QTemporaryDir Dir;
        QProcess Tool;
        Tool.setWorkingDirectory(Dir.path());
        QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
        Env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        Tool.setProcessEnvironment(Env);
        StartWithByteArguments(Tool, QCoreApplication::applicationDirPath() + QStringLiteral("/tallybridge-frf"),
                               Row.Arguments);
        ASSERT_TRUE(Tool.waitForFinished(60000)) << U8(Shape);
        EXPECT_EQ(Tool.exitCode(), Row.Exit) << U8(Shape);
        const QString Said = QString::fromUtf8(Tool.readAllStandardError());
        EXPECT_EQ(Said.contains(QStringLiteral("usage: tallybridge-frf OUT [--render DIR]")), Row.Exit == 2)
            << U8(Shape) << ": " << U8(Said);
        if (Row.Exit != 0) {
            EXPECT_FALSE(Said.isEmpty()) << U8(Shape) << ": a tool that made nothing says why";
        }
        EXPECT_EQ(FilesUnder(Dir.path()), U(Row.Files.c_str())) << U8(Shape);
    }
}
