/*
 * Gives the schema the fields of a text by name; alignment is a plain int holding the values of
 * the Alignment enum.
 */
#include "engine/ui/text.h"

namespace engine {

void Text::Describe(Schema<Text>& s) {
    s.Doc("a text on the canvas");
    s.Field("text", &Text::text, "what it says");
    s.Field("fontSize", &Text::fontSize, "letter height in canvas units");
    s.Field("color", &Text::color, "colour of the letters");
    s.Field("alignment", &Text::alignment, "0 left, 1 centred, 2 right");
}

}  // namespace engine
