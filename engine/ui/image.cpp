/*
 * Only describes the picture's fields to the schema; no drawing or press handling happens here.
 */
#include "engine/ui/image.h"

namespace engine {

void Image::Describe(Schema<Image>& s) {
    s.Doc("a picture or a coloured panel on the canvas");
    s.Field("sprite", &Image::sprite, "name of the picture shown; empty for a plain panel");
    s.Field("color", &Image::color, "tint, or the panel's colour");
}

}  // namespace engine
