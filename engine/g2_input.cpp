#include "engine/g2_input.h"

TG2Result TG2PlugInput::Initialize(TG2Core* core) {
  TG2Result r = TG2Plug::Initialize(core);
  if (G2ResFail(r)) return r;
  m_Input = static_cast<TG2Input*>(Engine());
  return grOk;
}

TG2Result TG2Input::DoInitialize() { return grOk; }

void TG2Input::DoFinalize() {}
