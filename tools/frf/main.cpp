// tallybridge-frf OUT [--render DIR]: writes the eight report templates the
// business windows load (OUT/Money.frf ...); with --render, each template is
// also prepared over sample data and its first page drawn into DIR.
#include "tools/frf/Sample.h"
#include "tools/frf/Templates.h"

#include "platform/rtl/SysUtils.h"
#include "report/engine/FR_Class.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <csignal>
#include <cstdio>

int main(int argc, char** argv)
{
    // The arguments are read from argv before the application exists: Qt takes
    // its own options (-style, -platform ...) out of the argv it is given, so
    // "OUT -style fusion" would pass for OUT alone. It is given none of them.
    QStringList Args;
    const char* NotUtf8 = ArgumentNames(argc, argv, Args);
    // OUT alone, or OUT --render DIR: anything else would be dropped without
    // a word (a misspelt --render renders nothing), so it gets the usage.
    const bool Render = Args.size() == 3 && Args[1] == QStringLiteral("--render");
    const QString RenderDir = Render ? Args[2] : QString();
    const bool Taken = (Args.size() == 1 || Render) && !Args[0].startsWith(u'-')
        && (!Render || (!RenderDir.isEmpty() && !RenderDir.startsWith(u'-')));
    if (!Taken) {
        std::fprintf(stderr, "usage: tallybridge-frf OUT [--render DIR]\n");
        return 2;
    }
    if (NotUtf8) {
        std::fprintf(stderr, "tallybridge-frf: %s: the name is not UTF-8; nothing is made\n", NotUtf8);
        return 1;
    }
    // Past a file-size limit a write fails and is said, as on a full disk,
    // instead of the signal ending the tool without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    int AppArgc = 1;
    QApplication App(AppArgc, argv);
    const QString Out = Args[0];
    if (!QDir().mkpath(Out) || (!RenderDir.isEmpty() && !QDir().mkpath(RenderDir))) {
        std::fprintf(stderr, "tallybridge-frf: cannot make the folder\n");
        return 1;
    }
    int Failed = 0;
    for (const QString& Name : TemplateNames()) {
        const QString Path = QDir(Out).filePath(Name + QStringLiteral(".frf"));
        try {
            TfrReport Report;
            LayOutTemplate(Name, Report);
            Report.SaveToFile(Path);
        } catch (const Exception& E) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(Path), qPrintable(E.Message()));
            ++Failed;
            continue;
        }
        if (!RenderDir.isEmpty() &&
            !RenderTemplate(Name, Path, QDir(RenderDir).filePath(QStringLiteral("template-") + Name + ".png")))
            ++Failed;
    }
    return Failed == 0 ? 0 : 1;
}
