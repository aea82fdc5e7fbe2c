#pragma once
// A map seen from straight above, drawn from its data: ground, paving, water, buildings,
// roads and, if asked, the levels' routes and the spawn points. North (+Z) is up and the
// picture spans the whole map, so a point (x, z) lies at column (x / size + 0.5) * pixels
// and row (0.5 - z / size) * pixels. The minimap of a level shows it; docs/maps has each
// map's picture with its routes.
#include "content/map_builder.h"
#include "engine/render/texture.h"

namespace content {

engine::TextureImage DrawMapPicture(const BuiltMap& map, int pixels, bool routes);

}  // namespace content
