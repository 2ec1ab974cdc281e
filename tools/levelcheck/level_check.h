#pragma once
// The checker lives with the level code so the editor shows the same verdict.
#include "game/level/level_check.h"
