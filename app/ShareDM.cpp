#include "app/ShareDM.h"

#include "app/AskForm.h"
#include "app/PublicFunction.h"
#include "platform/db/ADOConnection.h"
#include "platform/db/ADOQuery.h"
#include "platform/db/Field.h"
#include "platform/db/JetSql.h"
#include "platform/rtl/SysUtils.h"
#include "report/engine/FR_Utils.h"

#include <QLineEdit>
#include <QSet>
#include <limits>

TShareDataModule* ShareDataModule = nullptr;

QString AppPath;
QString IniFileName;
QString CurrentRole;
QString CurrentUser;
QString CurrentRange;
int CurrentSlot = 0;
QString CustomerFilter;
QString AccountFilter;
QString BillFilter;
QString MoneyFilter;

namespace {

TADOQuery* NewQuery(QObject* Owner, TADOConnection* Connection, const char* Name)
{
    auto* Query = new TADOQuery(Owner);
    Query->setObjectName(QString::fromLatin1(Name));
    Query->SetConnection(Connection);
    return Query;
}

qsizetype FirstNonZeroDigit(const QString& Text)
{
    for (qsizetype I = 0; I < Text.size(); ++I)
        if (Text[I] >= u'1' && Text[I] <= u'9')
            return I;
    return -1;
}

// The table and number column of the documents counted by the counter row
// SettingIndex (documents 1 and 2, money rows 3 and 4).
QString SerialTable(int SettingIndex)
{
    return SettingIndex == 1 || SettingIndex == 2 ? QStringLiteral("Bill") : QStringLiteral("MoneyTable");
}

QString SerialColumn(int SettingIndex)
{
    return SettingIndex == 1 || SettingIndex == 2 ? QStringLiteral("BillSerial") : QStringLiteral("MoneySerial");
}

// Whether a document of the kind counted by the counter row SettingIndex is stored under Serial.
bool SerialHeld(TADOConnection* Connection, int SettingIndex, const QString& Serial)
{
    TADOQuery Q;
    Q.SetConnection(Connection);
    OpenOrRaise(&Q, QStringLiteral("Select Count(*) From %1 Where %2 = %3")
                        .arg(SerialTable(SettingIndex), SerialColumn(SettingIndex), SqlQuoted(Serial)));
    return Q.Fields(0)->AsInteger() > 0;
}

// A number as the text before its last run of digits and the value of that
// run (without leading zeros): the part NextSerial counts up.
void SplitSerial(const QString& Serial, QString& Letters, QString& Value)
{
    qsizetype First = Serial.size();
    while (First > 0 && Serial[First - 1] >= u'0' && Serial[First - 1] <= u'9')
        --First;
    Letters = Serial.left(First);
    Value = Serial.mid(First);
    while (Value.startsWith(u'0'))
        Value.remove(0, 1);
}

// Whether Serial is a later number than Counter after the same letters.
bool SerialAfter(const QString& Serial, const QString& Counter)
{
    QString Letters, Value, CounterLetters, CounterValue;
    SplitSerial(Serial, Letters, Value);
    SplitSerial(Counter, CounterLetters, CounterValue);
    if (Letters != CounterLetters)
        return false;
    return Value.size() != CounterValue.size() ? Value.size() > CounterValue.size() : Value > CounterValue;
}

} // namespace

TShareDataModule::TShareDataModule(QObject* AOwner) : QObject(AOwner)
{
    setObjectName(QStringLiteral("ShareDataModule"));
    ADOConnection1 = new TADOConnection(this);
    ADOConnection1->setObjectName(QStringLiteral("ADOConnection1"));
    ADOConnection1->SetLoginPrompt(false);
    ADOQueryTemp = NewQuery(this, ADOConnection1, "ADOQueryTemp");
    ADOQueryTemp2 = NewQuery(this, ADOConnection1, "ADOQueryTemp2");
    ADOQueryTemp3 = NewQuery(this, ADOConnection1, "ADOQueryTemp3");
    // Report templates name its queries as "ShareDataModule.ADOQueryTemp".
    frRegisterGlobalComponent(this);
}

bool TShareDataModule::CheckEditPassword(const QString& Caption, const QString& Prompt, const QString& Default)
{
    const QString SQL = QStringLiteral("Select * From Power Where PowerName = '修改'");
    const QString OpenError = QStringLiteral("数据库打开失败");
    if (!OpenSQL(ADOQueryTemp, SQL, OpenError))
        return false;
    if (!ADOQueryTemp->IsEmpty() && ADOQueryTemp->FieldByName(QStringLiteral("PowerKey"))->AsString().isEmpty())
        return true;

    FormAsk->AskCaption = Caption;
    FormAsk->AskPrompt = Prompt;
    FormAsk->AskText = Default;
    SetPasswordChar(FormAsk->Edit1, u'#');
    bool Allowed = false;
    if (FormAsk->ShowModal() == mrOk && OpenSQL(ADOQueryTemp, SQL, OpenError)) {
        if (ADOQueryTemp->IsEmpty())
            ShowMessage(QStringLiteral("数据库出错，资料修改密码被删除"));
        else if (FormAsk->AskText == ADOQueryTemp->FieldByName(QStringLiteral("PowerKey"))->AsString())
            Allowed = true;
        else
            ShowMessage(QStringLiteral("密码错误，请重新操作"));
    }
    SetPasswordChar(FormAsk->Edit1, QChar());
    return Allowed;
}

QString TShareDataModule::NextSerial(const QString& Serial) const
{
    const qsizetype First = FirstNonZeroDigit(Serial);
    if (First < 0)
        return QString();
    const QString Digits = Serial.mid(First);
    bool Ok = false;
    const qlonglong Number = Digits.toLongLong(&Ok);
    // A number that does not fit (or is not all digits) proposes nothing rather than a wrong number.
    if (!Ok || !IsAllDigits(Digits) || Number == std::numeric_limits<qlonglong>::max())
        return QString();
    return Serial.left(First) + QString::number(Number + 1);
}

bool TShareDataModule::SerialFormatOK(const QString& Serial) const
{
    const qsizetype First = FirstNonZeroDigit(Serial);
    return First < 0 || IsAllDigits(Serial.mid(First));
}

QString TShareDataModule::ClaimSerial(TADOQuery* Query, int SettingIndex, const QString& Serial, QString& Proposal,
                                      bool Renumber)
{
    OpenOrRaise(Query, QStringLiteral("Select * From Setting Where SettingIndex = %1").arg(SettingIndex));
    if (Query->IsEmpty())
        return Serial;
    TField* Counter = Query->FieldByName(QStringLiteral("SettingValue"));
    const QString Stored = Counter->AsString();
    QString Claimed = Serial;
    // An empty number would leave the counter nothing to count on from; a
    // typed one is counted as typed.
    bool Count = !Serial.isEmpty();
    if (Count && Serial == Proposal) {
        // Whatever moved the counter since the proposal was counted (another
        // copy's save, a restore, a number typed behind a stored one), only a
        // number nobody holds is stored as shown.
        if (Renumber && SerialHeld(ADOConnection1, SettingIndex, Serial))
            Claimed = FirstFreeSerial(SettingIndex, NextSerial(Stored).isEmpty() ? Serial : Stored, Serial);
        // Counted only forward, so the counter never goes back; on a first
        // claim also when the counter holds nothing to count on from.
        Count = SerialAfter(Claimed, Stored) || (Renumber && NextSerial(Stored).isEmpty());
    }
    if (Count) {
        Query->Edit();
        Counter->SetAsString(Claimed);
        Query->Post();
    }
    Proposal = Claimed;
    return Claimed;
}

QString TShareDataModule::FirstFreeSerial(int SettingIndex, const QString& From, const QString& Fallback) const
{
    TADOQuery Q;
    Q.SetConnection(ADOConnection1);
    OpenOrRaise(&Q, QStringLiteral("Select %1 From %2").arg(SerialColumn(SettingIndex), SerialTable(SettingIndex)));
    // As the column compares them: ASCII letters without case.
    QSet<QString> Held;
    Held.reserve(Q.RecordCount());
    TField* Stored = Q.Fields(0);
    for (Q.First(); !Q.Eof(); Q.Next())
        Held.insert(UpperCase(Stored->AsString()));
    QString Next = NextSerial(From);
    while (!Next.isEmpty() && Held.contains(UpperCase(Next)))
        Next = NextSerial(Next);
    return Next.isEmpty() ? Fallback : Next;
}

void TShareDataModule::TellStoredSerial(const QString& Shown, const QString& Stored) const
{
    if (Stored != Shown)
        ShowMessage(QStringLiteral("单据编号已被其他单据使用，本单据编号改为：") + Stored);
}
