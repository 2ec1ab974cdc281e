#pragma once
#include <string>
#include <vector>

#include "engine/g2_core.h"

class TG2ResMgr;

// A named resource. Managers keep resources sorted by NameCache, the name upper-cased one
// character at a time, so lookups ignore case; a resource may be listed by several
// managers, and each knows which.
class TG2Res : public TG2HighClass {
public:
  TG2Res() = default;
  // Leaves every manager that lists it, then finalises.
  ~TG2Res() override;
  TG2Res(const TG2Res&) = delete;
  TG2Res& operator=(const TG2Res&) = delete;

  const std::string& Name() const { return m_Name; }
  // Rebuilds the sort key and moves the resource to its new place in each manager.
  void SetName(const std::string& name);
  const std::u16string& NameCache() const { return m_NameCache; }
  const std::vector<TG2ResMgr*>& Mgrs() const { return m_Mgrs; }

  // The sort key of a name: Unicode code units of the Windows-1252 characters, each
  // upper-cased on its own.
  static std::u16string MakeNameCache(const std::string& name);

  // Device notifications forwarded by the managers that hold device objects.
  virtual void OnDeviceLost() {}
  virtual void OnDeviceReset() {}

protected:
  std::string m_Name;

private:
  friend class TG2ResMgr;
  std::u16string m_NameCache;
  std::vector<TG2ResMgr*> m_Mgrs;
};
