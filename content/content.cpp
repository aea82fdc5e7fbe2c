#include "content/content.h"

#include "engine/core/engine.h"

namespace content {

void AddBuiltContent(engine::Engine&) {}

}  // namespace content
