#pragma once
// The whole storage as one file and back: how an operator moves from SQLite to
// PostgreSQL (or keeps a copy that either engine can read). The file is JSON
// lines: a header with the schema version, one line per row, and an end line
// with the row count, so that a cut file is refused instead of half loaded.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "SqlEngine.h"

namespace lsrv {

// The tables the file carries, in the order their rows are loaded (references first).
std::vector<std::string> transferredTables();

// Writes every row of the storage; the row count. Throws StorageError when the engine fails.
std::int64_t exportStorage(SqlEngine& engine, int schemaVersion, std::ostream& out);

// Loads a file written by exportStorage (rows in the order of the tables, so that what a row
// refers to is there before it) into a storage of the same schema that holds no rows, in one
// transaction: all of it or nothing. The row count; throws StorageError with
// a clear message for a bad or cut file, another schema, or a storage that is not empty.
std::int64_t importStorage(SqlEngine& engine, int schemaVersion, std::istream& in);

}  // namespace lsrv
