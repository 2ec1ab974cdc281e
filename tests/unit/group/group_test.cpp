/*
 * Checks how TG2Group orders, walks and frees its items while they change the group from inside
 * their own Update. A World holds the group, a script and a journal; each Scripted item adds
 * itself, notes its update and then carries out the steps addressed to it for the current walk.
 * Items made during a walk are parked until it ends, dead ones are swept after their update, and
 * removals must not skip a neighbour. A journal entry has to be opened before each walk, as items
 * write into the entry with the walk's number.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/g2_group.h"

namespace {

// What the scripted items did, in order, so a case can check the whole story.
struct Journal {
  std::vector<std::string> updates;  // one entry per walk: names updated, space separated
  std::vector<std::string> renders;
  std::vector<std::string> freed;
  std::map<std::string, int> seenCount;  // Count() seen by an item during its update
};

enum class Act { Die, Kill, Spawn, Throw, RemoveSelf, FreeAll, RemoveOther, SeeCount, Resort };

struct Step {
  std::string item;
  int walk;  // 0-based walk in which the item acts during its update
  Act act;
  // A target is looked up by name when the step runs, so it must still be alive then.
  std::string arg;  // target or new item name
  int value = 0;    // the new key for Resort
};

class Scripted;

struct World {
  TG2Group group;
  Journal log;
  std::vector<Step> script;
  // Holds no ownership: items enter themselves on construction and erase themselves on
  // destruction.
  std::map<std::string, Scripted*> byName;
  int walk = 0;
  // Frees the items while the journal and name map still exist, since each item's destructor
  // writes to both. The group's own destructor would only let them go.
  ~World() { group.FreeItems(); }
  Scripted* make(const std::string& name, int sort = 0);
  std::string list() const;
};

class Scripted : public TG2GroupItem {
public:
  // The base gets no group, so the key is set before Add files the item. When this runs inside a
  // walk, Add parks it instead.
  Scripted(World& w, std::string name, int sort) : TG2GroupItem(nullptr), m_W(w), m_Name(std::move(name)) {
    SetSort(sort);
    w.byName[m_Name] = this;
    w.group.Add(this);
  }
  ~Scripted() override {
    m_W.log.freed.push_back(m_Name);
    m_W.byName.erase(m_Name);
  }
  void Update() override {
    // Indexes by walk number, so the entry must already be there.
    auto& line = m_W.log.updates[static_cast<size_t>(m_W.walk)];
    line += (line.empty() ? "" : " ") + m_Name;
    for (const Step& s : m_W.script) {
      // Matching steps run in script order, so one item can spawn first and fail afterwards in the
      // same update.
      if (s.item != m_Name || s.walk != m_W.walk) continue;
      switch (s.act) {
        // Only marks the item. It stays valid for the rest of this update, and the group frees it
        // afterwards.
        case Act::Die: Die(); break;
        case Act::Kill: m_W.byName.at(s.arg)->Die(); break;
        case Act::Spawn: m_W.make(s.arg); break;
        case Act::Throw: throw std::runtime_error("scripted failure");
        case Act::RemoveSelf: {
          World& w = m_W;
          w.group.Remove(this);
          delete this;  // the owner frees what it unlinked
          // The object is gone, so the loop must not go on to read m_W or m_Name.
          return;
        }
        // Frees the others, but the group holds the item that is being updated until its update
        // ends, so this loop can carry on.
        case Act::FreeAll: m_W.group.FreeItems(); break;
        case Act::RemoveOther: {
          // The target must not be the acting item, which would be destroyed while this loop still
          // runs; RemoveSelf covers that case.
          Scripted* other = m_W.byName.at(s.arg);
          m_W.group.Remove(other);
          delete other;
          break;
        }
        case Act::SeeCount: m_W.log.seenCount[m_Name] = m_W.group.Count(); break;
        case Act::Resort: m_W.byName.at(s.arg)->SetSort(s.value); break;
      }
    }
  }
  void Render(int32_t) override {
    // Writes to the newest entry, so a test has to append one before it calls Render.
    auto& line = m_W.log.renders.back();
    line += (line.empty() ? "" : " ") + m_Name;
  }
  const std::string& name() const { return m_Name; }

private:
  World& m_W;
  std::string m_Name;
};

// The caller need not keep the pointer: the constructor has added the item to the group, which
// frees it on a sweep or in FreeItems.
Scripted* World::make(const std::string& name, int sort) { return new Scripted(*this, name, sort); }

std::string World::list() const {
  std::string s;
  for (int i = 0; i < group.Count(); ++i)
    s += (s.empty() ? "" : " ") + static_cast<Scripted*>(group.Items(i))->name();
  return s;
}

void walk(World& w) {
  w.log.updates.emplace_back();
  w.group.Update();
  // Skipped when Update throws, so tests of failing walks call the group directly and count by
  // hand.
  ++w.walk;
}

struct Add {
  std::string name;
  // Smaller keys come first, and a new item goes before its equals. A at 5, B and C at 0, D at -1
  // and E at 0 give D E C B A.
  int sort;
};

struct Case {
  const char* title;
  std::vector<Add> adds;
  std::vector<Step> script;
  std::vector<std::string> updates;  // expected walk by walk
  std::string list;                  // expected list after the walks
  // In the FreeItems row B acts after C has been updated: C and A are freed at once, and B, still
  // updating, goes last. X was parked and survives.
  std::vector<std::string> freed;    // expected frees during the walks, in order
};

// Items with equal keys are walked newest first, so A, B, C run as C B A. When C kills A, the walk
// has yet to reach A, so A is updated once more and then swept. When A kills C, C has already been
// passed and is swept only after its update in the next walk.
const std::vector<Case> kCases = {
    {"equal keys are held newest first", {{"A", 0}, {"B", 0}, {"C", 0}}, {}, {"C B A"}, "C B A", {}},
    {"lower bound by key", {{"A", 5}, {"B", 0}, {"C", 0}, {"D", -1}, {"E", 0}}, {}, {"D E C B A"}, "D E C B A", {}},
    {"an item dying in its own update is gone and the next still updates",
     {{"A", 0}, {"B", 0}, {"C", 0}}, {{"B", 0, Act::Die, ""}}, {"C B A", "C A"}, "C A", {"B"}},
    {"all dying in one walk", {{"A", 0}, {"B", 0}}, {{"A", 0, Act::Die, ""}, {"B", 0, Act::Die, ""}},
     {"B A", ""}, "", {"B", "A"}},
    {"killed by an earlier item: updated once more in the same walk",
     {{"A", 0}, {"B", 0}, {"C", 0}}, {{"C", 0, Act::Kill, "A"}}, {"C B A", "C B"}, "C B", {"A"}},
    {"killed by a later item: updated once more in the next walk",
     {{"A", 0}, {"B", 0}, {"C", 0}}, {{"A", 0, Act::Kill, "C"}}, {"C B A", "C B A", "B A"}, "B A", {"C"}},
    {"an item made in a walk is neither updated nor counted until it ends",
     {{"A", 0}, {"B", 0}, {"C", 0}}, {{"B", 0, Act::Spawn, "X"}, {"A", 0, Act::SeeCount, ""}},
     {"C B A", "X C B A"}, "X C B A", {}},
    {"items made in a walk join in the order they were made",
     {{"A", 0}}, {{"A", 0, Act::Spawn, "X"}, {"A", 0, Act::Spawn, "Y"}}, {"A", "Y X A"}, "Y X A", {}},
    {"an item removed by its owner during its own update leaves the walk intact",
     {{"A", 0}, {"B", 0}, {"C", 0}}, {{"B", 0, Act::RemoveSelf, ""}}, {"C B A", "C A"}, "C A", {"B"}},
    {"removing an earlier item during a walk does not skip the next one",
     {{"A", 0}, {"B", 0}, {"C", 0}}, {{"B", 0, Act::RemoveOther, "C"}}, {"C B A", "B A"}, "B A", {"C"}},
    {"removing a later item during a walk drops it from this walk",
     {{"A", 0}, {"B", 0}, {"C", 0}}, {{"C", 0, Act::RemoveOther, "A"}}, {"C B", "C B"}, "C B", {"A"}},
    {"FreeItems from inside a walk leaves the parked items",
     {{"A", 0}, {"B", 0}, {"C", 0}}, {{"B", 0, Act::Spawn, "X"}, {"B", 0, Act::FreeAll, ""}},
     {"C B", "X"}, "X", {"C", "A", "B"}},
};

class GroupRules : public ::testing::TestWithParam<Case> {};

TEST_P(GroupRules, WalksAsScripted) {
  const Case& c = GetParam();
  World w;
  w.script = c.script;
  for (const Add& a : c.adds) w.make(a.name, a.sort);
  // The number of expected journal entries also sets how many walks are run.
  for (size_t i = 0; i < c.updates.size(); ++i) walk(w);
  EXPECT_EQ(w.log.updates, c.updates);
  EXPECT_EQ(w.list(), c.list);
  // Compared before the World is destroyed, so items that outlived the walks are not in it.
  EXPECT_EQ(w.log.freed, c.freed);
  EXPECT_FALSE(w.group.Updating());
  EXPECT_EQ(w.group.PendingCount(), 0);
  // Only the row with a SeeCount step has this entry. Its 3 stands for A, B and C, without the
  // parked X.
  if (w.log.seenCount.count("A")) {
    EXPECT_EQ(w.log.seenCount["A"], 3) << "a parked item was counted";
  }
}

INSTANTIATE_TEST_SUITE_P(Table, GroupRules, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string n;
  // Test names may hold only letters, digits and underscores, so other characters in the title are
  // replaced. The cast is needed because isalnum is undefined for negative char values.
  for (const char* p = info.param.title; *p; ++p) n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return n;
});

TEST(Group, EmptyGroupDoesNothing) {
  World w;
  walk(w);
  w.log.renders.emplace_back();
  w.group.Render(0);
  EXPECT_EQ(w.group.Count(), 0);
  EXPECT_EQ(w.log.updates, std::vector<std::string>{""});
  EXPECT_EQ(w.log.renders, std::vector<std::string>{""});
}

TEST(Group, RenderVisitsInListOrderAndStillDrawsUnsweptDead) {
  World w;
  w.make("A");
  w.make("B");
  w.make("C");
  // Only Update sweeps, so the marked item is still in the list when Render runs.
  w.byName["B"]->Die();
  w.log.renders.emplace_back();
  w.group.Render(0);
  EXPECT_EQ(w.log.renders.back(), "C B A");
}

TEST(Group, FailingWalkDoesNotLeaveTheGroupWalking) {
  World w;
  w.make("A");
  w.make("B");
  w.make("C");
  w.script = {{"B", 0, Act::Spawn, "X"}, {"B", 0, Act::Throw, ""}};
  w.log.updates.emplace_back();
  // The exception passes through the group to the caller, and on the way the group has to end its
  // walking state and merge the parked X.
  EXPECT_THROW(w.group.Update(), std::runtime_error);
  EXPECT_FALSE(w.group.Updating());
  // What was made before the failure has joined, and later additions are not parked.
  EXPECT_EQ(w.list(), "X C B A");
  w.make("D");
  EXPECT_EQ(w.list(), "D X C B A");
  EXPECT_EQ(w.group.PendingCount(), 0);
}

TEST(Group, AnItemThatEmptiesTheGroupAndFailsIsStillFreedOnce) {
  World w;
  w.make("A");
  w.make("B");
  w.script = {{"B", 0, Act::FreeAll, ""}, {"B", 0, Act::Throw, ""}, {"C", 1, Act::RemoveSelf, ""}};
  w.log.updates.emplace_back();
  EXPECT_THROW(w.group.Update(), std::runtime_error);
  // Moves on to walk 1, the one for which C's step is scripted.
  ++w.walk;
  EXPECT_EQ(w.log.freed, (std::vector<std::string>{"A", "B"}));  // B held, then freed as the walk unwound
  // The next item to leave the walk in its own update is freed by its owner alone.
  w.make("C");
  walk(w);
  // A single "C" shows that no hold from the failed walk was left to free it a second time.
  EXPECT_EQ(w.log.freed, (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(w.list(), "");
}

// Items filed under a kind of their own, for the kind lists.
class Kinded : public TG2GroupItem {
public:
  Kinded(TG2Group& g, int32_t kind, int32_t sort = 0) : TG2GroupItem(nullptr), m_Kind(kind) {
    SetSort(sort);
    // Called in the constructor body, when m_Kind is set and Kind() already resolves to this
    // class, so a group asking for the kind during Add gets the right one.
    g.Add(this);
  }
  int32_t Kind() const override { return m_Kind; }
  void Update() override {
    // An empty std::function throws when called, and most items here have no callback.
    if (onUpdate) onUpdate();
  }
  std::function<void()> onUpdate;

private:
  int32_t m_Kind;
};

TEST(Group, KindListsFollowTheListThroughAddsSortsSweepsAndWalks) {
  TG2Group g;
  auto* a = new Kinded(g, 1, 0);
  auto* b = new Kinded(g, 2, 0);
  auto* c = new Kinded(g, 1, 0);
  new Kinded(g, -1, 0);                      // filed under no kind
  EXPECT_EQ(g.ItemsOfKind(1), (std::vector<TG2GroupItem*>{c, a}));  // list order, newest first
  EXPECT_EQ(g.ItemsOfKind(2), (std::vector<TG2GroupItem*>{b}));
  EXPECT_TRUE(g.ItemsOfKind(3).empty());
  EXPECT_TRUE(g.ItemsOfKind(-1).empty());
  // Kinds outside the range give an empty list rather than an error.
  EXPECT_TRUE(g.ItemsOfKind(TG2Group::kMaxKinds).empty());
  // The new key puts a before c, and the kind list has to follow that move.
  a->SetSort(-5);
  EXPECT_EQ(g.ItemsOfKind(1), (std::vector<TG2GroupItem*>{a, c}));
  Kinded* made = nullptr;
  c->onUpdate = [&] {
    if (!made) made = new Kinded(g, 1, 9);   // parked during the walk: not listed yet
    EXPECT_EQ(g.ItemsOfKind(1).size(), 2u);
  };
  // Marked before the walk, yet c is still updated once, so its callback runs and still finds both
  // c and a listed. The sweep then takes it out.
  c->Die();
  g.Update();
  EXPECT_EQ(g.ItemsOfKind(1), (std::vector<TG2GroupItem*>{a, made}));
  g.FreeItems();
  EXPECT_TRUE(g.ItemsOfKind(1).empty());
}

TEST(Group, RemoveOfNonMemberChangesNothing) {
  World w;
  TG2Group other;
  w.make("A");
  w.make("B");
  auto* stranger = new Scripted(w, "S", 0);  // lands in w.group; move it to `other`
  w.group.Remove(stranger);
  other.Add(stranger);
  // The item belongs to another group, so the call must be refused without unlinking it there.
  EXPECT_EQ(w.group.Remove(stranger), grRedundantCall);
  EXPECT_EQ(w.group.Remove(nullptr), grRedundantCall);
  EXPECT_EQ(w.list(), "B A");
  EXPECT_EQ(other.Count(), 1);
  // Frees the item while w is alive, as its destructor writes to w. Leaving it to the group's
  // destructor would free nothing.
  other.FreeItems();
}

TEST(Group, SortWriteResorts) {
  World w;
  Scripted* a = w.make("A");
  w.make("B");
  Scripted* c = w.make("C");
  // A moves to the front, while C and B keep their order as equals.
  a->SetSort(-1);
  EXPECT_EQ(w.list(), "A C B");
  c->SetSort(5);
  EXPECT_EQ(w.list(), "A B C");
  c->SetSort(0);
  EXPECT_EQ(w.list(), "A C B");  // lower bound again: before the other 0
}

TEST(Group, SortWriteOnParkedItemTakesEffectAtTheMerge) {
  World w;
  w.make("A", 3);
  w.make("B", 5);
  w.make("C", 7);
  // B runs before C, so X is already parked when C changes its key. At the merge, 4 places it
  // between A at 3 and B at 5.
  w.script = {{"B", 0, Act::Spawn, "X"}, {"C", 0, Act::Resort, "X", 4}};
  walk(w);
  EXPECT_EQ(w.log.updates.back(), "A B C");
  EXPECT_EQ(w.list(), "A X B C");
}

TEST(Group, FreeHookSeesEverySweptItemBeforeItGoes) {
  World w;
  std::vector<std::string> hooked;
  w.group.SetFreeHook([&](TG2GroupItem& item) {
    hooked.push_back(static_cast<Scripted&>(item).name());
    // The newest free must not be the item now in the hook, which shows that the hook runs before
    // the destructor.
    EXPECT_TRUE(w.log.freed.empty() || w.log.freed.back() != hooked.back());
  });
  w.make("A");
  w.make("B");
  w.script = {{"A", 0, Act::Die, ""}};
  walk(w);
  // Frees B through the hook as well. It also leaves nothing for the World's destructor, which
  // runs after the hooked list captured by the hook is gone.
  w.group.FreeItems();
  EXPECT_EQ(hooked, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(w.log.freed, (std::vector<std::string>{"A", "B"}));
}

TEST(Group, DestroyingAGroupLetsItsListedItemsGo) {
  std::vector<std::string> freed;
  struct Plain : TG2GroupItem {
    Plain(TG2Group* g, std::vector<std::string>& f, std::string n) : TG2GroupItem(g), f(f), n(std::move(n)) {}
    ~Plain() override { f.push_back(n); }
    std::vector<std::string>& f;
    std::string n;
  };
  auto* g = new TG2Group;
  auto* kept = new Plain(g, freed, "kept");
  // The group clears the back pointer of its item instead of freeing it, so ownership stays with
  // the test.
  delete g;
  EXPECT_TRUE(freed.empty());
  EXPECT_EQ(kept->Group(), nullptr);
  delete kept;  // its owner frees it; this must not reach into the dead group
  EXPECT_EQ(freed, std::vector<std::string>{"kept"});
}

TEST(Group, ItemFreedBehindTheGroupsBackIsUnlinked) {
  World w;
  w.make("A");
  Scripted* b = w.make("B");
  w.make("C");
  // The item's destruction has to take it out of the list, or the next walk would call Update on
  // freed memory.
  delete b;
  EXPECT_EQ(w.list(), "C A");
  walk(w);
  EXPECT_EQ(w.log.updates.back(), "C A");
}

}  // namespace
