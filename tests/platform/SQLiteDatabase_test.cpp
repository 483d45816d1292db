/*
 * Runs the database wrapper against a real SQLite file that SetUp creates in a fresh folder, with
 * one table and an index. The first test sends values through bound parameters and reads them back
 * through a row set, both with a row to find and past the last one. The second provokes errors to
 * see the exception and the stored error state, then checks rollback and commit by closing and
 * reopening the file.
 */
#include "platform/data/SQLiteDatabase.h"

#include <gtest/gtest.h>

#include "tests/support/TestEnv.h"

using fw::SQLiteDatabase;
using fw::Variant;

namespace {
class SQLiteDatabaseTest : public ::testing::Test {
protected:
  void SetUp() override {
    db.DatabaseFile = (kc_test::FreshFolder("sqlite") / "cache.sqlite").string();
    db.CreateDatabase();
    db.ExecuteSQL("CREATE TABLE t (k TEXT PRIMARY KEY, v TEXT, n INTEGER, x REAL, b BLOB);"
                  "CREATE INDEX t_n ON t(n);");
  }
  SQLiteDatabase db;
};
}  // namespace

TEST_F(SQLiteDatabaseTest, BoundValuesRoundTripAndNeverBecomeSQL) {
  const std::string hostile = "x'); DROP TABLE t; --";
  // The integer needs more than 32 bits, and the blob holds a zero byte and an invalid UTF-8 byte,
  // so a narrowed number or a text cut at the zero would show.
  db.ExecuteSQL("INSERT OR REPLACE INTO t VALUES (?, ?, ?, ?, ?)",
                {hostile, "Grüße", int64_t{1} << 40, 2.5, std::string("\0\xFF", 2)});
  EXPECT_EQ(db.LastRowID(), 1);
  db.ExecuteSQL("INSERT INTO t (k, n) VALUES (?, ?)", {"second", Variant()});
  fw::RowSet rows = db.SelectSQL("SELECT * FROM t WHERE k = ?", {hostile});
  ASSERT_EQ(rows.RowCount(), 1);
  EXPECT_EQ(rows.ColumnCount(), 5);
  EXPECT_EQ(rows.ColumnName(1), "v");
  // The column was created as v, so finding it as V shows that names match without regard to case.
  EXPECT_EQ(rows.Column("V").StringValue(), "Grüße");
  EXPECT_EQ(rows.Column("n").IntegerValue(), int64_t{1} << 40);
  EXPECT_DOUBLE_EQ(rows.ColumnAt(3).DoubleValue(), 2.5);
  EXPECT_EQ(rows.Column("b").StringValue(), std::string("\0\xFF", 2));
  rows.MoveToNextRow();
  EXPECT_TRUE(rows.AfterLastRow());
  EXPECT_THROW(rows.ColumnAt(0), fw::OutOfBoundsException);

  fw::RowSet all = db.SelectSQL("SELECT k, n FROM t ORDER BY k");
  EXPECT_EQ(all.RowCount(), 2);
  // The hostile key starts with x, so "second" sorts first and the row set begins on it.
  EXPECT_EQ(all.Column("k").StringValue(), "second");
  EXPECT_TRUE(all.Column("n").IsNil());
  // SQLite refuses VACUUM while a statement is active or a transaction is open, so this fails if
  // either SELECT above was left unfinished.
  db.ExecuteSQL("VACUUM");
}

TEST_F(SQLiteDatabaseTest, ErrorsAndTransactions) {
  EXPECT_THROW(db.ExecuteSQL("INSERT INTO nope VALUES (1)"), fw::DatabaseException);
  EXPECT_NE(db.LastErrorCode(), 0);
  EXPECT_NE(db.LastErrorMessage().find("nope"), std::string::npos);
  EXPECT_THROW(db.ExecuteSQL("INSERT INTO t (k) VALUES (?)", {}), fw::DatabaseException);
  // One value for one placeholder still throws here, because the placeholder belongs to the second
  // statement.
  EXPECT_THROW(db.ExecuteSQL("SELECT 1; SELECT ?", {1}), fw::DatabaseException);
  // A call that succeeds sets the error code back to 0.
  db.ExecuteSQL("SELECT 1");
  EXPECT_EQ(db.LastErrorCode(), 0);

  db.BeginTransaction();
  db.ExecuteSQL("INSERT INTO t (k) VALUES ('a')");
  db.RollbackTransaction();
  db.BeginTransaction();
  db.ExecuteSQL("INSERT INTO t (k) VALUES ('b')");
  db.CommitTransaction();
  EXPECT_THROW(db.ExecuteSQL("INSERT INTO t (k) VALUES ('b')"), fw::DatabaseException);  // primary key
  db.Close();
  db.Connect();  // the committed row is in the file
  fw::RowSet rows = db.SelectSQL("SELECT k FROM t");
  ASSERT_EQ(rows.RowCount(), 1);
  EXPECT_EQ(rows.ColumnAt(0).StringValue(), "b");

  // Unlike CreateDatabase in SetUp, Connect does not make an absent file.
  SQLiteDatabase missing;
  missing.DatabaseFile = (kc_test::FreshFolder("sqlite") / "absent.sqlite").string();
  EXPECT_THROW(missing.Connect(), fw::DatabaseException);
  EXPECT_FALSE(missing.IsConnected());
  EXPECT_THROW(missing.SelectSQL("SELECT 1"), fw::DatabaseException);
}
