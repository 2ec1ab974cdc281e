/*
 * Keeps resource pointers sorted by upper-cased name so that Find can use a binary search. Add and
 * Remove update both sides of the link, this list and the resource's list of managers; a
 * resource's destructor relies on its side to leave each manager.
 */
#include "engine/g2_res_mgr.h"

#include <algorithm>

#include "engine/g2_res.h"

TG2ResMgr::~TG2ResMgr() {
  // Any derived part is already destroyed here, so a derived Finalize cannot run from this point.
  if (m_Initialized) TG2ResMgr::Finalize();
  // Whatever is still listed (a manager that never initialised) is only unlinked.
  while (!m_Resources.empty()) Remove(m_Resources.back());
}

TG2Result TG2ResMgr::Finalize() {
  TG2Result r = TG2Module::Finalize();
  if (G2ResFail(r)) return r;
  FreeAll();
  return grOk;
}

size_t TG2ResMgr::LowerBound(const std::u16string& key) const {
  auto it = std::lower_bound(m_Resources.begin(), m_Resources.end(), key,
                             [](const TG2Res* r, const std::u16string& k) { return r->NameCache() < k; });
  return size_t(it - m_Resources.begin());
}

TG2Res* TG2ResMgr::Find(const std::string& name) const {
  std::u16string key = TG2Res::MakeNameCache(name);
  size_t i = LowerBound(key);
  if (i < m_Resources.size() && m_Resources[i]->NameCache() == key) return m_Resources[i];
  return nullptr;
}

void TG2ResMgr::Add(TG2Res* res) {
  if (!res || std::find(m_Resources.begin(), m_Resources.end(), res) != m_Resources.end()) return;
  // The lower bound lies before equal keys, so a later resource of the same name goes in front and
  // Find returns it.
  m_Resources.insert(m_Resources.begin() + std::ptrdiff_t(LowerBound(res->NameCache())), res);
  res->m_Mgrs.push_back(this);
}

void TG2ResMgr::Remove(TG2Res* res) {
  auto it = std::find(m_Resources.begin(), m_Resources.end(), res);
  if (it == m_Resources.end()) return;
  m_Resources.erase(it);
  auto& mgrs = res->m_Mgrs;
  mgrs.erase(std::remove(mgrs.begin(), mgrs.end(), this), mgrs.end());
}

void TG2ResMgr::Delete(size_t index) {
  if (index < m_Resources.size()) Remove(m_Resources[index]);
}

void TG2ResMgr::Reinsert(TG2Res* res) {
  auto it = std::find(m_Resources.begin(), m_Resources.end(), res);
  if (it == m_Resources.end()) return;
  // Erased before the new search, since the changed key may break the sorted order that LowerBound
  // needs.
  m_Resources.erase(it);
  m_Resources.insert(m_Resources.begin() + std::ptrdiff_t(LowerBound(res->NameCache())), res);
}

void TG2ResMgr::FreeAll() {
  // Work on a copy: deleting a resource unlinks it from this list.
  std::vector<TG2Res*> list = m_Resources;
  for (TG2Res* res : list) {
    if (res->Mgrs().size() > 1) Remove(res);
    else delete res;
  }
  m_Resources.clear();
}
