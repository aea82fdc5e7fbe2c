#pragma once
// The game's own pictures for its screens, painted in code like the engine's.
#include "engine/render/texture_catalogue.h"

namespace content {

void AddMenuPictures(engine::TextureCatalogue& textures);

}  // namespace content
