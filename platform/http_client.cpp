/*
 * Runs HTTP transfers through libcurl on one worker thread and hands the replies back by polling.
 * A submitted request waits in a queue until the worker takes it, performs it without holding the
 * lock, and puts the reply on a finished list that the caller empties. One mutex guards the queue,
 * the finished list, the running count and the stop flag. A separate helper computes MD5 digests
 * as hex text.
 */
#include "platform/http_client.h"

#include <curl/curl.h>
#include <openssl/evp.h>

namespace platform {

namespace {

std::once_flag g_CurlInit;

size_t append_body(char* data, size_t size, size_t count, void* out) {
  auto* body = static_cast<std::string*>(out);
  // A score list is a few hundred kilobytes at most; anything far larger is not one.
  if (body->size() + size * count > (8u << 20)) return 0;
  body->append(data, size * count);
  return size * count;
}

}  // namespace

HttpClient::HttpClient() {
  std::call_once(g_CurlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

HttpClient::~HttpClient() {
  {
    std::lock_guard lock(m_Mutex);
    m_Stop = true;
  }
  // The lock is released before the join, because Run and Progress both need it to see m_Stop.
  m_Wake.notify_all();
  if (m_Worker.joinable()) m_Worker.join();
}

uint64_t HttpClient::Submit(HttpRequest request) {
  std::lock_guard lock(m_Mutex);
  const uint64_t id = m_NextId++;
  m_Queue.push_back({id, std::move(request)});
  // The thread starts with the first request, so a game that never goes online has none.
  if (!m_Worker.joinable()) m_Worker = std::thread([this] { Run(); });
  m_Wake.notify_one();
  return id;
}

std::vector<HttpReply> HttpClient::TakeFinished() {
  std::lock_guard lock(m_Mutex);
  std::vector<HttpReply> out;
  out.swap(m_Done);
  return out;
}

size_t HttpClient::Pending() const {
  std::lock_guard lock(m_Mutex);
  return m_Queue.size() + m_Running;
}

void HttpClient::Run() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(m_Mutex);
      m_Wake.wait(lock, [&] { return m_Stop || !m_Queue.empty(); });
      // Stop is tested before the queue, so requests still waiting at shutdown are dropped without
      // a reply.
      if (m_Stop) return;
      job = std::move(m_Queue.front());
      m_Queue.pop_front();
      // Set under the same lock as the pop, so Pending never misses the job between queue and
      // transfer.
      m_Running = 1;
    }
    // Must run unlocked: Progress takes m_Mutex on this same thread during the transfer.
    HttpReply reply = Perform(job);
    std::lock_guard lock(m_Mutex);
    m_Running = 0;
    m_Done.push_back(std::move(reply));
  }
}

int HttpClient::Progress(void* self, long long, long long, long long, long long) {
  auto* client = static_cast<HttpClient*>(self);
  std::lock_guard lock(client->m_Mutex);
  // A nonzero result makes curl abort the transfer.
  return client->m_Stop ? 1 : 0;
}

HttpReply HttpClient::Perform(const Job& job) {
  HttpReply reply;
  reply.id = job.id;
  CURL* curl = curl_easy_init();
  if (!curl) {
    reply.error = "curl_easy_init failed";
    return reply;
  }
  char errbuf[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(curl, CURLOPT_URL, job.request.url.c_str());
  // The worker is not the main thread: no signals for name look-up time-outs.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, job.request.connectTimeoutMs);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, job.request.totalTimeoutMs);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, append_body);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "PelmoraII");
  if (job.request.post) {
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // curl keeps only the pointer, so job must outlive the transfer.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, job.request.body.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, long(job.request.body.size()));
  }
  const CURLcode rc = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
  curl_easy_cleanup(curl);
  if (rc != CURLE_OK) {
    reply.error = *errbuf ? errbuf : curl_easy_strerror(rc);
    return reply;
  }
  // Redirects are not followed, so a 302 ends here as a failure with "HTTP status 302".
  reply.ok = reply.status >= 200 && reply.status < 300;
  if (!reply.ok) reply.error = "HTTP status " + std::to_string(reply.status);
  return reply;
}

std::string Md5Hex(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &len, EVP_md5(), nullptr);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < len; ++i) {
    // High nibble first: byte 0xAF gives "af".
    out += kHex[digest[i] >> 4];
    out += kHex[digest[i] & 15];
  }
  return out;
}

}  // namespace platform
