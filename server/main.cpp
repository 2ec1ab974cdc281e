// pelmora-scoreserver: the online score list for Pelmora II. Answers the game's two
// requests (the list, a submission) over HTTP and keeps entries in SQLite or PostgreSQL.
#include <microhttpd.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <mutex>
#include <string>

#include "server/score_logic.h"
#include "server/store.h"

using namespace scoreserver;

namespace {

// Holds the defaults; parse_args lays the environment and then the command line over them. Once
// the daemon runs, the worker threads share it without a lock, so it must not change any more.
struct Config {
  std::string listen = "127.0.0.1";
  int port = 8080;
  std::string sqlite = "pelmora-scores.db";
  std::string postgres;   // libpq connection string; wins over sqlite when set
  std::string secret;
  int threads = 4;
  int timeout = 10;       // seconds a connection may idle
  int perAddress = 32;    // open connections per address
  double rate = 5;        // requests per second per address
  double burst = 30;
  size_t maxBody = 4096;
  std::string portFile;   // the bound port is written here (for port 0)
};

const char* kUsage =
    "usage: pelmora-scoreserver [options]\n"
    "  --listen ADDR        address to bind (PELMORA_SCORE_LISTEN, default 127.0.0.1)\n"
    "  --port N             port, 0 picks one (PELMORA_SCORE_PORT, default 8080)\n"
    "  --port-file PATH     write the bound port there\n"
    "  --sqlite PATH        SQLite file (PELMORA_SCORE_SQLITE, default pelmora-scores.db)\n"
    "  --postgres-env       use PostgreSQL; connection string from PELMORA_SCORE_POSTGRES\n"
    "  --secret-file PATH   file holding the hash secret (else PELMORA_SCORE_SECRET)\n"
    "  --threads N          worker threads (PELMORA_SCORE_THREADS, default 4)\n"
    "  --timeout S          idle connection time-out (default 10)\n"
    "  --per-address N      open connections per address (default 32)\n"
    "  --rate R --burst B   requests per second per address, and at once (default 5, 30)\n"
    "  --max-body N         bytes of a submission (default 4096)\n";

// An empty variable counts as unset: with PELMORA_SCORE_THREADS set to nothing, the fallback of 4
// stays.
std::string env(const char* name, const std::string& fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::string(v) : fallback;
}

// Applies the environment first and then the options in order, so an option beats a variable and a
// later option beats an earlier one. Bad input is thrown, either here or by std::stoi and its
// relatives on text that is no number; main catches it, prints the usage text and exits with 2.
bool parse_args(int argc, char** argv, Config& c) {
  c.listen = env("PELMORA_SCORE_LISTEN", c.listen);
  c.port = std::atoi(env("PELMORA_SCORE_PORT", std::to_string(c.port)).c_str());
  c.sqlite = env("PELMORA_SCORE_SQLITE", c.sqlite);
  c.threads = std::atoi(env("PELMORA_SCORE_THREADS", std::to_string(c.threads)).c_str());
  c.secret = env("PELMORA_SCORE_SECRET", "");
  // A connection string in the environment selects PostgreSQL by itself, without --postgres-env. A
  // --sqlite on the command line switches back.
  bool usePostgres = !env("PELMORA_SCORE_POSTGRES", "").empty();
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the next argument and moves i onto it, so the loop does not read the value as an
    // option of its own.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw std::runtime_error("missing value for " + a);
      return argv[++i];
    };
    if (a == "--listen") c.listen = value();
    else if (a == "--port") c.port = std::stoi(value());
    else if (a == "--port-file") c.portFile = value();
    else if (a == "--sqlite") { c.sqlite = value(); usePostgres = false; }
    else if (a == "--postgres-env") usePostgres = true;
    else if (a == "--secret-file") {
      // Only the first line is read, without its line break, and it replaces a secret from the
      // environment. An empty file throws here, while an empty first line leaves an empty secret,
      // which main refuses.
      std::ifstream f(value());
      if (!std::getline(f, c.secret)) throw std::runtime_error("cannot read the secret file");
    }
    else if (a == "--threads") c.threads = std::stoi(value());
    else if (a == "--timeout") c.timeout = std::stoi(value());
    else if (a == "--per-address") c.perAddress = std::stoi(value());
    else if (a == "--rate") c.rate = std::stod(value());
    else if (a == "--burst") c.burst = std::stod(value());
    else if (a == "--max-body") c.maxBody = size_t(std::stoul(value()));
    else if (a == "--help" || a == "-h") { std::fputs(kUsage, stdout); std::exit(0); }
    else throw std::runtime_error("unknown option " + a);
  }
  // postgres stays empty when SQLite is chosen, and main picks the store by exactly that.
  if (usePostgres) c.postgres = env("PELMORA_SCORE_POSTGRES", "");
  if (usePostgres && c.postgres.empty()) throw std::runtime_error("--postgres-env without PELMORA_SCORE_POSTGRES");
  // The thread count is also the number of PostgreSQL connections, and the port has to fit the
  // uint16_t main casts it to.
  if (c.threads < 1 || c.threads > 256 || c.port < 0 || c.port > 65535) throw std::runtime_error("bad value");
  return true;
}

// State shared by the worker threads, handed to both callbacks as `cls`. config and limits are set
// before the daemon starts and only read afterwards; the store and the limiter do their own
// locking. It must outlive the daemon, which is why main stops the daemon before returning.
struct Server {
  Config config;
  Limits limits;
  std::unique_ptr<Store> store;
  std::unique_ptr<RateLimiter> limiter;
  std::mutex logMutex;
  std::atomic<uint64_t> requests{0};
};

// Per connection: the body so far and what the request came to, for the log line.
struct Request {
  // Taken at the first handler call, so the logged time includes receiving the body. The steady
  // clock keeps it right when the system time is changed.
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  std::string body;
  bool tooLarge = false;
  // result stays empty until reply() sets it; completed() logs an empty one as "aborted".
  std::string method, path, address, result;
  unsigned status = 0;
};

// The text is both the log's address and the rate limiter's key. Clients whose address cannot be
// had, or is neither IPv4 nor IPv6, share the one key "?".
std::string address_of(MHD_Connection* conn) {
  const MHD_ConnectionInfo* info = MHD_get_connection_info(conn, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
  if (!info || !info->client_addr) return "?";
  char buf[INET6_ADDRSTRLEN] = "?";
  const sockaddr* sa = info->client_addr;
  if (sa->sa_family == AF_INET)
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(sa)->sin_addr, buf, sizeof buf);
  else if (sa->sa_family == AF_INET6)
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(sa)->sin6_addr, buf, sizeof buf);
  return buf;
}

std::string json_escaped(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') { out += '\\'; out += char(c); }
    else if (c < 0x20 || c >= 0x7F) { char b[8]; std::snprintf(b, sizeof b, "\\u%04x", c); out += b; }
    else out += char(c);
  }
  return out;
}

// Queues the answer and notes status and result in the request, where completed() later finds them
// for the log line.
MHD_Result reply(MHD_Connection* conn, Request& r, unsigned status, const std::string& text, const char* result) {
  r.status = status;
  r.result = result;
  // Callers pass temporaries that are gone before the answer is sent, so the library has to take
  // its own copy.
  MHD_Response* resp = MHD_create_response_from_buffer(text.size(), const_cast<char*>(text.data()),
                                                       MHD_RESPMEM_MUST_COPY);
  MHD_add_response_header(resp, "Content-Type", "text/html; charset=ISO-8859-1");
  MHD_add_response_header(resp, "Cache-Control", "no-store");
  const MHD_Result ok = MHD_queue_response(conn, status, resp);
  // Gives up only our reference; a queued response is kept by the library until it has been sent.
  MHD_destroy_response(resp);
  return ok;
}

// The library calls this several times for one request: first with *state null, then once for each
// piece of the body, and last with *uploadSize at 0. A POST with its body in one piece makes three
// calls, and only the third one answers.
MHD_Result handle(void* cls, MHD_Connection* conn, const char* url, const char* method, const char*,
                  const char* upload, size_t* uploadSize, void** state) {
  Server& s = *static_cast<Server*>(cls);
  // Only sets up the request and returns, so that the body can arrive. completed() frees the
  // object.
  if (!*state) {
    auto* r = new Request;
    r->method = method;
    r->path = url;
    r->address = address_of(conn);
    *state = r;
    return MHD_YES;
  }
  Request& r = *static_cast<Request*>(*state);
  // Setting *uploadSize to 0 tells the library the piece was consumed. An oversized body is still
  // read to its end, but the piece that crosses the limit is dropped: with 4000 bytes held and a
  // limit of 4096, a piece of 200 sets tooLarge. The flag stays set, and the answer follows in the
  // last call.
  if (*uploadSize) {
    if (r.body.size() + *uploadSize > s.limits.maxBody) r.tooLarge = true;
    else r.body.append(upload, *uploadSize);
    *uploadSize = 0;
    return MHD_YES;
  }
  // Asked once per request, after the body is in and before the path is looked at, so unknown
  // paths use up the allowance too.
  if (!s.limiter->Allow(r.address, std::chrono::steady_clock::now()))
    return reply(conn, r, MHD_HTTP_TOO_MANY_REQUESTS, "Too many requests", "rate_limited");
  const std::string path = url;
  if (path == "/highscore/requestscoresall.php") {
    // HEAD takes the same way as GET; the library leaves the body out of the answer.
    if (r.method != "GET" && r.method != "HEAD") return reply(conn, r, 405, "Method not allowed", "bad_method");
    std::vector<Entry> top;
    if (!s.store->Top(1000, top)) return reply(conn, r, 503, "Store unavailable", "store_error");
    return reply(conn, r, 200, render_list(top), "list");
  }
  if (path == "/highscore/newscore.php") {
    if (r.method != "POST") return reply(conn, r, 405, "Method not allowed", "bad_method");
    // Has to come before parse_form, because a body with a dropped piece is incomplete.
    if (r.tooLarge) return reply(conn, r, 413, "Too large", "too_large");
    std::map<std::string, std::string> form;
    Entry e;
    if (!parse_form(r.body, s.limits, form)) return reply(conn, r, 400, "Malformed", "malformed");
    // e is filled only for Stored; the other two verdicts return before it is used.
    switch (check_submission(form, s.config.secret, e)) {
      case Verdict::Malformed: return reply(conn, r, 400, "Malformed", "malformed");
      case Verdict::BadHash: return reply(conn, r, 403, "Refused", "bad_hash");
      case Verdict::Stored: break;
    }
    int64_t place = 0;
    // A game without points (the game's own start-up check) is answered, never listed.
    if (e.score <= 0) {
      // Negative scores were refused as malformed, so the score here is 0. Only its place is asked
      // for and nothing is written.
      if (!s.store->PlaceOf(e.score, place)) return reply(conn, r, 503, "Store unavailable", "store_error");
      return reply(conn, r, 200, "Rank: " + std::to_string(place), "checked");
    }
    if (!s.store->Insert(e, place)) return reply(conn, r, 503, "Store unavailable", "store_error");
    return reply(conn, r, 200, "Rank: " + std::to_string(place), "stored");
  }
  return reply(conn, r, 404, "Not found", "not_found");
}

// Called when a request ends, whether it was answered or broken off. Writes the log line and frees
// the Request that handle() allocated.
void completed(void* cls, MHD_Connection*, void** state, MHD_RequestTerminationCode code) {
  Server& s = *static_cast<Server*>(cls);
  auto* r = static_cast<Request*>(*state);
  // Without a Request, handle() never began on this one, so there is nothing to log or free.
  if (!r) return;
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - r->start).count();
  char ts[32];
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  // The _r form writes to our own tm; plain gmtime shares one buffer between the worker threads.
  gmtime_r(&now, &tm);
  std::strftime(ts, sizeof ts, "%Y-%m-%dT%H:%M:%SZ", &tm);
  char line[512];
  std::snprintf(line, sizeof line,
                "{\"ts\":\"%s\",\"addr\":\"%s\",\"method\":\"%s\",\"path\":\"%s\",\"status\":%u,\"result\":\"%s\","
                "\"bytes_in\":%zu,\"ms\":%.2f%s}\n",
                ts, json_escaped(r->address).c_str(), json_escaped(r->method).c_str(),
                json_escaped(r->path.substr(0, 100)).c_str(), r->status,
                r->result.empty() ? "aborted" : r->result.c_str(), r->body.size(), ms,
                code == MHD_REQUEST_TERMINATED_COMPLETED_OK ? "" : ",\"terminated\":true");
  {
    // The line is put together before the lock is taken, so other workers wait only for the write.
    std::lock_guard lock(s.logMutex);
    std::fputs(line, stderr);
  }
  s.requests++;
  delete r;
  *state = nullptr;
}

}  // namespace

// Exits with 2 for a wrong setting and with 1 when the store or the port cannot be opened.
int main(int argc, char** argv) {
  Server s;
  try {
    parse_args(argc, argv, s.config);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pelmora-scoreserver: %s\n%s", e.what(), kUsage);
    return 2;
  }
  const Config& c = s.config;
  // With an empty secret the hash would cover nothing but the submitted fields, and anyone could
  // compute it.
  if (c.secret.empty()) {
    std::fprintf(stderr, "pelmora-scoreserver: no secret (PELMORA_SCORE_SECRET or --secret-file)\n");
    return 2;
  }
  s.limits.maxBody = c.maxBody;
  s.limiter = std::make_unique<RateLimiter>(c.rate, c.burst);
  std::string error;
  // PostgreSQL gets as many connections as there are worker threads, so a worker does not have to
  // wait for one.
  s.store = c.postgres.empty() ? open_sqlite_store(c.sqlite, error) : open_postgres_store(c.postgres, c.threads, error);
  if (!s.store) {
    std::fprintf(stderr, "pelmora-scoreserver: cannot open the store: %s\n", error.c_str());
    return 1;
  }
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(uint16_t(c.port));
  // Takes dotted numbers only; a host name such as localhost is refused.
  if (inet_pton(AF_INET, c.listen.c_str(), &addr.sin_addr) != 1) {
    std::fprintf(stderr, "pelmora-scoreserver: --listen takes an IPv4 address\n");
    return 2;
  }
  sigset_t sigs;
  sigemptyset(&sigs);
  sigaddset(&sigs, SIGINT);
  sigaddset(&sigs, SIGTERM);
  // Has to happen before the daemon starts: its threads inherit the mask, so the signals stay
  // pending until sigwait below takes them. An unblocked thread would get the default action,
  // which ends the process.
  pthread_sigmask(SIG_BLOCK, &sigs, nullptr);
  // Writing to a connection the client has closed then gives an error instead of killing the
  // process.
  signal(SIGPIPE, SIG_IGN);
  // The options are variadic, so each value needs exactly the type the library reads, hence the
  // casts to unsigned and size_t.
  MHD_Daemon* d = MHD_start_daemon(
      MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL | MHD_USE_ERROR_LOG, uint16_t(c.port), nullptr, nullptr,
      &handle, &s, MHD_OPTION_SOCK_ADDR, reinterpret_cast<sockaddr*>(&addr), MHD_OPTION_THREAD_POOL_SIZE,
      unsigned(c.threads), MHD_OPTION_CONNECTION_TIMEOUT, unsigned(c.timeout), MHD_OPTION_PER_IP_CONNECTION_LIMIT,
      unsigned(c.perAddress), MHD_OPTION_CONNECTION_LIMIT, 1024u, MHD_OPTION_CONNECTION_MEMORY_LIMIT,
      size_t(32 * 1024), MHD_OPTION_NOTIFY_COMPLETED, &completed, &s, MHD_OPTION_END);
  if (!d) {
    std::fprintf(stderr, "pelmora-scoreserver: cannot listen on %s:%d\n", c.listen.c_str(), c.port);
    return 1;
  }
  // With port 0 the system picks the port, so the real one has to be asked for.
  const MHD_DaemonInfo* info = MHD_get_daemon_info(d, MHD_DAEMON_INFO_BIND_PORT);
  const unsigned port = info ? info->port : unsigned(c.port);
  if (!c.portFile.empty()) {
    // Written under another name and then renamed, so a program waiting for the file never sees it
    // half written. The temporary stream is closed at the end of its statement, before the rename.
    const std::string tmp = c.portFile + ".tmp";
    std::ofstream(tmp) << port << "\n";
    std::rename(tmp.c_str(), c.portFile.c_str());
  }
  // The secret and the connection string stay out of the log: they may hold passwords.
  std::fprintf(stderr,
               "{\"event\":\"start\",\"listen\":\"%s\",\"port\":%u,\"store\":\"%s\",\"threads\":%d,\"rate\":%.1f,"
               "\"burst\":%.0f,\"max_body\":%zu,\"timeout\":%d,\"per_address\":%d}\n",
               c.listen.c_str(), port, c.postgres.empty() ? "sqlite" : "postgres", c.threads, c.rate, c.burst,
               c.maxBody, c.timeout, c.perAddress);
  int sig = 0;
  // The main thread sleeps here while the daemon's threads do the work.
  sigwait(&sigs, &sig);
  // Ends the worker threads first, so the request count below is final and s is no longer in use
  // when main returns.
  MHD_stop_daemon(d);
  std::fprintf(stderr, "{\"event\":\"stop\",\"requests\":%llu}\n", (unsigned long long)s.requests.load());
  return 0;
}
