/*
 * WriteWorld1 has an empty body and leaves the tree untouched.
 */
#include "tools/content/world1_tiles.h"

#include "tools/content/content_tree.h"

namespace content {
void WriteWorld1(ContentTree&) {}
}  // namespace content
