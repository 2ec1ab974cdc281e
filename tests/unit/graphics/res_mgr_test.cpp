/*
 * Checks the name-sorted lists of TG2ResMgr and the links between resources and managers, where
 * one resource may be listed by several. FreeAll frees a resource only when no other manager still
 * lists it, and otherwise just unlinks it. A small resource that counts its own destruction shows
 * who freed what.
 */
#include <gtest/gtest.h>

#include "engine/g2_res.h"
#include "engine/g2_res_mgr.h"

namespace {

// A resource that counts its destruction, standing in for a texture.
struct FakeRes : TG2Res {
  // The counter may be null for tests that do not follow frees.
  explicit FakeRes(const std::string& n, int* freed = nullptr) : freed(freed) { SetName(n); }
  ~FakeRes() override {
    if (freed) ++*freed;
  }
  int* freed;
};

std::vector<std::string> Names(const TG2ResMgr& m) {
  std::vector<std::string> out;
  for (size_t i = 0; i < m.Count(); ++i) out.push_back(m.At(i)->Name());
  return out;
}

}  // namespace

TEST(ResMgr, FindIgnoresCaseAndMissesUnknownNames) {
  TG2ResMgr mgr;
  auto* tex = new FakeRes("Tex");
  mgr.Add(tex);
  EXPECT_EQ(mgr.Find("TEX"), tex);
  EXPECT_EQ(mgr.Find("tex"), tex);
  // Whole names are compared, so neither a prefix of "Tex" nor a longer name matches.
  EXPECT_EQ(mgr.Find("Te"), nullptr);
  EXPECT_EQ(mgr.Find("Texture"), nullptr);
  // Windows-1252 letters beyond ASCII fold too.
  auto* umlaut = new FakeRes("M\xE4use");  // "Mäuse"
  mgr.Add(umlaut);
  EXPECT_EQ(mgr.Find("M\xC4USE"), umlaut);
  mgr.FreeAll();
}

TEST(ResMgr, KeepsNamesSortedWithPrefixesFirstAndDuplicatesAtTheLowerBound) {
  TG2ResMgr mgr;
  auto* b = new FakeRes("b");
  auto* ab = new FakeRes("ab");
  auto* a = new FakeRes("a");
  auto* first = new FakeRes("Dup");
  auto* second = new FakeRes("DUP");
  for (TG2Res* r : {static_cast<TG2Res*>(b), static_cast<TG2Res*>(ab), static_cast<TG2Res*>(a),
                    static_cast<TG2Res*>(first), static_cast<TG2Res*>(second)})
    mgr.Add(r);
  EXPECT_EQ(Names(mgr), (std::vector<std::string>{"a", "ab", "b", "DUP", "Dup"}));
  // The later equal name went in before the earlier one, so it is the one found.
  EXPECT_EQ(mgr.Find("dup"), second);
  // Renaming moves the resource to its new place.
  a->SetName("zz");
  EXPECT_EQ(Names(mgr), (std::vector<std::string>{"ab", "b", "DUP", "Dup", "zz"}));
  EXPECT_EQ(mgr.Find("a"), nullptr);
  EXPECT_EQ(mgr.Find("ZZ"), a);
  mgr.FreeAll();
}

TEST(ResMgr, SharedResourceSurvivesFreeAllOfEitherManager) {
  int freed = 0;
  TG2ResMgr one, two;
  auto* shared = new FakeRes("Shared", &freed);
  auto* own = new FakeRes("Own", &freed);
  one.Add(shared);
  one.Add(own);
  two.Add(shared);
  one.Add(shared);  // listed once only
  EXPECT_EQ(one.Count(), 2u);
  EXPECT_EQ(shared->Mgrs().size(), 2u);

  // Unlinks the shared resource and frees only "Own", hence a count of 1.
  one.FreeAll();
  EXPECT_EQ(freed, 1);
  EXPECT_EQ(one.Count(), 0u);
  ASSERT_EQ(two.Find("shared"), shared);
  EXPECT_EQ(shared->Mgrs(), std::vector<TG2ResMgr*>{&two});

  // This manager is now the last one listing the resource, so this time it is freed.
  two.FreeAll();
  EXPECT_EQ(freed, 2);
}

TEST(ResMgr, RemoveAndDeleteUnlinkWithoutFreeingAndDestructionUnlinksEverywhere) {
  int freed = 0;
  TG2ResMgr one, two;
  auto* r = new FakeRes("R", &freed);
  auto* s = new FakeRes("S", &freed);
  one.Add(r);
  one.Add(s);
  two.Add(r);
  one.Remove(r);
  // With r gone, s has moved to index 0. Neither call frees, so both objects now belong to the
  // test.
  one.Delete(0);
  EXPECT_EQ(one.Count(), 0u);
  EXPECT_EQ(freed, 0);
  EXPECT_TRUE(s->Mgrs().empty());
  delete s;
  delete r;  // leaves `two` on its own
  EXPECT_EQ(two.Count(), 0u);
  EXPECT_EQ(freed, 2);
}
