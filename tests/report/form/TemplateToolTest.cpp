// The tool that lays out the program's report templates: a folder gets the
// eight templates; a call it cannot carry out prints the usage and makes nothing.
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
        QStringList Arguments;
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
        {{"Frf"}, 0, Templates},
        {{"Frf", "--render", "r"}, 0,
         Templates + ",r/template-Bill.png,r/template-BillReport.png,r/template-BillReport2.png,"
                     "r/template-CustomerMonth.png,r/template-Money.png,r/template-MoneyMonth.png,"
                     "r/template-MoneyReport.png,r/template-MoneyReport2.png"},
    };
    for (const auto& Row : Rows) {
        const QString Shape = Row.Arguments.join(u' ');
        const QTemporaryDir Dir;
        QProcess Tool;
        Tool.setWorkingDirectory(Dir.path());
        QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
        Env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        Tool.setProcessEnvironment(Env);
        Tool.start(QCoreApplication::applicationDirPath() + QStringLiteral("/tallybridge-frf"), Row.Arguments);
        ASSERT_TRUE(Tool.waitForFinished(60000)) << U8(Shape);
        EXPECT_EQ(Tool.exitCode(), Row.Exit) << U8(Shape);
        const QString Said = QString::fromUtf8(Tool.readAllStandardError());
        EXPECT_EQ(Said.contains(QStringLiteral("usage: tallybridge-frf OUT [--render DIR]")), Row.Exit == 2)
            << U8(Shape) << ": " << U8(Said);
        EXPECT_EQ(FilesUnder(Dir.path()), U(Row.Files.c_str())) << U8(Shape);
    }
}
