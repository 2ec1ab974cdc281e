#pragma once
#include <string>
#include <vector>

#include "engine/g2_core.h"

class TG2Res;

// A module listing resources by name. Lookups ignore case; among equal names the first
// added-at-lower-bound wins. Listing never owns exclusively: a resource listed by two
// managers survives FreeAll of either.
class TG2ResMgr : public TG2Module {
public:
  ~TG2ResMgr() override;
  TG2Result Finalize() override;

  size_t Count() const { return m_Resources.size(); }
  TG2Res* At(size_t index) const { return index < m_Resources.size() ? m_Resources[index] : nullptr; }
  // The first resource whose upper-cased name equals the upper-cased `name`, else null.
  TG2Res* Find(const std::string& name) const;
  // Inserts at the lower bound of its key and records this manager in the resource.
  // A resource already listed here is not added twice.
  void Add(TG2Res* res);
  // Unlinks both ways; frees nothing.
  void Remove(TG2Res* res);
  void Delete(size_t index);
  // Frees every resource listed only here; unlinks the shared ones; empties the list.
  void FreeAll();

protected:
  std::vector<TG2Res*> m_Resources;

private:
  friend class TG2Res;
  size_t LowerBound(const std::u16string& key) const;
  void Reinsert(TG2Res* res);
};
