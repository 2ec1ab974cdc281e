#pragma once
#include <memory>
#include <string>
#include <vector>

#include "server/score_logic.h"

namespace scoreserver {

// Where entries live. Safe to call from every server thread at once.
class Store {
public:
  virtual ~Store() = default;
  // Stores the entry; `place` is its 0-based place in the list (best first, the earlier
  // of equal scores first).
  virtual bool Insert(const Entry& entry, int64_t& place) = 0;
  // The place a score would take, without storing it.
  virtual bool PlaceOf(int32_t score, int64_t& place) = 0;
  // The best `limit` entries, best first.
  virtual bool Top(int limit, std::vector<Entry>& out) = 0;
  virtual bool Count(int64_t& n) = 0;
};

// One SQLite file in WAL mode.
std::unique_ptr<Store> open_sqlite_store(const std::string& path, std::string& error);
// A PostgreSQL database by libpq connection string; `connections` kept open.
std::unique_ptr<Store> open_postgres_store(const std::string& conninfo, int connections, std::string& error);

}  // namespace scoreserver
