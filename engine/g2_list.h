#pragma once
#include <cstddef>
#include <memory>
#include <vector>

// A list that owns its items and frees them when it goes.
template <class T>
class TG2List {
public:
  void Add(std::unique_ptr<T> item) { m_Items.push_back(std::move(item)); }
  size_t Count() const { return m_Items.size(); }
  T* operator[](size_t i) const { return m_Items[i].get(); }
  // Removes the item without freeing it.
  std::unique_ptr<T> Extract(const T* item) {
    for (size_t i = 0; i < m_Items.size(); ++i) {
      if (m_Items[i].get() == item) {
        auto p = std::move(m_Items[i]);
        m_Items.erase(m_Items.begin() + std::ptrdiff_t(i));
        return p;
      }
    }
    return nullptr;
  }
  void Delete(size_t i) { m_Items.erase(m_Items.begin() + std::ptrdiff_t(i)); }
  // Frees every item, then empties the list.
  void FreeItems() {
    auto items = std::move(m_Items);
    m_Items.clear();
    items.clear();
  }
  auto begin() const { return m_Items.begin(); }
  auto end() const { return m_Items.end(); }

private:
  std::vector<std::unique_ptr<T>> m_Items;
};

// A growable array of references with a separate count: emptied by resetting the count,
// so the storage is reused from frame to frame.
template <class T>
class TG2QuickList {
public:
  static constexpr size_t kGrowBy = 32;

  void Add(T* item) {
    if (m_Count >= m_Items.size()) m_Items.resize(m_Items.size() + kGrowBy, nullptr);
    m_Items[m_Count++] = item;
  }
  void Clear() { m_Count = 0; }
  size_t Count() const { return m_Count; }
  size_t Capacity() const { return m_Items.size(); }
  T* operator[](size_t i) const { return m_Items[i]; }

private:
  std::vector<T*> m_Items;
  size_t m_Count = 0;
};
