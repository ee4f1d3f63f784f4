// Plain reports whose band scripts number and add up what prints, walked over
// details with and without empty ones, in one pass and two: a guard for the
// walk's rules on which bands print and whose scripts run.
#include "EngineTestUtil.h"

#include "platform/gui/InputBox.h"
#include "report/engine/FR_DSet.h"
#include "report/engine/FR_Pars.h"

#include <QLineEdit>

using namespace enginetest;

// Customers Beta, Alpha, Gamma and Delta with 0, 2, 1 and 0 documents, or
// with 1, 2, 1 and 2 where no detail is empty; the first document of each has
// one line, the second none (one in the full case). The title starts K and T
// at 0 and the summary prints them; each row puts a script that counts on one
// kind of band. Only a band that prints runs its script, so only the printed
// masters set the summary's text. The texts are those the walk printed before
// it ever ran a script ahead (063fe9d).
TEST_F(TEngineTest, ScriptsCountThePrintedBandsOnly)
{
    struct TRow
    {
        const char* Name;
        std::function<void(TEngineTest&)> Build;
        const char* Expected;       // over the empty details
        const char* ExpectedFull;   // over none
    };
    // Bands in the order of their tops; a group header names the band it belongs to.
    auto Add = [](TEngineTest& T, int Typ, const char* Name, const QString& Source, const QString& Text,
                  const QString& Script = {}, const QString& Master = {}) {
        const int Top = 10 + 20 * T.Page->Count();
        TfrBandView* B = T.Band(Typ, Name, Top, 10, Source);
        if (!Script.isEmpty())
            B->Script()->SetText("begin " + Script + " end");
        B->SetMaster(Master);
        if (!Text.isEmpty())
            T.Memo(QString(Name) + "m", Top, Text, 20, 10);
        return B;
    };
    auto Detail = [&](TEngineTest& T, const QString& Script = {}) {
        Add(T, btDetailData, "DD", "frDocs", "d[LINE#]", Script);
    };
    const TRow Rows[] = {
        {"master",
         [&](TEngineTest& T) {
             Add(T, btMasterData, "MD", "frCust", "[K]. [Cust.Name]",
                 "K := K + 1; T := T + [Cust.Credit]; if [Cust.Docs] = 0 then RSm.Memo := 'none'");
             Detail(T);
         },
         "1. Alpha d1 d2 2. Gamma d1 K=2 T=40", "1. Beta d1 2. Alpha d1 d2 3. Gamma d1 4. Delta d1 d2 none"},
        {"master header",
         [&](TEngineTest& T) {
             Add(T, btMasterHeader, "MH", {}, "h[K]", "K := K + 1; T := T + 5");
             Add(T, btMasterData, "MD", "frCust", "[Cust.Name]");
             Detail(T);
         },
         "h1 Alpha d1 d2 Gamma d1 K=1 T=5",
         "h1 Beta d1 Alpha d1 d2 Gamma d1 Delta d1 d2 K=1 T=5"},
        {"master's group header and footer",
         [&](TEngineTest& T) {
             Add(T, btGroupHeader, "GH", "[Cust.Name]", "g[K]", "K := K + 1", "MD");
             Add(T, btMasterData, "MD", "frCust", "[Cust.Name]");
             Detail(T);
             Add(T, btGroupFooter, "GF", {}, "gf[T]", "T := T + [Cust.Credit]");
         },
         "g1 Alpha d1 d2 gf10 g2 Gamma d1 gf40 K=2 T=40",
         "g1 Beta d1 gf20 g2 Alpha d1 d2 gf30 g3 Gamma d1 gf60 g4 Delta d1 d2 gf100 K=4 T=100"},
        {"master, print if detail empty, and detail header",
         [&](TEngineTest& T) {
             Add(T, btMasterData, "MD", "frCust", "[Cust.Name]")->SetFlags(flBandPrintIfSubsetEmpty);
             Add(T, btDetailHeader, "DH", {}, "h[K]", "K := K + 1; T := T + [Cust.Credit]");
             Detail(T);
         },
         "Beta Alpha h1 d1 d2 Gamma h2 d1 Delta K=2 T=40",
         "Beta h1 d1 Alpha h2 d1 d2 Gamma h3 d1 Delta h4 d1 d2 K=4 T=100"},
        {"detail header",
         [&](TEngineTest& T) {
             Add(T, btMasterData, "MD", "frCust", "[K]. [Cust.Name]");
             Add(T, btDetailHeader, "DH", {}, "h[K]", "K := K + 1; T := T + [Cust.Credit]");
             Detail(T);
         },
         "0. Alpha h1 d1 d2 1. Gamma h2 d1 K=2 T=40",
         "0. Beta h1 d1 1. Alpha h2 d1 d2 2. Gamma h3 d1 3. Delta h4 d1 d2 K=4 T=100"},
        {"detail",
         [&](TEngineTest& T) {
             Add(T, btMasterData, "MD", "frCust", "[Cust.Name]");
             Detail(T, "K := K + 1; T := T + [LINE#]");
         },
         "Alpha d1 d2 Gamma d1 K=3 T=4",
         "Beta d1 Alpha d1 d2 Gamma d1 Delta d1 d2 K=6 T=8"},
        {"detail's group header",
         [&](TEngineTest& T) {
             Add(T, btMasterData, "MD", "frCust", "[Cust.Name]");
             Add(T, btGroupHeader, "GH", "'x'", "g[K]", "K := K + 1", "DD");
             Detail(T);
         },
         "Alpha g1 d1 d2 Gamma g2 d1 K=2 T=0",
         "Beta g1 d1 Alpha g2 d1 d2 Gamma g3 d1 Delta g4 d1 d2 K=4 T=0"},
        {"footers and summary",
         [&](TEngineTest& T) {
             Add(T, btMasterData, "MD", "frCust", "[Cust.Name]");
             Detail(T);
             Add(T, btDetailFooter, "DF", {}, "df[K] [COUNT(DD)]", "K := K + 1");
             Add(T, btMasterFooter, "MF", {}, "mf[T] [COUNT(MD)]", "T := T + K");
             T.Page->FindObject("RS")->Script()->SetText("K := K * 10");
         },
         "Alpha d1 d2 df1 2 Gamma d1 df2 1 mf2 2 K=20 T=2",
         "Beta d1 df1 1 Alpha d1 d2 df2 2 Gamma d1 df3 1 Delta d1 d2 df4 2 mf4 4 K=40 T=4"},
        {"subdetail and its header",
         [&](TEngineTest& T) {
             Add(T, btMasterData, "MD", "frCust", "[Cust.Name]", "K := K + 1");
             Detail(T, "T := T + 1");
             Add(T, btSubDetailHeader, "SH", {}, "sh[K].[T]", "T := T + 10");
             Add(T, btSubDetailData, "SD", "frLines", "s[K].[T]");
         },
         "Alpha d1 sh1.11 s1.11 Gamma d1 sh2.22 s2.22 K=2 T=22",
         "Beta d1 sh1.11 s1.11 Alpha d1 sh2.22 s2.22 d2 sh2.33 s2.33 Gamma d1 sh3.44 s3.44 Delta d1 sh4.55 s4.55 "
         "d2 sh4.66 s4.66 K=4 T=66"},
    };
    TMemDataSet* Cust = Data("Cust", {"Name", "Credit:i", "Docs:i", "Full:i"},
                             {"Beta,20,0,1", "Alpha,10,2,2", "Gamma,30,1,1", "Delta,40,0,2"});
    bool Full = false;
    auto* Docs = new TdaZeveDataset(&Form);
    Docs->SetName("frDocs");
    Docs->OnCheckEOF = [&, Docs](QObject*, bool& Eof) {
        Eof = Docs->RecNo() >= Cust->FieldByName(Full ? "Full" : "Docs")->AsInteger();
    };
    auto* Lines = new TdaZeveDataset(&Form);
    Lines->SetName("frLines");
    Lines->OnCheckEOF = [&, Lines, Docs](QObject*, bool& Eof) {
        Eof = Lines->RecNo() >= (Full || Docs->RecNo() == 0 ? 1 : 0);
    };
    for (const TRow& Row : Rows) {
        for (bool WithFull : {false, true}) {
            for (bool TwoPasses : {false, true}) {
                SCOPED_TRACE(std::string(Row.Name) + (WithFull ? ", no empty detail" : "") +
                             (TwoPasses ? ", two passes" : ""));
                Full = WithFull;
                ClearPage();
                Report->SetDoublePass(TwoPasses);
                Add(*this, btReportTitle, "RT", {}, "", "K := 0; T := 0");
                Add(*this, btReportSummary, "RS", {}, "K=[K] T=[T]");
                Row.Build(*this);
                ASSERT_TRUE(Report->PrepareReport()) << frErrorText.toStdString();
                EXPECT_EQ(Texts(), WithFull ? Row.ExpectedFull : Row.Expected);
            }
        }
    }
}

// Customers Alpha, Beta, Gamma and Delta with 2, 0, 1 and 0 documents, on
// frDocs and, for the buyer Gamma, alike on frBuys, walked per customer. A
// script anywhere before the detail's first record names the source the
// detail already has, or chooses between the two: the masters without
// documents are neither printed nor counted, as without a script, unless
// "Print if detail empty" prints them with empty details. One pass and two
// print the same.
TEST_F(TEngineTest, AMasterWithoutDetailRecordsPrintsAsWithoutItsScript)
{
    const char* const ScriptOn[] = {"", "MD", "GH", "DH", "DD"};
    const QString Scripts[] = {
        "DD.DataSource := 'frDocs'",
        "if [Cust.Kind] = 'buy' then DD.DataSource := 'frBuys' else DD.DataSource := 'frDocs'",
    };
    TMemDataSet* Cust = Data("Cust", {"Name", "Kind", "Docs:i"},
                             {"Alpha,sale,2", "Beta,sale,0", "Gamma,buy,1", "Delta,sale,0"});
    for (const char* Name : {"frDocs", "frBuys"}) {
        auto* Docs = new TdaZeveDataset(&Form);
        Docs->SetName(Name);
        Docs->OnCheckEOF = [Cust, Docs](QObject*, bool& Eof) {
            Eof = Docs->RecNo() >= Cust->FieldByName("Docs")->AsInteger();
        };
    }
    for (const char* On : ScriptOn) {
        for (const QString& Script : Scripts) {
            for (bool PrintIfEmpty : {false, true}) {
                for (bool TwoPasses : {false, true}) {
                    SCOPED_TRACE(std::string("on '") + On + "': " + Script.toStdString() +
                                 (PrintIfEmpty ? ", print if detail empty" : "") + (TwoPasses ? ", two passes" : ""));
                    ClearPage();
                    Report->SetDoublePass(TwoPasses);
                    Band(btMasterData, "MD", 10, 20, "frCust")->SetFlags(PrintIfEmpty ? flBandPrintIfSubsetEmpty : 0);
                    Memo("MDm", 10, "[Cust.Name]");
                    Band(btGroupHeader, "GH", 40, 20, "'g'")->SetMaster("DD");
                    Band(btDetailHeader, "DH", 70, 20);
                    Band(btDetailData, "DD", 100, 20, "frDocs");
                    Memo("DDm", 100, "d[LINE#]");
                    Band(btDetailFooter, "DF", 130, 20);
                    Memo("DFm", 130, "=[COUNT(DD)]");
                    Band(btMasterFooter, "MF", 160, 20);
                    Memo("MFm", 160, "customers [COUNT(MD)]");
                    if (*On)
                        Page->FindObject(On)->Script()->SetText("begin " + Script + " end");
                    ASSERT_TRUE(Report->PrepareReport()) << frErrorText.toStdString();
                    EXPECT_EQ(Texts(), PrintIfEmpty ? "Alpha d1 d2 =2 Beta Gamma d1 =1 Delta customers 4"
                                                    : "Alpha d1 d2 =2 Gamma d1 =1 customers 2");
                }
            }
        }
    }
}

// The master's script fails before it names its detail's source. A master
// that prints (its detail stands on a source with records, or "Print if
// detail empty") fails the preparation as when it prints before its detail:
// the same message, naming the master, and no page. One that does not print
// (its detail left on an empty source) fails nothing.
TEST_F(TEngineTest, AScriptFailingAheadFailsThePreparationOnlyWhereItsBandPrints)
{
    TModalHandlers Handlers(nullptr, [](const TMessageRequest&) { return mrOk; });
    Data("Cust", {"Name", "Kind"}, {"Alpha,sale", "Beta,buy"});
    Data("Sales", {"Doc"}, {"XS1"});
    Data("Buys", {"Doc"}, {});
    const std::pair<const char*, const char*> Failing[] = {
        {"X := [Cust.Kindd]", "Undefined symbol \"CUST.KINDD\""},
        {"X := 'a' + 1", "Could not convert variant of type (String) into type (Double)"},
    };
    for (const auto& [Script, Message] : Failing) {
        for (const char* Source : {"frSales", "frBuys"}) {
            for (bool PrintIfEmpty : {true, false}) {
                SCOPED_TRACE(std::string(Script) + " over " + Source + (PrintIfEmpty ? ", print if detail empty" : ""));
                ClearPage();
                Band(btMasterData, "MD", 10, 20, "frCust")->SetFlags(PrintIfEmpty ? flBandPrintIfSubsetEmpty : 0);
                Memo("MDm", 10, "[Cust.Name]");
                Band(btDetailData, "DD", 40, 20, Source);
                Memo("DDm", 40, "[Doc]");
                Page->FindObject("MD")->Script()->SetText(
                    QStringLiteral("begin %1; DD.DataSource := 'frSales' end").arg(Script));
                if (!PrintIfEmpty && Source == std::string("frBuys")) {
                    ASSERT_TRUE(Report->PrepareReport()) << frErrorText.toStdString();
                    EXPECT_EQ(Texts(), "");
                    continue;
                }
                EXPECT_FALSE(Report->PrepareReport());
                EXPECT_EQ(Report->PreparedPageCount(), 0);
                EXPECT_EQ(frErrorText.toStdString(), "An error occured during calculating\r\rReport: Report1\r"
                                                     "Object: MD\r\r" + std::string(Message));
            }
        }
    }
}

// An application's function and a message box in a master's script that is
// asked ahead which source it names for its detail: each master calls the
// function once and shows the box once, printing what they answered then.
TEST_F(TEngineTest, AScriptAskedAheadCallsEachFunctionOncePerMaster)
{
    TModalHandlers Handlers(nullptr, [](const TMessageRequest&) { return mrOk; });
    Data("Cust", {"Name"}, {"Alpha", "Beta"});
    Data("Sales", {"Doc"}, {"XS1"});
    Data("Buys", {"Doc"}, {});
    int Calls = 0;
    Report->OnUserFunction = [&Calls](const QString& Name, const Variant&, const Variant&, const Variant&,
                                      Variant& Value) {
        if (Name == u"NEXTNO")
            Value = QString::number(++Calls);
    };
    Band(btMasterData, "MD", 10, 20, "frCust")
        ->Script()
        ->SetText("begin N := NEXTNO(1); MessageBox([Cust.Name], 'T', 0); DD.DataSource := 'frSales'; "
                  "N := FormatFloat('0', N) end");
    Memo("MDm", 10, "[N].[Cust.Name]");
    Band(btDetailData, "DD", 40, 20, "frBuys");
    Memo("DDm", 40, "[Doc]");
    ASSERT_TRUE(Report->PrepareReport()) << frErrorText.toStdString();
    EXPECT_EQ(Texts(), "1.Alpha XS1 2.Beta XS1");
    EXPECT_EQ(Calls, 2);
    EXPECT_EQ(TModalSeam::MessageTexts().join(u' ').toStdString(), "Alpha Beta");
}

namespace {

// Seven customers of both kinds, with and without documents (frDocs) and
// purchases (frBuys); the code is a number only where there are documents.
TMemDataSet* SevenCustomers(TEngineTest& T,
                            const QStringList& Rows = {"Alpha,sale,3,2,0", "Beta,sale,x,0,0", "Gamma,buy,y,0,1",
                                                       "Delta,sale,z,0,2", "Eps,buy,7,1,0", "Zeta,sale,2,1,0",
                                                       "Omega,buy,w,0,1"})
{
    TMemDataSet* Cust = T.Data("Cust", {"Name", "Kind", "Code", "Docs:i", "Buys:i"}, Rows);
    for (const char* Name : {"Docs", "Buys"}) {
        auto* Source = new TdaZeveDataset(&T.Form);
        Source->SetName(QStringLiteral("fr") + Name);
        Source->OnCheckEOF = [Cust, Source, Name](QObject*, bool& Eof) {
            Eof = Source->RecNo() >= Cust->FieldByName(Name)->AsInteger();
        };
    }
    return Cust;
}

} // namespace

// Where no script before a detail's first record can name a source, each
// runs when its band prints and only then: the codes of the customers without
// documents, which are no numbers, are added up only when the master prints
// with an empty detail, and a value handler counting behind SEQ numbers the
// printed masters alone. Where one can (the master's own or the detail's),
// the master's script runs ahead for every master: it asks once per master
// and prints what it read then, and for a master that does not print it
// fails nothing and counts nothing.
TEST_F(TEngineTest, AScriptNamingNoSourceRunsOnlyWhenItsBandPrints)
{
    struct TRow
    {
        const char* On;
        const char* Script;
        bool PrintIfEmpty;
        const char* Expected;   // the texts, or the error's message
        int Calls;              // of SEQ per pass
        const char* Detail = "";
    };
    const char* const Adds = "T := T + [Cust.Code] + 1";
    const char* const Names = "DD.DataSource := 'frDocs'";
    const TRow Rows[] = {
        {"MD", Adds, false, "0.Alpha d1 d2 0.Eps d1 0.Zeta d1 T=15", 0},
        {"MD", Adds, true, "Object: MD\r\rCould not convert variant of type (String) into type (Double)", 0},
        {"DH", Adds, false, "0.Alpha d1 d2 0.Eps d1 0.Zeta d1 T=15", 0},
        {"DH", Adds, true, "0.Alpha d1 d2 0.Beta 0.Gamma 0.Delta 0.Eps d1 0.Zeta d1 0.Omega T=15", 0},
        {"MD", "N := [SEQ]", false, "1.Alpha d1 d2 2.Eps d1 3.Zeta d1 T=0", 3},
        {"MD", "N := [SEQ]; DD.DataSource := 'frDocs'", false, "1.Alpha d1 d2 5.Eps d1 6.Zeta d1 T=0", 7},
        {"MD", "N := [SEQ]", false, "1.Alpha d1 d2 5.Eps d1 6.Zeta d1 T=0", 7, Names},
        {"MD", "T := T + [Cust.Code] + 1; DD.DataSource := 'frDocs'", false, "0.Alpha d1 d2 0.Eps d1 0.Zeta d1 T=15",
         0},
        {"MD", Adds, false, "0.Alpha d1 d2 0.Eps d1 0.Zeta d1 T=15", 0, Names},
        {"MD", "T := T + 1", false, "0.Alpha d1 d2 0.Eps d1 0.Zeta d1 T=3", 0, Names},
    };
    SevenCustomers(*this);
    int Calls = 0;
    int PassCalls[2] = {0, 0};   // numbered per pass, so that both passes print alike
    Report->OnGetValue = [&](const QString& Name, Variant& Value) {
        if (Name == u"SEQ") {
            ++Calls;
            Value = ++PassCalls[Report->FinalPass()];
        }
    };
    for (const TRow& Row : Rows) {
        for (bool TwoPasses : {false, true}) {
            SCOPED_TRACE(std::string(Row.On) + ": " + Row.Script + " DD: " + Row.Detail +
                         (Row.PrintIfEmpty ? ", print if detail empty" : "") + (TwoPasses ? ", two passes" : ""));
            ClearPage();
            Report->SetDoublePass(TwoPasses);
            Band(btReportTitle, "RT", 10, 10)->Script()->SetText("begin T := 0; N := 0 end");
            Band(btMasterData, "MD", 30, 20, "frCust")->SetFlags(Row.PrintIfEmpty ? flBandPrintIfSubsetEmpty : 0);
            Memo("MDm", 30, "[N].[Cust.Name]");
            Band(btDetailHeader, "DH", 60, 20);
            Band(btDetailData, "DD", 90, 20, "frDocs");
            Memo("DDm", 90, "d[LINE#]");
            Band(btReportSummary, "RS", 120, 20);
            Memo("RSm", 120, "T=[T]");
            Page->FindObject(Row.On)->Script()->SetText(QStringLiteral("begin %1 end").arg(Row.Script));
            Page->FindObject("DD")->Script()->SetText(Row.Detail);
            Calls = PassCalls[0] = PassCalls[1] = 0;
            const bool Prepared = Report->PrepareReport();
            EXPECT_EQ(Prepared ? Texts() : frErrorText.section(u'\r', 3).toStdString(), Row.Expected);
            EXPECT_EQ(Calls, Row.Calls * (TwoPasses ? 2 : 1));
        }
    }
}

// The customer's kind decides which source the documents come from, in the
// detail's script: read from the field (the twin each row must print as), or
// from a value a script before it leaves (the master's, its memo's, its
// child's, a group header's, the detail header's, the detail's group
// header's as it is numbered when it prints), or asked of the application
// or the user about such a value (its function of it, its value handler
// reading it, a message box or an input box naming it), or from a
// read-only method or a measured height after methods that change a memo; or
// in the master's own script. Every row prints as its twin with "Print if
// detail empty" and without, in one pass and two, with the branches either
// way round, and on a subreport page as on the page. Gamma and Zeta have
// records of both kinds, so a decision for another customer shows. Each
// question is asked once per master and output.
TEST_F(TEngineTest, ADecisionFromAnyScriptBeforeTheDetailPrintsAsOneFromAField)
{
    struct TRow
    {
        const char* Name;
        const char* SetOn;    // the band or memo whose script sets the value
        const char* Set;
        const char* DecideOn;
        const char* IsBuy;
        int Calls;            // questions per pass
        bool Sub = false;     // the customers on a subreport page
        bool Title = true;    // a title starting the variables
    };
    const TRow Rows[] = {
        {"the field", "", "", "DD", "[Cust.Kind] = 'buy'", 0},
        {"the master's script", "MD", "K := [Cust.Kind]", "DD", "K = 'buy'", 0},
        {"a memo script of the master", "MDm", "K := [Cust.Kind]", "DD", "K = 'buy'", 0},
        {"a group header", "GH", "K := [Cust.Kind]", "DD", "K = 'buy'", 0},
        {"the master's child", "CH", "K := [Cust.Kind]", "DD", "K = 'buy'", 0},
        {"the detail header", "DH", "K := [Cust.Kind]", "DD", "K = 'buy'", 0},
        {"the detail's group header by its line number", "DG", "if [LINE#] = 1 then K := [Cust.Kind]", "DD",
         "K = 'buy'", 0},
        {"the master's script, the first to set it", "MD", "K := [Cust.Kind]", "DD", "K = 'buy'", 0, false, false},
        {"the application's function of a variable", "MD", "V := [Cust.Name]", "DD", "KINDOF(V) = 'buy'", 10},
        {"the value handler reading a variable", "MD", "V := [Cust.Name]", "DD", "KINDV = 'buy'", 10},
        {"a message box naming a variable", "MD", "V := [Cust.Name]", "DD",
         "MessageBox('Buys of ' + V + '?', 'Q', 4) = 6", 10},
        {"an input box naming a variable", "MD", "V := [Cust.Name]", "DD", "Input('Kind of ' + V, '') = 'buy'", 10},
        {"a read-only method after changing ones", "MD",
         "LogM.Lines.Clear; LogM.Lines.Add('-'); LogM.Lines.Add([Cust.Kind]); P := LogM.Lines.IndexOf('buy')", "DD",
         "P = 1", 0},
        {"a measured height after changing methods", "MD",
         "LogM.Lines.Clear; if [Cust.Kind] = 'buy' then LogM.Lines.Add('b'); H := LogM.CalcHeight()", "DD", "H > 0", 0},
        {"the application's function, in the master", "", "", "MD", "KINDOF([Cust.Name]) = 'buy'", 7},
        {"a message box, in the master", "", "", "MD", "MessageBox([Cust.Name], 'Q', 4) = 6", 7},
        {"an input box, in the master", "", "", "MD", "Input([Cust.Name], '') = 'buy'", 7},
        {"a read-only method, in the master", "", "", "MD", "Sales.Lines.IndexOf([Cust.Name]) < 0", 0},
        {"the field, in the master on a subreport page", "", "", "MD", "[Cust.Kind] = 'buy'", 0, true},
        {"the master's script, on a subreport page", "MD", "K := [Cust.Kind]", "DD", "K = 'buy'", 0, true},
        {"a group header, on a subreport page", "GH", "K := [Cust.Kind]", "DD", "K = 'buy'", 0, true},
        {"a message box naming a variable, on a subreport page", "MD", "V := [Cust.Name]", "DD",
         "MessageBox('Buys of ' + V + '?', 'Q', 4) = 6", 10, true},
    };
    const QStringList Customers = {"Alpha,sale,3,2,0", "Beta,sale,x,0,0", "Gamma,buy,y,1,3", "Delta,sale,z,0,0",
                                   "Eps,buy,7,2,0",    "Zeta,sale,2,1,2", "Omega,buy,w,0,1"};
    SevenCustomers(*this, Customers);
    // The kind of the customer a text names.
    auto KindIn = [&](const QString& Text) {
        for (const QString& C : Customers)
            if (Text.contains(C.section(u',', 0, 0)))
                return C.section(u',', 1, 1);
        return QString();
    };
    int Calls = 0;
    Report->OnUserFunction = [&](const QString& Name, const Variant& P1, const Variant&, const Variant&,
                                 Variant& Value) {
        if (Name == u"KINDOF") {
            ++Calls;
            Value = KindIn(VarToStr(frParser().Calc(VarToStr(P1))));
        }
    };
    Report->OnGetValue = [&](const QString& Name, Variant& Value) {
        if (Name == u"KINDV") {
            ++Calls;
            Value = KindIn(VarToStr(frVariables().GetVariable("V")));
        }
    };
    TModalHandlers Handlers(
        [&](TForm* Form) {
            ++Calls;
            if (auto* Box = dynamic_cast<TInputBoxForm*>(Form))
                Box->Edit->setText(KindIn(Box->Prompt->text()));
            return mrOk;
        },
        [&](const TMessageRequest& M) {
            ++Calls;
            return KindIn(M.Text) == u"buy" ? mrYes : mrNo;
        });
    auto Build = [this](const TRow& Row, bool PrintIfEmpty, bool Reversed) {
        while (Report->Pages()->Count() > 1)
            Report->Pages()->Delete(1);
        ClearPage();
        if (Row.Title)
            Band(btReportTitle, "RT", 10, 10)->Script()->SetText("begin K := ''; V := ''; P := -1; H := 0 end");
        TfrPage* On = Page;
        if (Row.Sub) {
            Report->Pages()->Add();
            On = Report->Pages()->Pages(1);
            Band(btMasterData, "P0", 30, 20, "1");
            auto View = CreateViewByType(gtSubReport, {});
            View->SetBounds(20, 35, 100, 10);
            static_cast<TfrSubReportView*>(View.get())->SetSubPage(1);
            Page->Add(std::move(View));
        }
        Band(btGroupHeader, "GH", 40, 10, "[Cust.Name]", On)->SetMaster("MD");
        Band(btMasterData, "MD", 60, 20, "frCust", On)->SetFlags(PrintIfEmpty ? flBandPrintIfSubsetEmpty : 0);
        Memo("MDm", 60, "[Cust.Name]", 20, 18, On);
        static_cast<TfrBandView*>(On->FindObject("MD"))->SetChildBand("CH");
        Band(btChild, "CH", 80, 5, {}, On);
        Band(btDetailHeader, "DH", 90, 10, {}, On);
        Band(btGroupHeader, "DG", 100, 5, "'g'", On)->SetMaster("DD");
        Band(btDetailData, "DD", 110, 20, "frDocs", On);
        Memo("DDm", 110, "d[LINE#]", 20, 18, On);
        Band(btMasterFooter, "MF", 140, 20, {}, On);
        Memo("MFm", 140, "mf[COUNT(MD)]", 20, 18, On);
        Memo("LogM", 140, "", 200, 18, On);
        Memo("Sales", 140, "Alpha\nBeta\nDelta\nZeta", 400, 18, On);
        if (*Row.SetOn)
            Report->FindObject(Row.SetOn)->Script()->SetText(QStringLiteral("begin %1 end").arg(Row.Set));
        const QString Decide = Reversed ? QStringLiteral("if NOT(%1) then %2.DataSource := 'frDocs' else %2.DataSource := 'frBuys'")
                                        : QStringLiteral("if %1 then %2.DataSource := 'frBuys' else %2.DataSource := 'frDocs'");
        Report->FindObject(Row.DecideOn)->Script()->SetText(Decide.arg(Row.IsBuy, "DD"));
    };
    for (bool PrintIfEmpty : {false, true}) {
        for (bool TwoPasses : {false, true}) {
            Report->SetDoublePass(TwoPasses);
            for (const TRow& Row : Rows) {
                for (bool Reversed : {false, true}) {
                    SCOPED_TRACE(std::string(Row.Name) + (PrintIfEmpty ? ", print if detail empty" : "") +
                                 (TwoPasses ? ", two passes" : "") + (Reversed ? ", reversed" : ""));
                    // The twin: the same report deciding from the field, on the page.
                    Build({Row.Name, Row.SetOn, Row.Set, "DD", "[Cust.Kind] = 'buy'", 0, false, Row.Title}, PrintIfEmpty,
                          Reversed);
                    ASSERT_TRUE(Report->PrepareReport()) << frErrorText.toStdString();
                    const std::string Twin = Texts();
                    if (!*Row.SetOn) {
                        EXPECT_EQ(Twin, PrintIfEmpty ? "Alpha d1 d2 Beta Gamma d1 d2 d3 Delta Eps Zeta d1 Omega d1 mf7  "
                                                       "Alpha/Beta/Delta/Zeta"
                                                     : "Alpha d1 d2 Gamma d1 d2 d3 Zeta d1 Omega d1 mf4  "
                                                       "Alpha/Beta/Delta/Zeta");
                    }
                    Build(Row, PrintIfEmpty, Reversed);
                    Calls = 0;
                    ASSERT_TRUE(Report->PrepareReport()) << frErrorText.toStdString();
                    EXPECT_EQ(Texts(), Twin);
                    EXPECT_EQ(Calls, Row.Calls * (TwoPasses ? 2 : 1));
                }
            }
        }
    }
}

// A method that changes its object (a memo's Add) in a script run ahead, the
// master's naming its detail's source or the detail's, acts when its band
// prints, once, and not for a master that does not print. The log, printed
// first, keeps the first pass's lines in the second.
TEST_F(TEngineTest, AMethodThatChangesItsObjectActsOnlyWhenItsBandPrints)
{
    SevenCustomers(*this);
    const char* Expected[] = {" Alpha d1 d2 Gamma d1 Zeta d1 Omega d1 added 4",
                              "Alpha/Gamma/Zeta/Omega Alpha d1 d2 Gamma d1 Zeta d1 Omega d1 added 8"};
    const QString Names = "if [Cust.Kind] = 'sale' then DD.DataSource := 'frDocs' else DD.DataSource := 'frBuys'";
    for (const char* NamingOn : {"MD", "DD"}) {
        for (bool TwoPasses : {false, true}) {
            SCOPED_TRACE(std::string("naming on ") + NamingOn + (TwoPasses ? ", two passes" : ""));
            ClearPage();
            Report->SetDoublePass(TwoPasses);
            Band(btMasterData, "MD", 10, 20, "frCust");
            Memo("MDm", 10, "[Cust.Name]");
            Band(btDetailData, "DD", 40, 20, "frDocs");
            Memo("DDm", 40, "d[LINE#]");
            Band(btMasterFooter, "MF", 70, 20);
            Memo("MFm", 70, "added [Log.Lines.Count]");
            Memo("Log", 200, "");
            const bool OnMaster = NamingOn == std::string("MD");
            Page->FindObject("MD")->Script()->SetText("begin Log.Lines.Add([Cust.Name]); " +
                                                      (OnMaster ? Names : QString()) + " end");
            Page->FindObject("DD")->Script()->SetText(OnMaster ? QString() : Names);
            ASSERT_TRUE(Report->PrepareReport()) << frErrorText.toStdString();
            EXPECT_EQ(Texts(), Expected[TwoPasses]);
        }
    }
}
