// The tool that draws the program's pictures takes OUT [--sheet FILE.png
// [--zoom N]] and nothing else: Qt's own options are none of its arguments,
// and a name that is not UTF-8 is refused rather than made under another.
#include "ByteArguments.h"
#include "TestText.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(ArtTool, RefusesWhatIsNoArgumentOfItsOwnAndMakesNothing)
{
    const struct
    {
        QList<QByteArray> Arguments;
        int Exit;
    } Rows[] = {
        {{"Out", "-style", "fusion"}, 2},
        {{"-reverse", "Out"}, 2},
        {{"-platform", "offscreen", "Out"}, 2},
        {{"-x"}, 2},
        {{"\xFF"}, 1},
        {{"Out", "--sheet", "s\xFF.png"}, 1},
    };
    for (const auto& Row : Rows) {
        const QString Shape = QString::fromUtf8(Row.Arguments.join(' '));
        const QTemporaryDir Dir;
        QProcess Tool;
        Tool.setWorkingDirectory(Dir.path());
        StartWithByteArguments(Tool, QCoreApplication::applicationDirPath() + QStringLiteral("/tallybridge-art"),
                               Row.Arguments);
        ASSERT_TRUE(Tool.waitForFinished(60000)) << U8(Shape);
        EXPECT_EQ(Tool.exitCode(), Row.Exit) << U8(Shape);
        EXPECT_FALSE(Tool.readAllStandardError().isEmpty()) << U8(Shape);
        EXPECT_TRUE(QDir(Dir.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) << U8(Shape);
    }
}
