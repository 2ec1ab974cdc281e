// Load on a pelmora-scoreserver over loopback: it starts the server (SQLite, or PostgreSQL
// in a database of its own), sends N submissions from C concurrent clients over keep-alive
// connections (one in a hundred malformed on purpose), then fetches the list and checks
// that no accepted game is lost: the store holds every accepted one, and the list is
// exactly the best 1000 of them. Prints requests per second and p50/p99 latency.
//
//   pelmora-scoreload [--submissions N] [--clients C] [--postgres-env] [--within S] [--rate R]
//
// `--rate`: the server's per-address limit (all clients share loopback's one address), so
// a low one shows refused games staying out of the store and the list.
//
// Exit 0: all checks held; 1: a check failed; 77: PostgreSQL asked for but not reachable.
#include <arpa/inet.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "server/score_logic.h"
#include "server/store.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kSecret = "L0adT";

// Owns one socket. Each client thread keeps its own Conn, so a request and its answer are not
// interleaved with another thread's.
struct Conn {
  int fd = -1;
  ~Conn() { Close(); }
  // Setting fd back to -1 makes a second Close do nothing; otherwise it could close a descriptor
  // number that another thread has been given since.
  void Close() {
    if (fd >= 0) close(fd);
    fd = -1;
  }
  // Drops any earlier socket first, so the same Conn can be reopened after a transport failure.
  bool Open(int port) {
    Close();
    fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Without Nagle's algorithm a small request leaves at once, so the latencies don't include its
    // wait for more data.
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    // After 10 s of silence recv fails and Request returns 0, so a stalled server can't hang a
    // client thread.
    timeval tv{10, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    return connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  }
  // One request on the kept connection; the status (0: transport failure) and body.
  int Request(const std::string& req, std::string& body) {
    size_t sent = 0;
    // send may take only part of the data, so it repeats from where it stopped. MSG_NOSIGNAL turns
    // a write to a closed connection into an error return instead of a SIGPIPE that would end the
    // process.
    while (sent < req.size()) {
      const ssize_t n = send(fd, req.data() + sent, req.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return 0;
      sent += size_t(n);
    }
    std::string in;
    char buf[65536];
    // npos means the header block is still incomplete; length is set once its end is found.
    size_t headerEnd = std::string::npos, length = 0;
    for (;;) {
      const ssize_t n = recv(fd, buf, sizeof buf, 0);
      if (n <= 0) return 0;
      in.append(buf, size_t(n));
      if (headerEnd == std::string::npos) {
        headerEnd = in.find("\r\n\r\n");
        if (headerEnd == std::string::npos) continue;
        std::string head = in.substr(0, headerEnd);
        // Header names are case-insensitive, so the search runs on a lower-cased copy of the head
        // alone; the body stays as received.
        for (char& c : head) c = char(std::tolower(static_cast<unsigned char>(c)));
        const size_t cl = head.find("content-length:");
        if (cl == std::string::npos) return 0;
        // 15 is the length of "content-length:", and atol skips the space after it:
        // "content-length: 42" gives 42. An answer without this header counts as a transport
        // failure, because nothing else here tells where the body ends.
        length = size_t(std::atol(head.c_str() + cl + 15));
        if (head.find("connection: close") != std::string::npos) {
          // answered, then closed: the next request opens again
        }
      }
      // The 4 is the blank line's "\r\n\r\n": with headerEnd 100 and length 20 the answer is
      // complete at 124 bytes.
      if (in.size() >= headerEnd + 4 + length) break;
    }
    body = in.substr(headerEnd + 4, length);
    // "HTTP/1.1 " is 9 characters, so the status code starts at offset 9.
    return std::atoi(in.c_str() + 9);
  }
};

std::string form_for(int32_t score, int client, bool malformed) {
  const std::string name = "Load" + std::to_string(client), info = "load test", rank = "Pathfinder",
                    sc = std::to_string(score), vers = "load";
  // The hash runs over the plain values in this fixed order with the secret last. The info goes in
  // with its space, while the body below carries it as %20.
  const std::string hash = scoreserver::md5_hex(name + info + rank + sc + "2" + "7" + "1" + vers + "0" + kSecret);
  std::string body = "ModeID=2&Name=" + name + "&Info=load%20test&Rank=" + rank + "&Score=" + sc +
                     "&Skill=2&Level=7&Quest=1&Vers=" + vers + "&Difficulty=0&Hash=" + hash;
  // Added after the hash was made, so the repeated key is the only thing that sets this body apart
  // from a well-formed one.
  if (malformed) body += "&Score=1";  // a repeated key
  return body;
}

// HTTP/1.1 keeps the connection open unless told otherwise, so no Connection header is needed to
// reuse it.
std::string post(const std::string& body) {
  return "POST /highscore/newscore.php HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
         "application/x-www-form-urlencoded\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Takes the vector by value because it sorts it. The index is rounded down: 5 values at p 0.5 give
// 2.5, so index 2, the middle one; the min keeps p = 1 inside the vector.
double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

}  // namespace

int main(int argc, char** argv) {
  int submissions = 20000, clients = 32, within = 60;
  bool postgres = false;
  std::string rate = "20000";  // requests a second per address, at the server
  // An option that lacks its value falls through to the usage message and exit code 2.
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--submissions" && i + 1 < argc) submissions = std::atoi(argv[++i]);
    else if (a == "--clients" && i + 1 < argc) clients = std::atoi(argv[++i]);
    else if (a == "--within" && i + 1 < argc) within = std::atoi(argv[++i]);
    else if (a == "--postgres-env") postgres = true;
    else if (a == "--rate" && i + 1 < argc) rate = argv[++i];
    else {
      std::fprintf(stderr, "usage: pelmora-scoreload [--submissions N] [--clients C] [--within S] [--rate R] [--postgres-env]\n");
      return 2;
    }
  }
  // The process id in the name keeps runs at the same time apart; the PostgreSQL database name
  // uses it too.
  const std::string dir = (std::filesystem::temp_directory_path() / ("scoreload-" + std::to_string(getpid()))).string();
  std::filesystem::create_directories(dir);
  std::string pgBase, pgDb, pgConn;
  if (postgres) {
    const char* base = std::getenv("PELMORA_TEST_POSTGRES");
    if (!base || !*base) {
      std::printf("SKIPPED: no PostgreSQL given (PELMORA_TEST_POSTGRES holds a libpq connection string; .ci/run "
                  "starts one on loopback)\n");
      return 77;
    }
    pgBase = base;
    PGconn* c = PQconnectdb(pgBase.c_str());
    if (PQstatus(c) != CONNECTION_OK) {
      std::printf("SKIPPED: PostgreSQL not reachable at PELMORA_TEST_POSTGRES: %s\n", PQerrorMessage(c));
      PQfinish(c);
      return 77;
    }
    pgDb = "pelmora_load_" + std::to_string(getpid());
    PQclear(PQexec(c, ("CREATE DATABASE " + pgDb).c_str()));
    PQfinish(c);
    // The name is appended as one more keyword, so the base string has to be in libpq's
    // keyword=value form, not a URI.
    pgConn = pgBase + " dbname=" + pgDb;
  }

  // The server program is looked for in the directory this one was started from.
  const std::string serverBin = (std::filesystem::path(argv[0]).parent_path() / "pelmora-scoreserver").string();
  const std::string portFile = dir + "/port", db = dir + "/scores.db";
  // The fork comes before any client thread exists. The environment changes and the redirected
  // stderr affect the child alone.
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("PELMORA_SCORE_SECRET", kSecret, 1);
    if (postgres) setenv("PELMORA_SCORE_POSTGRES", pgConn.c_str(), 1);
    freopen((dir + "/server.log").c_str(), "w", stderr);
    // hardware_concurrency may return 0 when the count is unknown; the limits turn 0 into 2 and 16
    // into 8.
    const std::string threads = std::to_string(std::max(2u, std::min(8u, std::thread::hardware_concurrency())));
    std::vector<const char*> args = {serverBin.c_str(), "--port", "0", "--port-file", portFile.c_str(),
                                     "--threads", threads.c_str(), "--rate", rate.c_str(), "--burst", "2000",
                                     "--per-address", "64"};
    if (postgres) args.push_back("--postgres-env");
    else {
      args.push_back("--sqlite");
      args.push_back(db.c_str());
    }
    args.push_back(nullptr);
    execv(serverBin.c_str(), const_cast<char* const*>(args.data()));
    // Reached only if execv fails. _exit leaves without flushing the stdio buffers copied from the
    // parent.
    _exit(127);
  }
  // Waits at most about 10 s for the port file. If it never appears, port stays 0, the check below
  // fails and no client starts.
  for (int i = 0; i < 1000 && !std::filesystem::exists(portFile); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  int port = 0;
  std::ifstream(portFile) >> port;
  int failed = 0;
  // Counts a failure and carries on, so the server is still stopped and the later results are
  // still printed.
  auto check = [&](bool ok, const std::string& what) {
    if (!ok) {
      std::printf("FAILED: %s\n", what.c_str());
      ++failed;
    }
  };
  check(port > 0, "the server started");

  // Hands each submission number to exactly one client, whichever asks next.
  std::atomic<int> next{0};
  // Guards the totals below. Each thread counts in its own variables and merges once at its end,
  // so the lock doesn't disturb the timing.
  std::mutex mu;
  std::vector<double> latencies;
  std::vector<int32_t> accepted;
  int ok200 = 0, limited = 0, malformedRefused = 0, malformedAccepted = 0, other = 0;
  const auto t0 = Clock::now();
  const auto deadline = t0 + std::chrono::seconds(within);
  std::vector<std::thread> threads;
  for (int c = 0; c < clients && port > 0; ++c) {
    // c is captured by value because the loop changes it while the threads run; the rest can be
    // references, since the threads are joined before those variables go away.
    threads.emplace_back([&, c] {
      Conn conn;
      std::vector<double> lat;
      std::vector<int32_t> mine;
      int o = 0, l = 0, mr = 0, ma = 0, x = 0;
      bool open = conn.Open(port);
      for (int i; (i = next++) < submissions && Clock::now() < deadline;) {
        // Numbers 99, 199 and so on are malformed: 200 of the default 20000.
        const bool bad = i % 100 == 99;
        const int32_t score = 1 + i;  // unique, so the list can be checked entry by entry
        const std::string req = post(form_for(score, c, bad));
        std::string body;
        const auto s = Clock::now();
        int status = open ? conn.Request(req, body) : 0;
        if (status == 0) {  // the server closed a kept connection: once more on a new one
          open = conn.Open(port);
          status = open ? conn.Request(req, body) : 0;
        }
        // One entry per submission, whatever its outcome, so the vector's size is also the number
        // sent. A reconnect and second try count towards the same latency.
        lat.push_back(std::chrono::duration<double, std::milli>(Clock::now() - s).count());
        // Tested first because a malformed request can hit the rate limit too, and then says
        // nothing about how its body was judged.
        if (status == 429) {
          ++l;
        } else if (bad) {
          (status == 400 ? mr : (status == 200 ? ma : x))++;
        } else if (status == 200) {
          ++o;
          mine.push_back(score);
        } else {
          ++x;
        }
      }
      std::lock_guard lock(mu);
      latencies.insert(latencies.end(), lat.begin(), lat.end());
      accepted.insert(accepted.end(), mine.begin(), mine.end());
      ok200 += o;
      limited += l;
      malformedRefused += mr;
      malformedAccepted += ma;
      other += x;
    });
  }
  for (std::thread& t : threads) t.join();
  const double secs = std::chrono::duration<double>(Clock::now() - t0).count();
  const int sent = int(latencies.size());

  // The list, then the store itself once the server is down.
  std::string list;
  {
    // Right after a burst the list's own request from this address may be over the rate
    // limit too: it asks again once the limit's window has moved on.
    for (int attempt = 0; port > 0 && attempt < 60; ++attempt) {
      Conn conn;
      if (!conn.Open(port)) break;
      list.clear();
      // Any status but 429 ends the loop, a transport failure included; the checks on the rows
      // then judge what arrived.
      if (conn.Request("GET /highscore/requestscoresall.php?ModeID=2 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", list) != 429)
        break;
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
  }
  // The server has to be gone before the store is opened below, so the count is taken when it can
  // no longer write.
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);

  std::printf("store: %s, %d clients, %d submissions sent in %.2f s: %.0f req/s, p50 %.2f ms, p99 %.2f ms\n",
              postgres ? "postgres" : "sqlite", clients, sent, secs, double(sent) / secs,
              percentile(latencies, 0.50), percentile(latencies, 0.99));
  std::printf("accepted %d, rate-limited %d, malformed refused %d, malformed accepted %d, other %d\n", ok200, limited,
              malformedRefused, malformedAccepted, other);
  check(sent == submissions, "every submission sent within " + std::to_string(within) + " s");
  check(other == 0, "no refusal but rate limiting and malformed bodies");
  check(malformedAccepted == 0, "no malformed body accepted");

  std::string error;
  std::unique_ptr<scoreserver::Store> store = postgres ? scoreserver::open_postgres_store(pgConn, 1, error)
                                                       : scoreserver::open_sqlite_store(db, error);
  // Stays -1 if the store can't be opened or counted, which can't equal ok200, so the check fails.
  int64_t stored = -1;
  if (!store) std::printf("cannot open the store: %s\n", error.c_str());
  else if (!store->Count(stored)) std::printf("cannot count the store\n");
  std::printf("stored %lld\n", (long long)stored);
  check(stored == ok200,
        "the store holds every accepted game (" + std::to_string(stored) + " of " + std::to_string(ok200) + ")");
  // Closes the store before the cleanup: PostgreSQL refuses to drop a database that still has
  // connections.
  store.reset();

  // Sorting through reverse iterators puts the highest score first, the order expected of the
  // list.
  std::sort(accepted.rbegin(), accepted.rend());
  std::vector<int32_t> listed;
  std::istringstream rows(list);
  for (std::string line; std::getline(rows, line);) {
    size_t at = 0;
    // Skips three "_COL_" separators of 5 characters each to reach the fourth field, the score:
    // "a_COL_b_COL_c_COL_42" gives 42.
    for (int f = 0; f < 3; ++f) at = line.find("_COL_", at) + 5;
    listed.push_back(std::atoi(line.c_str() + at));
  }
  const size_t want = std::min<size_t>(1000, accepted.size());
  check(listed.size() == want, "the list holds " + std::to_string(want) + " rows (" + std::to_string(listed.size()) + ")");
  // The scores are unique, so there are no ties and only one order is right.
  check(std::equal(listed.begin(), listed.end(), accepted.begin()), "the list is the best accepted games in order");

  if (postgres) {
    // Connects to the base database again, as PostgreSQL can't drop the one a session is connected
    // to.
    PGconn* c = PQconnectdb(pgBase.c_str());
    PQclear(PQexec(c, ("DROP DATABASE IF EXISTS " + pgDb).c_str()));
    PQfinish(c);
  }
  // After a failure the directory stays, with the server's log and any SQLite file, for a look at
  // what went wrong.
  if (!failed) std::filesystem::remove_all(dir);
  std::printf(failed ? "FAILED\n" : "OK\n");
  return failed ? 1 : 0;
}
