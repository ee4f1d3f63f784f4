// A receipt's number claimed when the number shown and every number after the
// counter up to the last receipt are held: with N and 4N receipts, SK1001 on.
// Target: the time grows with the receipts, within 5 times for 4 times as many
// (one read of the table, not one per held number). The ratio is printed last.
#include "app/PublicFunction.h"
#include "app/ShareDM.h"
#include "platform/db/ADOConnection.h"
#include "BenchDatabase.h"
#include "BenchRatio.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr int Few = 5000;
constexpr int Many = 4 * Few;

// A database of Receipts money rows numbered SK1001 on, the counter at SK1000
// (as a restore of an older file leaves it), made once per size.
QString DatabaseOf(int Receipts)
{
    static std::map<int, QString> Made;
    if (Made.count(Receipts))
        return Made[Receipts];
    const QString Path = BenchFirm::TempDir()->filePath(QStringLiteral("serials%1.mdb").arg(Receipts));
    CreateDeliveredDatabase(Path);
    sqlite3* Db = nullptr;
    sqlite3_open(Path.toUtf8().constData(), &Db);
    BenchFirm::Fill(Db, 0, Receipts);
    sqlite3_exec(Db, "UPDATE Setting SET SettingValue = 'SK1000' WHERE SettingIndex = 3", nullptr, nullptr, nullptr);
    sqlite3_close(Db);
    return Made[Receipts] = Path;
}

// One claim inside a transaction that is rolled back, as a save refused later would leave it.
void BM_ClaimPastHeldNumbers(benchmark::State& State)
{
    const int Receipts = int(State.range(0));
    TADOConnection* Connection = ShareDataModule->ADOConnection1;
    Connection->Close();
    Connection->SetConnectionString(JetConnectionString(DatabaseOf(Receipts), DatabasePassword));
    Connection->Open();
    const QString Expected = QStringLiteral("SK%1").arg(1001 + Receipts);
    for (auto _ : State) {
        Connection->BeginTrans();
        QString Proposal = QStringLiteral("SK1001");
        const QString Claimed =
            ShareDataModule->ClaimSerial(ShareDataModule->ADOQueryTemp, 3, Proposal, Proposal, true);
        Connection->RollbackTrans();
        if (Claimed != Expected) {
            State.SkipWithError("the claim did not skip every held number");
            break;
        }
    }
    State.counters["receipts"] = Receipts;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication App(argc, argv);
    benchmark::Initialize(&argc, argv);
    ShareDataModule = new TShareDataModule();
    for (const int Receipts : {Few, Many})
        benchmark::RegisterBenchmark(("ClaimPast/" + std::to_string(Receipts)).c_str(), BM_ClaimPastHeldNumbers)
            ->Arg(Receipts)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.5);
    TRatioReporter Reporter;
    benchmark::RunSpecifiedBenchmarks(&Reporter);
    const double A = Reporter.Times["ClaimPast/" + std::to_string(Few)];
    const double B = Reporter.Times["ClaimPast/" + std::to_string(Many)];
    if (A > 0 && B > 0)
        std::printf("claim past %d held numbers: %.1f ms, past %d: %.1f ms, ratio %.2f (target: within 5)\n", Few, A,
                    Many, B, B / A);
    delete ShareDataModule;
    benchmark::Shutdown();
    return 0;
}
