/*
 * Runs SQL text through SQLite and hands results back as rows held in memory. Opening, whether or
 * not it may create the file, goes through one function that first closes the old connection.
 * Executing and selecting share one loop that prepares, binds and steps each statement of the text
 * in turn; only selecting passes a row set to fill. Errors are recorded in the object and then
 * thrown, and a run that succeeds clears them.
 */
#include "platform/data/SQLiteDatabase.h"

#include <sqlite3.h>

#include "platform/base/String.h"

namespace fw {
namespace {

sqlite3* handle(void* p) { return static_cast<sqlite3*>(p); }

// Owns one prepared statement.
struct Statement {
  sqlite3_stmt* stmt = nullptr;
  ~Statement() { sqlite3_finalize(stmt); }
};

int bind(sqlite3_stmt* stmt, int index, const Variant& v) {
  switch (v.GetType()) {
    case Variant::Type::Nil: return sqlite3_bind_null(stmt, index);
    case Variant::Type::Boolean:
    case Variant::Type::Integer:
    case Variant::Type::Color: return sqlite3_bind_int64(stmt, index, v.IntegerValue());
    case Variant::Type::Double: return sqlite3_bind_double(stmt, index, v.DoubleValue());
    default: {
      std::string s = v.StringValue();
      // SQLite must take its own copy, since the local string is gone before the statement is
      // stepped.
      return sqlite3_bind_text64(stmt, index, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
  }
}

Variant columnValue(sqlite3_stmt* stmt, int i) {
  switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER: return Variant(static_cast<int64_t>(sqlite3_column_int64(stmt, i)));
    case SQLITE_FLOAT: return Variant(sqlite3_column_double(stmt, i));
    case SQLITE_NULL: return Variant();
    default: {
      const void* bytes = sqlite3_column_blob(stmt, i);
      int n = sqlite3_column_bytes(stmt, i);
      return Variant(std::string(static_cast<const char*>(bytes ? bytes : ""), static_cast<size_t>(n)));
    }
  }
}

}  // namespace

std::string RowSet::ColumnName(int64_t index) const {
  if (index < 0 || index >= ColumnCount()) throw OutOfBoundsException("no column " + std::to_string(index));
  return names_[static_cast<size_t>(index)];
}

Variant RowSet::ColumnAt(int64_t index) const {
  if (AfterLastRow()) throw OutOfBoundsException("no current row");
  if (index < 0 || index >= ColumnCount()) throw OutOfBoundsException("no column " + std::to_string(index));
  return rows_[row_][static_cast<size_t>(index)];
}

// When several columns match the name, the first one is returned.
Variant RowSet::Column(const std::string& name) const {
  for (size_t i = 0; i < names_.size(); ++i)
    if (String::Equals(names_[i], name)) return ColumnAt(static_cast<int64_t>(i));
  throw OutOfBoundsException("no column \"" + name + "\"");
}

SQLiteDatabase::SQLiteDatabase() = default;
SQLiteDatabase::~SQLiteDatabase() { Close(); }

bool SQLiteDatabase::IsConnected() const { return db_ != nullptr; }

void SQLiteDatabase::open(int flags) {
  Close();
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(DatabaseFile.c_str(), &db, flags | SQLITE_OPEN_FULLMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    lastErrorCode_ = rc;
    // The message belongs to the handle, so it is copied before the handle is closed; a failed
    // open can still return a handle that needs closing.
    lastErrorMessage_ = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    throw DatabaseException("cannot open database \"" + DatabaseFile + "\": " + lastErrorMessage_, rc);
  }
  sqlite3_extended_result_codes(db, 1);
  // Another copy of the program may hold the file for a moment.
  sqlite3_busy_timeout(db, 2000);
  // Set only once the open has succeeded, so a failed open leaves the object unconnected.
  db_ = db;
  lastErrorCode_ = 0;
  lastErrorMessage_.clear();
}

void SQLiteDatabase::CreateDatabase() { open(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE); }
void SQLiteDatabase::Connect() { open(SQLITE_OPEN_READWRITE); }

void SQLiteDatabase::Close() {
  if (db_) sqlite3_close_v2(handle(db_));
  db_ = nullptr;
}

// Never returns, and callers rely on that: the code after a failed check uses the connection. An
// empty text takes SQLite's message for the latest failed call, so no other call on the connection
// may come between.
void SQLiteDatabase::fail(const std::string& what) {
  lastErrorCode_ = db_ ? sqlite3_extended_errcode(handle(db_)) : SQLITE_MISUSE;
  lastErrorMessage_ = what.empty() ? (db_ ? sqlite3_errmsg(handle(db_)) : "database not open") : what;
  throw DatabaseException(lastErrorMessage_, lastErrorCode_);
}

void SQLiteDatabase::run(const std::string& sql, const std::vector<Variant>& params, RowSet* rows) {
  if (!db_) fail("database not open");
  const char* at = sql.c_str();
  const char* end = at + sql.size();
  bool first = true;
  while (at < end) {
    Statement s;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(handle(db_), at, static_cast<int>(end - at), &s.stmt, &tail) != SQLITE_OK) fail({});
    // The tail points just past the statement compiled, so the next pass starts there.
    at = tail;
    if (!s.stmt) continue;  // only white space or a comment was left
    if (!first && !params.empty()) fail("parameters need a single statement");
    first = false;
    int count = sqlite3_bind_parameter_count(s.stmt);
    // SQLite counts by the highest parameter number: "?1" used twice needs one value, "?3" alone
    // needs three.
    if (static_cast<size_t>(count) != params.size())
      fail("statement takes " + std::to_string(count) + " parameters, " + std::to_string(params.size()) + " given");
    // SQLite numbers parameters from 1, so params[0] binds to parameter 1.
    for (int i = 0; i < count; ++i)
      if (bind(s.stmt, i + 1, params[static_cast<size_t>(i)]) != SQLITE_OK) fail({});
    int columns = sqlite3_column_count(s.stmt);
    if (rows) {
      // Each statement starts the row set afresh, so the last one decides the result: "SELECT 1;
      // SELECT 2" leaves a single row holding 2.
      rows->names_.clear();
      rows->rows_.clear();
      for (int i = 0; i < columns; ++i) rows->names_.emplace_back(sqlite3_column_name(s.stmt, i));
    }
    int rc;
    while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {
      // Without a row set the rows are dropped, but stepping goes on so that the statement runs to
      // its end.
      if (!rows) continue;
      std::vector<Variant> row;
      row.reserve(static_cast<size_t>(columns));
      for (int i = 0; i < columns; ++i) row.push_back(columnValue(s.stmt, i));
      rows->rows_.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) fail({});
  }
  lastErrorCode_ = 0;
  lastErrorMessage_.clear();
}

void SQLiteDatabase::ExecuteSQL(const std::string& sql, const std::vector<Variant>& params) { run(sql, params, nullptr); }

RowSet SQLiteDatabase::SelectSQL(const std::string& sql, const std::vector<Variant>& params) {
  RowSet rows;
  run(sql, params, &rows);
  return rows;
}

void SQLiteDatabase::BeginTransaction() { ExecuteSQL("BEGIN TRANSACTION"); }
void SQLiteDatabase::CommitTransaction() { ExecuteSQL("COMMIT"); }
void SQLiteDatabase::RollbackTransaction() { ExecuteSQL("ROLLBACK"); }

int64_t SQLiteDatabase::LastRowID() const { return db_ ? sqlite3_last_insert_rowid(handle(db_)) : 0; }

}  // namespace fw
