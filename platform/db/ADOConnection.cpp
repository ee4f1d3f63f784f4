// TADOConnection: connection string, engine selection and transactions.
#include "platform/db/ADOConnection.h"

#include "platform/db/DataSet.h"
#include "platform/db/DbEngine_p.h"
#include "platform/rtl/SysUtils.h"

TADOConnection::TADOConnection(QObject* AOwner) : QObject(AOwner)
{
}

// Closes every dataset still registered; entries whose dataset was already destroyed read as null
// through QPointer and are skipped.
TADOConnection::~TADOConnection()
{
    // Datasets may outlive us (another owner); they must not reach a dead engine.
    for (auto& D : FDataSets)
        if (D)
            D->Close();
    FEngine.reset();
}

// Splits on ';' and drops empty parts, then takes the first part whose text before its first '='
// matches Key once trimmed. The value after that '=' is trimmed and loses one enclosing pair of
// matching quotes. Example: "Provider=SQLite; data source = 'a.db'" with Key "Data Source" gives
// a.db. When no part matches, the result is a null QString.
QString TADOConnection::ConnectionStringValue(const QString& ConnectionString, const QString& Key)
{
    for (const QString& Part : ConnectionString.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype Eq = Part.indexOf(u'=');
        if (Eq < 0 || Part.left(Eq).trimmed().compare(Key, Qt::CaseInsensitive) != 0)
            continue;
        QString Value = Part.mid(Eq + 1).trimmed();
        // Quotes are stripped only when both ends hold the same quote and there are at least two
        // characters, so "'a.db" and a lone quote stay as they are.
        if (Value.size() >= 2 && (Value.front() == u'"' || Value.front() == u'\'') && Value.back() == Value.front())
            Value = Value.mid(1, Value.size() - 2);
        return Value;
    }
    return QString();
}

void TADOConnection::SetConnectionString(const QString& Value)
{
    // Setting the same string keeps an open connection open. Any other value closes it first, so
    // the engine never serves a file the new string does not name.
    if (Value == FConnectionString)
        return;
    Close();
    FConnectionString = Value;
}

QString TADOConnection::Provider() const
{
    return ConnectionStringValue(FConnectionString, QStringLiteral("Provider"));
}

QString TADOConnection::DataSourceName() const
{
    return ConnectionStringValue(FConnectionString, QStringLiteral("Data Source"));
}

void TADOConnection::SetConnected(bool Value)
{
    // Connected() means FEngine is non-null, so opening an open connection or closing a closed one
    // does nothing and fires no callback.
    if (Value == Connected())
        return;
    if (Value) {
        const QString P = Provider();
        // An empty provider counts as SQLite, as do the Jet and ACE OLE DB prefixes and exactly
        // "SQLite", in any case. Any other provider is refused before a file is touched.
        const bool Sqlite = P.isEmpty() || P.startsWith(QLatin1String("Microsoft.Jet.OLEDB"), Qt::CaseInsensitive)
            || P.startsWith(QLatin1String("Microsoft.ACE.OLEDB"), Qt::CaseInsensitive)
            || P.compare(QLatin1String("SQLite"), Qt::CaseInsensitive) == 0;
        if (!Sqlite)
            throw EDatabaseError(QStringLiteral("Provider cannot be found. It may not be properly installed. [%1]").arg(P));
        const QString File = DataSourceName();
        if (File.isEmpty())
            throw EDatabaseError(QStringLiteral("The connection string names no data source"));
        // FEngine is set only after Open succeeded. If Open throws, the local pointer destroys the
        // engine, so Connected() stays false.
        std::unique_ptr<TDbEngine> Engine = CreateSqliteEngine();
        Engine->Open(File);
        FEngine = std::move(Engine);
        FTransLevel = 0;
        if (AfterConnect)
            AfterConnect(this);
    } else {
        // Walks a copy of the list, so the loop is unaffected if FDataSets changes while a dataset
        // closes.
        const auto Sets = FDataSets;
        for (const auto& D : Sets)
            if (D)
                D->Close();
        if (FTransLevel > 0) {
            // An open transaction is abandoned with the connection, as the server would.
            try {
                // Level 1 rolls back the outermost transaction and every savepoint with it. An
                // error is ignored because the engine is closed next either way.
                FEngine->Rollback(1);
            } catch (const EDatabaseError&) {
            }
        }
        FTransLevel = 0;
        FEngine->Close();
        FEngine.reset();
        if (AfterDisconnect)
            AfterDisconnect(this);
    }
}

// Opens lazily: every caller that needs the engine connects with the current string, and the open
// errors propagate from here.
TDbEngine* TADOConnection::Engine()
{
    if (!FEngine)
        Open();
    return FEngine.get();
}

int TADOConnection::Execute(const QString& SQL)
{
    return Engine()->Execute(SQL);
}

void TADOConnection::BackupTo(const QString& FileName)
{
    Engine()->BackupTo(FileName);
}

TDbFileCheck TADOConnection::RestoreFrom(const QString& FileName, const QString& SchemaSql)
{
    return Engine()->RestoreFrom(FileName, SchemaSql);
}

void TADOConnection::RemoveLeftovers(const QString& Folder)
{
    RemoveSqliteLeftovers(Folder);
}

// Needs both a counted level and a transaction that SQLite itself still holds open.
bool TADOConnection::InTransaction() const
{
    return FTransLevel > 0 && FEngine && FEngine->InTransaction();
}

// A failed write can end the transaction inside SQLite (a full disk, an I/O
// error); the level follows it, so the next save begins a transaction of its
// own instead of a savepoint of one that is gone.
void TADOConnection::SyncTransLevel()
{
    if (!InTransaction())
        FTransLevel = 0;
}

int TADOConnection::BeginTrans()
{
    // Connects if needed, so FEngine is non-null below.
    Engine();
    // Example: the level is 2 and a full disk ended the transaction; the sync resets it to 0,
    // Begin(1) starts a new transaction and 1 is returned.
    SyncTransLevel();
    FEngine->Begin(FTransLevel + 1);
    // The level grows only after Begin succeeded, so a failed begin leaves it unchanged.
    return ++FTransLevel;
}

void TADOConnection::CommitTrans()
{
    // Remembered before the sync, so the message can tell a transaction the database ended apart
    // from one never begun.
    const bool Active = FTransLevel > 0;
    SyncTransLevel();
    if (FTransLevel == 0)
        throw EDatabaseError(Active ? QStringLiteral("The transaction was rolled back by the database")
                                    : QStringLiteral("No transaction is active"));
    // The level drops only after the commit or savepoint release succeeded.
    FEngine->Commit(FTransLevel);
    --FTransLevel;
}

void TADOConnection::RollbackTrans()
{
    if (FTransLevel == 0)
        throw EDatabaseError(QStringLiteral("No transaction is active"));
    // Already rolled back by the database: what the caller asked for is done.
    SyncTransLevel();
    if (FTransLevel == 0)
        return;
    FEngine->Rollback(FTransLevel);
    --FTransLevel;
}

// Counts only live entries, so valid indices for DataSets run from 0 to this count minus one.
int TADOConnection::DataSetCount() const
{
    int N = 0;
    for (const auto& D : FDataSets)
        N += D ? 1 : 0;
    return N;
}

// Skips dead entries as DataSetCount does; an index that is negative or past the live entries
// gives nullptr.
TDataSet* TADOConnection::DataSets(int Index) const
{
    for (const auto& D : FDataSets)
        if (D && Index-- == 0)
            return D;
    return nullptr;
}

void TADOConnection::RegisterDataSet(TDataSet* DataSet)
{
    // Dead entries are pruned on each registration so the list does not grow with destroyed
    // datasets; a dataset already listed is not added twice.
    FDataSets.removeAll(nullptr);
    if (!FDataSets.contains(DataSet))
        FDataSets.append(DataSet);
}

void TADOConnection::UnregisterDataSet(TDataSet* DataSet)
{
    FDataSets.removeAll(DataSet);
}
