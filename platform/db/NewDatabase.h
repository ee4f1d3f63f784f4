// Making a new database file from the schema script. Only the tool that
// delivers a database calls this; the program itself never creates tables.
#pragma once

#include <QString>

// Creates FileName, the file of that very name (":memory:" and "file:..."
// too; a relative name in the working folder), and runs SchemaSql in one
// transaction. Raises EDatabaseError when the name is empty, anything has the
// name already (never overwritten, and a link never followed, dangling or
// not), a journal or write-ahead log of that name is beside it, the working
// folder cannot be found (it was removed) or the script fails; a failed run
// removes the file it made and nothing else.
void CreateDatabaseFile(const QString& FileName, const QString& SchemaSql);
