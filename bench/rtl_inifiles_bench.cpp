// Reading a settings file: one value, the key names of a section and the
// section names, in a file of N and 4N keys in one section and of N and 4N
// sections; one value too where a line of the keys' file is no UTF-8, which
// is read line by line. The program reads Tallybridge.ini at every start, so a read must
// grow with the file's size: the 4N/N ratios printed last are 4 when linear.
// Each is the best of five runs, as the machine may be busy with other work.
#include "platform/rtl/IniFiles.h"

#include "BenchRatio.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

#include <benchmark/benchmark.h>

namespace {

QTemporaryDir& Folder()
{
    static QTemporaryDir Dir;
    return Dir;
}

// Count keys in one section, or Count sections of one key each; BadLine puts
// a line that is no UTF-8 first.
QString FileOf(int Count, bool Sections, bool BadLine = false)
{
    const QString Name = Folder().filePath(
        QStringLiteral("%1%2%3.ini").arg(Sections ? "s" : "k", BadLine ? "b" : "").arg(Count));
    if (QFile::exists(Name))
        return Name;
    QByteArray Text = BadLine ? QByteArray("坏=\xFF\r\n") : QByteArray();
    if (!Sections)
        Text += "[设置]\r\n";
    for (int I = 0; I < Count; ++I) {
        if (Sections)
            Text += "[窗口" + QByteArray::number(I) + "]\r\n";
        Text += "键" + QByteArray::number(I) + "=值 " + QByteArray::number(I * 7) + "\r\n";
    }
    QFile File(Name);
    if (!File.open(QIODevice::WriteOnly) || File.write(Text) != Text.size())
        std::abort();
    return Name;
}

// The last value of the file, the one a reader reaches last.
void BM_ReadValue(benchmark::State& State, int Count, bool Sections, bool BadLine)
{
    const QString Name = FileOf(Count, Sections, BadLine);
    const QString Section = Sections ? QStringLiteral("窗口%1").arg(Count - 1) : QStringLiteral("设置");
    const QString Key = QStringLiteral("键%1").arg(Count - 1);
    for (auto _ : State)
        if (GetPrivateProfileString(Section, Key, QString(), Name).isEmpty())
            State.SkipWithError("value not found");
}

void BM_ReadKeys(benchmark::State& State, int Count)
{
    const QString Name = FileOf(Count, false);
    for (auto _ : State)
        if (GetPrivateProfileKeys(QStringLiteral("设置"), Name).size() != Count)
            State.SkipWithError("keys missing");
}

void BM_ReadSectionNames(benchmark::State& State, int Count)
{
    const QString Name = FileOf(Count, true);
    for (auto _ : State)
        if (GetPrivateProfileSectionNames(Name).size() != Count)
            State.SkipWithError("sections missing");
}

double Fastest(const std::vector<double>& Times)
{
    return *std::min_element(Times.begin(), Times.end());
}

// Keeps each benchmark's fastest repetition for the ratios.
class TFastestRunReporter : public TRatioReporter
{
public:
    void ReportRuns(const std::vector<Run>& Runs) override
    {
        ConsoleReporter::ReportRuns(Runs);
        for (const Run& R : Runs)
            if (R.run_type == Run::RT_Aggregate && R.aggregate_name == "fastest")
                Times[R.run_name.function_name] = R.GetAdjustedRealTime();
    }
};

// Five runs each; the console shows their summary and the fastest.
void Repeat(benchmark::internal::Benchmark* B)
{
    B->Unit(benchmark::kMillisecond)->MinTime(0.2)->Repetitions(5)->ComputeStatistics("fastest", Fastest);
    B->DisplayAggregatesOnly(true);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    for (const int N : {2000, 8000}) {
        const std::string Suffix = "/" + std::to_string(N);
        const auto Value = [&](const char* Name, bool Sections, bool BadLine) {
            Repeat(benchmark::RegisterBenchmark((Name + Suffix).c_str(), BM_ReadValue, N, Sections, BadLine));
        };
        Value("ValueOfKeys", false, false);
        Value("ValueOfSections", true, false);
        Value("ValueBesideABadLine", false, true);
        Repeat(benchmark::RegisterBenchmark(("KeyNames" + Suffix).c_str(), BM_ReadKeys, N));
        Repeat(benchmark::RegisterBenchmark(("SectionNames" + Suffix).c_str(), BM_ReadSectionNames, N));
    }
    TFastestRunReporter Reporter;
    benchmark::RunSpecifiedBenchmarks(&Reporter);
    for (const char* Name :
         {"ValueOfKeys", "ValueOfSections", "ValueBesideABadLine", "KeyNames", "SectionNames"}) {
        const std::string Label = std::string(Name) + " 8000 / 2000";
        Reporter.PrintRatio(Label.c_str(), std::string(Name) + "/8000", std::string(Name) + "/2000", 5);
    }
    benchmark::Shutdown();
    return 0;
}
