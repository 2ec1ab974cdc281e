#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/core/local_scores_state.h"
#include "platform/http_client.h"

// What the game knows of the shared online list, and the requests on their way to the
// score server. Everything here is read and written on the game's thread only; the
// network runs in `http`'s worker.
struct OnlineTips {
  std::string names[3];             // entries 0, 1 and 2
  int32_t scores[3] = {0, 0, 0};
  std::string further[3];           // three names drawn from further down
  int32_t lowest = 0;               // entry 999's score: what still enters the list
  std::string newestname;
  int32_t newestscore = 0;
};

struct OnlineState {
  static constexpr size_t kEntries = 1000;
  std::vector<THighscoreRec> nonlinetable = std::vector<THighscoreRec>(kEntries);
  int32_t nonlinecount = 0;          // index of the last row that held a valid score
  bool haslist = false;              // a list has been read since start
  OnlineTips tips;
  int32_t nonlinepage = 0;           // 0..9

  // Requests in flight and what their replies are for.
  struct Pending {
    uint64_t id = 0;
    enum Kind : uint8_t { List, Submit } kind = List;
    bool fresh = false;              // List: the player's place is looked up in it
    bool startup = false;            // Submit: the start-up test entry, its place discarded
    int32_t scoresent = 0;           // Submit: a positive score fetches the list afterwards
  };
  std::vector<Pending> pending;
  std::unique_ptr<platform::HttpClient> http;
  uint64_t requests = 0;             // requests sent this run
};
