#include "engine/g2_group.h"

#include <algorithm>

// ---- TG2GroupItem ---------------------------------------------------------------------

TG2GroupItem::TG2GroupItem(TG2Group* group) : m_Group(group) {
  if (m_Group) m_Group->Add(this);
}

TG2GroupItem::~TG2GroupItem() {
  // The group clears m_Group before it frees an item itself, so this only runs for items
  // freed behind the group's back.
  if (m_Group) m_Group->Forget(this);
}

void TG2GroupItem::Render(int32_t) {}
void TG2GroupItem::Update() {}

void TG2GroupItem::SetSort(int32_t value) {
  m_Sort = value;
  TG2Group* group = m_Group;
  // A parked item takes its place by key when it is merged.
  if (!group || group->IsPending(this)) return;
  if (G2ResOk(group->Remove(this))) group->Add(this);
}

// ---- TG2Group -------------------------------------------------------------------------

// Ends a walk however it is left: a failing item must not leave the group walking, or
// every later Add would be parked for good.
class TG2Group::WalkScope {
public:
  explicit WalkScope(TG2Group& g) : m_G(g) {
    m_G.m_Updating = true;
    m_G.m_WalkIndex = 0;
    m_G.m_WalkEnd = m_G.m_List.size();
  }
  ~WalkScope() {
    m_G.m_Updating = false;
    m_G.m_WalkIndex = m_G.m_WalkEnd = 0;
    // An item that emptied the group and then failed never returned to the walk: it is
    // still held, and the flag must not reach the next walk's unlinked item.
    if (TG2GroupItem* held = m_G.m_HeldItem) {
      m_G.m_HeldItem = nullptr;
      try {
        m_G.FreeItem(held);
      } catch (...) {
        // A destructor or free hook failing while a failure unwinds: let the first one win.
      }
    }
    try {
      m_G.MergePending();
    } catch (...) {
      // Out of memory while merging: the rest stay parked and join after the next walk.
    }
  }
  WalkScope(const WalkScope&) = delete;
  WalkScope& operator=(const WalkScope&) = delete;

private:
  TG2Group& m_G;
};

TG2Group::~TG2Group() {
  for (TG2GroupItem* item : m_List) item->m_Group = nullptr;
  m_List.clear();
  m_KindsStale = true;
  std::vector<TG2GroupItem*> pending;
  pending.swap(m_NewItems);
  for (TG2GroupItem* item : pending) FreeItem(item);
}

void TG2Group::InsertSorted(TG2GroupItem* item) {
  // Lower bound: a new item goes before every item with an equal key, so equal keys are
  // held newest first.
  auto pos = std::lower_bound(m_List.begin(), m_List.end(), item->m_Sort,
                              [](const TG2GroupItem* a, int32_t key) { return a->m_Sort < key; });
  m_List.insert(pos, item);
  m_KindsStale = true;
}

void TG2Group::Add(TG2GroupItem* item) {
  if (!item) return;
  item->m_Group = this;
  if (m_Updating) {
    m_NewItems.push_back(item);
    return;
  }
  InsertSorted(item);
}

void TG2Group::MergePending() {
  // Items added by a destructor or hook while merging land in m_NewItems again and are
  // picked up by the next round of this loop.
  while (!m_NewItems.empty()) {
    std::vector<TG2GroupItem*> batch;
    batch.swap(m_NewItems);
    for (size_t i = 0; i < batch.size(); ++i) {
      try {
        InsertSorted(batch[i]);
      } catch (...) {
        m_NewItems.insert(m_NewItems.begin(), batch.begin() + static_cast<std::ptrdiff_t>(i), batch.end());
        throw;
      }
    }
  }
}

void TG2Group::UnlinkAt(size_t index) {
  m_List.erase(m_List.begin() + static_cast<std::ptrdiff_t>(index));
  m_KindsStale = true;
  if (!m_Updating) return;
  if (index < m_WalkIndex) {
    --m_WalkIndex;
    --m_WalkEnd;
  } else if (index == m_WalkIndex) {
    m_WalkCurrentGone = true;
    --m_WalkEnd;
  } else if (index < m_WalkEnd) {
    --m_WalkEnd;
  }
}

TG2Result TG2Group::Remove(TG2GroupItem* item) {
  auto it = std::find(m_List.begin(), m_List.end(), item);
  if (it == m_List.end()) return grRedundantCall;
  UnlinkAt(static_cast<size_t>(it - m_List.begin()));
  // The item no longer belongs here; its owner frees it, and its destructor must not
  // reach back into this group (which may be gone by then).
  item->m_Group = nullptr;
  return grOk;
}

TG2Result TG2Group::Delete(int32_t index) {
  if (index < 0 || index >= Count()) return grInvalidCall;
  TG2GroupItem* item = m_List[static_cast<size_t>(index)];
  UnlinkAt(static_cast<size_t>(index));
  item->m_Group = nullptr;
  return grOk;
}

void TG2Group::Forget(TG2GroupItem* item) {
  auto it = std::find(m_List.begin(), m_List.end(), item);
  if (it != m_List.end()) {
    UnlinkAt(static_cast<size_t>(it - m_List.begin()));
    return;
  }
  auto p = std::find(m_NewItems.begin(), m_NewItems.end(), item);
  if (p != m_NewItems.end()) m_NewItems.erase(p);
}

bool TG2Group::IsPending(const TG2GroupItem* item) const {
  return std::find(m_NewItems.begin(), m_NewItems.end(), item) != m_NewItems.end();
}

void TG2Group::FreeItem(TG2GroupItem* item) {
  if (m_FreeHook) m_FreeHook(*item);
  item->m_Group = nullptr;
  delete item;
}

void TG2Group::Update() {
  // A nested walk would reuse the cursor of the running one.
  if (m_Updating) return;
  WalkScope walk(*this);
  while (m_WalkIndex < m_WalkEnd) {
    TG2GroupItem* item = m_List[m_WalkIndex];
    m_WalkCurrentGone = false;
    item->Update();
    if (m_WalkCurrentGone) {
      // Unlinked during its own update; the cursor already points at the next item.
      if (m_HeldItem == item) {
        m_HeldItem = nullptr;
        FreeItem(item);
      }
      continue;
    }
    if (item->m_Dead) {
      UnlinkAt(m_WalkIndex);
      FreeItem(item);
    } else {
      ++m_WalkIndex;
    }
  }
}

const std::vector<TG2GroupItem*>& TG2Group::ItemsOfKind(int32_t kind) {
  static_assert(kMaxKinds > 0);
  if (m_KindsStale) {
    // Rebuilt in one pass over the list, so each kind keeps the list's order.
    for (auto& v : m_ByKind) v.clear();
    for (TG2GroupItem* item : m_List) {
      const int32_t k = item->Kind();
      if (k >= 0 && k < kMaxKinds) m_ByKind[static_cast<size_t>(k)].push_back(item);
    }
    m_KindsStale = false;
  }
  if (kind < 0 || kind >= kMaxKinds) return m_NoItems;
  return m_ByKind[static_cast<size_t>(kind)];
}

void TG2Group::Render(int32_t pass) {
  // Dead items that have not been swept yet are still drawn.
  for (size_t i = 0; i < m_List.size(); ++i) m_List[i]->Render(pass);
}

void TG2Group::FreeItems() {
  while (!m_List.empty()) {
    TG2GroupItem* item = m_List.front();
    const bool current = m_Updating && !m_WalkCurrentGone && m_WalkIndex == 0;
    UnlinkAt(0);
    if (current) {
      // The item being updated asked for this: it is still running, so it is freed
      // when its Update returns.
      item->m_Group = nullptr;
      m_HeldItem = item;
    } else {
      FreeItem(item);
    }
  }
}
