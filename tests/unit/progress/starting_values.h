#pragma once
#include <gtest/gtest.h>

#include "game/core/progress.h"

// What a new game starts with, whoever starts it (the record's own reset or the
// campaign's start).
inline void ExpectStartingValues(const PlayerProgress& p) {
  EXPECT_EQ(p.splayername, "Player 1");
  EXPECT_EQ(p.nscore.shown(), 0);
  EXPECT_EQ(p.nrank, 0);
  EXPECT_EQ(p.nlevel, 0);
  EXPECT_EQ(p.nhearts, 4);
  EXPECT_EQ(p.nmaxhearts, 4);
  EXPECT_EQ(p.nammo, 6);
  EXPECT_EQ(p.nmaxammo, 6);
  EXPECT_EQ(p.nrockets, 1);
  EXPECT_EQ(p.nmaxrockets, 1);
  EXPECT_EQ(p.nspeedup + p.nclimbup + p.nextraup, 0);
  EXPECT_FALSE(p.bolgewehr);
  for (size_t i = 0; i < std::size(p.ncollected); ++i) EXPECT_EQ(p.ncollected[i], 0) << "collected " << i;
}
