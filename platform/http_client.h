#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// HTTP for the online score list, off the frame loop: requests queue up for one worker
// thread, each with its own connect and total time-outs, and finished replies wait until
// the game's thread takes them. Nothing here ever blocks the caller for the network.
namespace platform {

struct HttpRequest {
  std::string url;
  bool post = false;
  std::string body;               // form body for a POST ("application/x-www-form-urlencoded")
  long connectTimeoutMs = 3000;
  long totalTimeoutMs = 10000;
};

struct HttpReply {
  uint64_t id = 0;
  bool ok = false;                // transfer done and status 2xx
  long status = 0;                // 0 when no answer came
  std::string body;
  std::string error;              // the transfer's error text when !ok
};

class HttpClient {
public:
  HttpClient();
  ~HttpClient();  // stops the worker; a transfer in flight is aborted
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Queues a request; returns its id (never 0).
  uint64_t Submit(HttpRequest request);
  // The replies finished since the last call, in finishing order.
  std::vector<HttpReply> TakeFinished();
  // Requests queued or running.
  size_t Pending() const;

private:
  struct Job {
    uint64_t id;
    HttpRequest request;
  };
  void Run();
  HttpReply Perform(const Job& job);
  static int Progress(void* self, long long, long long, long long, long long);

  mutable std::mutex m_Mutex;
  std::condition_variable m_Wake;
  std::deque<Job> m_Queue;
  std::vector<HttpReply> m_Done;
  size_t m_Running = 0;
  uint64_t m_NextId = 1;
  bool m_Stop = false;
  std::thread m_Worker;
};

// MD5 (RFC 1321) of the bytes, as 32 lower-case hexadecimal digits.
std::string Md5Hex(std::string_view bytes);

}  // namespace platform
