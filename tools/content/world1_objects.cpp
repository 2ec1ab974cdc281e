#include "tools/content/world1_objects.h"

namespace content {
ObjectFlags DecorationObjectFlags(int) { return {}; }
}  // namespace content
