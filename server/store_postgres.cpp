/*
 * Keeps the score list in one PostgreSQL table, reached through a fixed pool of connections. Each
 * public call passes its queries as a function to With, which lends it a connection for that time
 * and turns a failure or exception into false. Opening creates the table where needed and gives
 * either a store with all its connections or none. The pool's mutex guards only the list of free
 * connections, so queries on different connections run side by side.
 */
#include <libpq-fe.h>

#include <condition_variable>
#include <mutex>

#include "server/store.h"

namespace scoreserver {

namespace {

// Run at each start, so it must leave an existing table and its rows alone. The index has the
// order Top sorts by.
constexpr const char* kSchema =
    "SET client_min_messages = warning;"
    "CREATE TABLE IF NOT EXISTS scores ("
    " id BIGSERIAL PRIMARY KEY, name TEXT NOT NULL, info TEXT NOT NULL, rank TEXT NOT NULL,"
    " score INTEGER NOT NULL, skill INTEGER NOT NULL, level INTEGER NOT NULL, quest INTEGER NOT NULL,"
    " vers TEXT NOT NULL, difficulty INTEGER NOT NULL, created BIGINT NOT NULL);"
    "CREATE INDEX IF NOT EXISTS scores_order ON scores (score DESC, id ASC);";

// Frees the PGresult at the end of the scope, on early returns too. It must not be copied, or both
// copies would free the same result. A null result counts as failed, since libpq reports it as a
// fatal error.
struct Result {
  PGresult* r;
  explicit Result(PGresult* res) : r(res) {}
  ~Result() { PQclear(r); }
  bool ok() const {
    const ExecStatusType s = PQresultStatus(r);
    return s == PGRES_TUPLES_OK || s == PGRES_COMMAND_OK;
  }
};

// A fixed set of connections handed out one per request; a broken one is reset before
// its next use, so a database restart costs the requests in flight and nothing more.
class PostgresStore final : public Store {
public:
  // m_Free shrinks while connections are lent out; m_All keeps the full set, so the destructor can
  // close each one.
  PostgresStore(std::vector<PGconn*> conns) : m_Free(std::move(conns)) { m_All = m_Free; }
  ~PostgresStore() override {
    for (PGconn* c : m_All) PQfinish(c);
  }

  // Adds the row first and then counts those ahead of it, using the id the database gave it.
  bool Insert(const Entry& e, int64_t& place) override {
    return With([&](PGconn* c) {
      // v holds only pointers into these strings, so they must live until the query has been sent.
      const std::string score = std::to_string(e.score), skill = std::to_string(e.skill),
                        level = std::to_string(e.level), quest = std::to_string(e.quest),
                        diff = std::to_string(e.difficulty), created = std::to_string(e.created);
      const char* v[10] = {e.name.c_str(), e.info.c_str(), e.rank.c_str(), score.c_str(), skill.c_str(),
                           level.c_str(),  quest.c_str(),  e.vers.c_str(), diff.c_str(),  created.c_str()};
      // The values travel apart from the SQL text, so quotes in a name need no escaping.
      Result ins(PQexecParams(c,
                              "INSERT INTO scores (name, info, rank, score, skill, level, quest, vers, difficulty,"
                              " created) VALUES ($1,$2,$3,$4,$5,$6,$7,$8,$9,$10) RETURNING id",
                              10, nullptr, v, nullptr, nullptr, 0));
      if (!ins.ok() || PQntuples(ins.r) != 1) return false;
      const std::string id = PQgetvalue(ins.r, 0, 0);
      const char* q[2] = {score.c_str(), id.c_str()};
      // With 900, 700 and 700 stored before it, a new 700 has three rows ahead and gets place 3,
      // counted from 0.
      Result cnt(PQexecParams(c, "SELECT COUNT(*) FROM scores WHERE score > $1 OR (score = $1 AND id < $2)", 2,
                              nullptr, q, nullptr, nullptr, 0));
      if (!cnt.ok() || PQntuples(cnt.r) != 1) return false;
      place = std::stoll(PQgetvalue(cnt.r, 0, 0));
      return true;
    });
  }

  bool PlaceOf(int32_t score, int64_t& place) override {
    return With([&](PGconn* c) {
      const std::string s = std::to_string(score);
      const char* v[1] = {s.c_str()};
      // Counts equal scores as ahead, since a new entry would get a later id. This gives the place
      // Insert would find.
      Result r(PQexecParams(c, "SELECT COUNT(*) FROM scores WHERE score >= $1", 1, nullptr, v, nullptr, nullptr, 0));
      if (!r.ok() || PQntuples(r.r) != 1) return false;
      place = std::stoll(PQgetvalue(r.r, 0, 0));
      return true;
    });
  }

  bool Top(int limit, std::vector<Entry>& out) override {
    return With([&](PGconn* c) {
      const std::string l = std::to_string(limit);
      const char* v[1] = {l.c_str()};
      Result r(PQexecParams(c,
                            "SELECT name, info, rank, score, skill, level, quest, vers, difficulty, created"
                            " FROM scores ORDER BY score DESC, id ASC LIMIT $1",
                            1, nullptr, v, nullptr, nullptr, 0));
      if (!r.ok()) return false;
      // Emptied only after the query has succeeded, so a failed one leaves the caller's list as it
      // was.
      out.clear();
      for (int i = 0; i < PQntuples(r.r); ++i) {
        Entry e;
        e.name = PQgetvalue(r.r, i, 0);
        e.info = PQgetvalue(r.r, i, 1);
        e.rank = PQgetvalue(r.r, i, 2);
        // The number columns are integers and NOT NULL, so their text can be parsed.
        e.score = std::stoi(PQgetvalue(r.r, i, 3));
        e.skill = std::stoi(PQgetvalue(r.r, i, 4));
        e.level = std::stoi(PQgetvalue(r.r, i, 5));
        e.quest = std::stoi(PQgetvalue(r.r, i, 6));
        e.vers = PQgetvalue(r.r, i, 7);
        e.difficulty = std::stoi(PQgetvalue(r.r, i, 8));
        e.created = std::stoll(PQgetvalue(r.r, i, 9));
        out.push_back(std::move(e));
      }
      return true;
    });
  }

  bool Count(int64_t& n) override {
    return With([&](PGconn* c) {
      Result r(PQexec(c, "SELECT COUNT(*) FROM scores"));
      if (!r.ok() || PQntuples(r.r) != 1) return false;
      n = std::stoll(PQgetvalue(r.r, 0, 0));
      return true;
    });
  }

private:
  // Lends fn a connection that no other thread uses meanwhile, and returns false when the
  // connection is down or fn fails or throws.
  template <class Fn>
  bool With(Fn&& fn) {
    PGconn* c;
    {
      std::unique_lock lock(m_Mutex);
      // Waits without a time limit, releasing the lock meanwhile. The condition is tested again
      // after each wake-up, as another thread may have been quicker.
      m_Ready.wait(lock, [&] { return !m_Free.empty(); });
      c = m_Free.back();
      m_Free.pop_back();
    }
    // Done outside the lock, because reconnecting can take long and should hold up only this
    // caller.
    if (PQstatus(c) != CONNECTION_OK) PQreset(c);
    bool ok = false;
    try {
      ok = PQstatus(c) == CONNECTION_OK && fn(c);
    } catch (...) {
      // The exception must stop here, or the connection would never return to the pool.
      ok = false;
    }
    {
      std::lock_guard lock(m_Mutex);
      // A connection that is still broken goes back as well; the next borrower tries the reset
      // again.
      m_Free.push_back(c);
    }
    m_Ready.notify_one();
    return ok;
  }

  std::mutex m_Mutex;
  std::condition_variable m_Ready;
  std::vector<PGconn*> m_Free, m_All;
};

}  // namespace

// Any failure closes what was opened so far and returns null with the reason in `error`.
std::unique_ptr<Store> open_postgres_store(const std::string& conninfo, int connections, std::string& error) {
  std::vector<PGconn*> conns;
  for (int i = 0; i < std::max(1, connections); ++i) {
    PGconn* c = PQconnectdb(conninfo.c_str());
    if (PQstatus(c) != CONNECTION_OK) {
      // The message belongs to the connection, so it has to be copied before PQfinish frees it.
      error = PQerrorMessage(c);
      PQfinish(c);
      for (PGconn* o : conns) PQfinish(o);
      return nullptr;
    }
    if (i == 0) {
      // One connection is enough to create the table. conns is still empty at this point, so on
      // failure only c needs closing.
      Result r(PQexec(c, kSchema));
      if (!r.ok()) {
        error = PQerrorMessage(c);
        PQfinish(c);
        return nullptr;
      }
    }
    conns.push_back(c);
  }
  return std::make_unique<PostgresStore>(std::move(conns));
}

}  // namespace scoreserver
