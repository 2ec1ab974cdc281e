#pragma once
#include <cstdint>
#include <array>
#include <functional>
#include <vector>

#include "engine/g2_result.h"

class TG2Group;

// Base of every object a group keeps alive. The group owns its items: it frees them when
// they are dead at a sweep and in FreeItems. Items are created with `new` and hand
// themselves to their group in the constructor.
class TG2GroupItem {
public:
  // Adds the new item to `group` (parked when the group is walking). `group` may be null.
  explicit TG2GroupItem(TG2Group* group);
  // Unlinks the item from its group when it is still listed there, so an item freed by
  // its owner (or a constructor that failed half-way) never leaves a dangling entry.
  virtual ~TG2GroupItem();

  TG2GroupItem(const TG2GroupItem&) = delete;
  TG2GroupItem& operator=(const TG2GroupItem&) = delete;

  virtual void Render(int32_t pass);
  virtual void Update();
  // The kind the group files the item under for ItemsOfKind (0 .. TG2Group::kMaxKinds-1);
  // -1 files it under none. Read when the group rebuilds its kind lists, so a kind set
  // right after construction counts.
  virtual int32_t Kind() const { return -1; }

  // Marks the item for the group's next sweep; nothing else.
  void Die() { m_Dead = true; }

  bool Dead() const { return m_Dead; }
  void SetDead(bool dead) { m_Dead = dead; }

  int32_t Sort() const { return m_Sort; }
  // Stores the key and moves the item to its place by the new key.
  void SetSort(int32_t value);

  TG2Group* Group() const { return m_Group; }
  void SetGroup(TG2Group* group) { m_Group = group; }

private:
  friend class TG2Group;
  TG2Group* m_Group = nullptr;
  bool m_Dead = false;
  int32_t m_Sort = 0;
};

// The container of live game objects: ordered by sort key, updated and drawn in that
// order. Items may create items and die while the group walks its list.
// The passes a frame draws a group in, in this order: opaque meshes, blended ones,
// additive glows, and what lies over the scene. Items draw only in the passes they use.
enum TG2RenderPass : int32_t { PassSolid = 0, PassAlpha = 1, PassGlow = 2, PassOverlay = 3 };

class TG2Group {
public:
  static constexpr int32_t kMaxKinds = 16;

  // Called with an item just before the group frees it (sweep, FreeItems, destruction of
  // a parked item), so the owner of the group can drop references it keeps to it.
  using FreeHook = std::function<void(TG2GroupItem&)>;

  TG2Group() = default;
  // Frees the parked items; the listed ones are only let go (call FreeItems first to
  // release them).
  ~TG2Group();

  TG2Group(const TG2Group&) = delete;
  TG2Group& operator=(const TG2Group&) = delete;

  // Live items only; parked ones are not counted until the walk that made them ends.
  int32_t Count() const { return static_cast<int32_t>(m_List.size()); }
  TG2GroupItem* Items(int32_t index) const { return m_List[static_cast<size_t>(index)]; }

  // Inserts by sort key before every item with an equal key, or parks the item while a
  // walk runs.
  void Add(TG2GroupItem* item);
  // Unlinks the first occurrence without freeing it. grRedundantCall for a non-member.
  TG2Result Remove(TG2GroupItem* item);
  // Unlinks the item at `index` without freeing it. grInvalidCall outside the list.
  TG2Result Delete(int32_t index);

  // Updates every item in order and frees each one that is dead right after its own
  // update. Items added meanwhile join when the walk ends.
  void Update();
  void Render(int32_t pass);
  // Frees every listed item; parked ones stay. Called from inside a walk, the item being
  // updated is unlinked at once and freed when its Update returns.
  void FreeItems();

  // The live items of one kind, in list order (parked ones join when their walk ends), so
  // a check that wants the monsters or the shots need not look at everything else. Valid
  // until the list changes; the lists are rebuilt on the first call after a change.
  const std::vector<TG2GroupItem*>& ItemsOfKind(int32_t kind);
  // An item's Kind changed: it is refiled at the next ItemsOfKind.
  void KindChanged() { m_KindsStale = true; }

  bool Updating() const { return m_Updating; }
  int32_t PendingCount() const { return static_cast<int32_t>(m_NewItems.size()); }
  // Items added during the running walk, in the order they were added; they join the
  // list when the walk ends. Null outside 0..PendingCount()-1.
  TG2GroupItem* PendingItem(int32_t index) const {
    return index >= 0 && index < PendingCount() ? m_NewItems[size_t(index)] : nullptr;
  }

  void SetFreeHook(FreeHook hook) { m_FreeHook = std::move(hook); }

private:
  friend class TG2GroupItem;
  class WalkScope;

  void InsertSorted(TG2GroupItem* item);
  void MergePending();
  void FreeItem(TG2GroupItem* item);
  // Unlinks position `index` and keeps a running walk pointing at the right item.
  void UnlinkAt(size_t index);
  // Drops the item from either list without freeing it; used by the item's destructor.
  void Forget(TG2GroupItem* item);
  bool IsPending(const TG2GroupItem* item) const;

  std::vector<TG2GroupItem*> m_List;
  std::vector<TG2GroupItem*> m_NewItems;
  bool m_Updating = false;
  // The walk's cursor lives here so that unlinking during a walk can keep it right.
  size_t m_WalkIndex = 0;
  size_t m_WalkEnd = 0;
  bool m_WalkCurrentGone = false;
  // The item being updated when it emptied the group: freed once its Update is over.
  TG2GroupItem* m_HeldItem = nullptr;
  FreeHook m_FreeHook;
  std::array<std::vector<TG2GroupItem*>, kMaxKinds> m_ByKind;
  std::vector<TG2GroupItem*> m_NoItems;
  bool m_KindsStale = true;
};
