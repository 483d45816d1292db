#pragma once
// An SQLite database file. Values reach SQL only as bound parameters ("?" in the text,
// filled from `params` in order), never pasted into it. Failures raise DatabaseException
// and are also kept as the last error.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Exceptions.h"
#include "platform/base/Variant.h"

namespace fw {

class DatabaseException : public RuntimeException {
public:
  using RuntimeException::RuntimeException;
  const char* TypeName() const override { return "DatabaseException"; }
};

// The rows of one query, read in full when the query ran.
class RowSet {
public:
  int64_t RowCount() const { return static_cast<int64_t>(rows_.size()); }
  int64_t ColumnCount() const { return static_cast<int64_t>(names_.size()); }
  std::string ColumnName(int64_t index) const;  // 0-based
  bool AfterLastRow() const { return row_ >= rows_.size(); }
  void MoveToNextRow() { if (row_ < rows_.size()) ++row_; }
  void MoveToFirstRow() { row_ = 0; }
  // The current row's value: integers, doubles, texts, blobs as byte texts, NULL as nil.
  // Column names compare without regard to case. OutOfBounds past the last row or column.
  Variant Column(const std::string& name) const;
  Variant ColumnAt(int64_t index) const;  // 0-based

private:
  friend class SQLiteDatabase;
  std::vector<std::string> names_;
  std::vector<std::vector<Variant>> rows_;
  size_t row_ = 0;
};

class SQLiteDatabase {
public:
  SQLiteDatabase();
  ~SQLiteDatabase();
  SQLiteDatabase(const SQLiteDatabase&) = delete;
  SQLiteDatabase& operator=(const SQLiteDatabase&) = delete;

  std::string DatabaseFile;  // path of the file

  void CreateDatabase();  // opens the file, making it when missing
  void Connect();         // opens an existing file; raises when it is missing
  void Close();
  bool IsConnected() const;

  // Runs every statement of `sql`; parameters are allowed when it holds one statement.
  void ExecuteSQL(const std::string& sql, const std::vector<Variant>& params = {});
  RowSet SelectSQL(const std::string& sql, const std::vector<Variant>& params = {});

  void BeginTransaction();
  void CommitTransaction();
  void RollbackTransaction();

  int64_t LastRowID() const;
  int64_t LastErrorCode() const { return lastErrorCode_; }
  const std::string& LastErrorMessage() const { return lastErrorMessage_; }

private:
  void open(int flags);
  [[noreturn]] void fail(const std::string& what);
  void run(const std::string& sql, const std::vector<Variant>& params, RowSet* rows);

  void* db_ = nullptr;  // sqlite3*
  int64_t lastErrorCode_ = 0;
  std::string lastErrorMessage_;
};

}  // namespace fw
