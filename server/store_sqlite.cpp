/*
 * Keeps score entries in one SQLite table and ranks them by score, the older entry first among
 * equals. open_sqlite_store opens and sets up the connection, then hands it to a SqliteStore,
 * which owns it and closes it. Each query method takes the store's lock, prepares a fresh
 * statement, binds, steps and reports failure as false. Places count from 0: a place is the number
 * of entries ahead.
 */
#include <sqlite3.h>

#include <mutex>

#include "server/store.h"

namespace scoreserver {

namespace {

// AUTOINCREMENT hands out growing ids, so among equal scores a lower id means an earlier entry.
// The index has the same order as Top's ORDER BY. IF NOT EXISTS lets this text run at every open.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS scores ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL, info TEXT NOT NULL, rank TEXT NOT NULL,"
    " score INTEGER NOT NULL, skill INTEGER NOT NULL, level INTEGER NOT NULL, quest INTEGER NOT NULL,"
    " vers TEXT NOT NULL, difficulty INTEGER NOT NULL, created INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS scores_order ON scores (score DESC, id ASC);";

// Finalizes its statement at the end of the scope, early returns included; a failed prepare leaves
// the pointer null, which sqlite3_finalize accepts. Declare it after the lock guard, so that it is
// destroyed while the lock is still held.
class Stmt {
public:
  Stmt(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &m_Stmt, nullptr); }
  ~Stmt() { sqlite3_finalize(m_Stmt); }
  sqlite3_stmt* get() const { return m_Stmt; }
  explicit operator bool() const { return m_Stmt != nullptr; }

private:
  sqlite3_stmt* m_Stmt = nullptr;
};

// One connection, one writer at a time: SQLite serialises writers anyway, and a lock here
// keeps "busy" out of the request path.
class SqliteStore final : public Store {
public:
  explicit SqliteStore(sqlite3* db) : m_Db(db) {}
  ~SqliteStore() override { sqlite3_close(m_Db); }

  bool Insert(const Entry& e, int64_t& place) override {
    std::lock_guard lock(m_Mutex);
    Stmt ins(m_Db,
             "INSERT INTO scores (name, info, rank, score, skill, level, quest, vers, difficulty, created)"
             " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    if (!ins) return false;
    sqlite3_stmt* s = ins.get();
    sqlite3_bind_text(s, 1, e.name.data(), int(e.name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 2, e.info.data(), int(e.info.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 3, e.rank.data(), int(e.rank.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(s, 4, e.score);
    sqlite3_bind_int(s, 5, e.skill);
    sqlite3_bind_int(s, 6, e.level);
    sqlite3_bind_int(s, 7, e.quest);
    sqlite3_bind_text(s, 8, e.vers.data(), int(e.vers.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(s, 9, e.difficulty);
    sqlite3_bind_int64(s, 10, e.created);
    if (sqlite3_step(s) != SQLITE_DONE) return false;
    // The last row id belongs to the connection, so the lock must still be held here, or another
    // thread's insert could replace it.
    const int64_t id = sqlite3_last_insert_rowid(m_Db);
    Stmt q(m_Db, "SELECT COUNT(*) FROM scores WHERE score > ?1 OR (score = ?1 AND id < ?2)");
    if (!q) return false;
    sqlite3_bind_int(q.get(), 1, e.score);
    sqlite3_bind_int64(q.get(), 2, id);
    if (sqlite3_step(q.get()) != SQLITE_ROW) return false;
    place = sqlite3_column_int64(q.get(), 0);
    return true;
  }

  bool PlaceOf(int32_t score, int64_t& place) override {
    std::lock_guard lock(m_Mutex);
    // Counting equals puts the asked score behind them, where Insert would put it: with 500, 300
    // and 300 stored, asking for 300 gives 3, and inserting a 300 also yields place 3.
    Stmt q(m_Db, "SELECT COUNT(*) FROM scores WHERE score >= ?1");
    if (!q) return false;
    sqlite3_bind_int(q.get(), 1, score);
    if (sqlite3_step(q.get()) != SQLITE_ROW) return false;
    place = sqlite3_column_int64(q.get(), 0);
    return true;
  }

  bool Top(int limit, std::vector<Entry>& out) override {
    std::lock_guard lock(m_Mutex);
    Stmt q(m_Db,
           "SELECT name, info, rank, score, skill, level, quest, vers, difficulty, created FROM scores"
           " ORDER BY score DESC, id ASC LIMIT ?");
    if (!q) return false;
    sqlite3_bind_int(q.get(), 1, limit);
    out.clear();
    int rc;
    while ((rc = sqlite3_step(q.get())) == SQLITE_ROW) {
      Entry e;
      auto text = [&](int c) {
        // Fetch the text before its byte count: sqlite3_column_bytes then gives the length of the
        // form just returned.
        const unsigned char* t = sqlite3_column_text(q.get(), c);
        return t ? std::string(reinterpret_cast<const char*>(t), size_t(sqlite3_column_bytes(q.get(), c)))
                 : std::string();
      };
      e.name = text(0);
      e.info = text(1);
      e.rank = text(2);
      e.score = sqlite3_column_int(q.get(), 3);
      e.skill = sqlite3_column_int(q.get(), 4);
      e.level = sqlite3_column_int(q.get(), 5);
      e.quest = sqlite3_column_int(q.get(), 6);
      e.vers = text(7);
      e.difficulty = sqlite3_column_int(q.get(), 8);
      e.created = sqlite3_column_int64(q.get(), 9);
      out.push_back(std::move(e));
    }
    // A step error ends the loop too; the result is then false, with the rows read so far left in
    // `out`.
    return rc == SQLITE_DONE;
  }

  bool Count(int64_t& n) override {
    std::lock_guard lock(m_Mutex);
    Stmt q(m_Db, "SELECT COUNT(*) FROM scores");
    if (!q || sqlite3_step(q.get()) != SQLITE_ROW) return false;
    n = sqlite3_column_int64(q.get(), 0);
    return true;
  }

private:
  std::mutex m_Mutex;
  sqlite3* m_Db;
};

}  // namespace

std::unique_ptr<Store> open_sqlite_store(const std::string& path, std::string& error) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    // SQLite usually hands back a handle even when opening fails. The message belongs to that
    // handle, so it is copied before the close.
    error = db ? sqlite3_errmsg(db) : "cannot open";
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, 5000);
  char* msg = nullptr;
  const std::string setup = std::string("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;") + kSchema;
  if (sqlite3_exec(db, setup.c_str(), nullptr, nullptr, &msg) != SQLITE_OK) {
    error = msg ? msg : "schema failed";
    sqlite3_free(msg);
    sqlite3_close(db);
    return nullptr;
  }
  return std::make_unique<SqliteStore>(db);
}

}  // namespace scoreserver
