/*
 * Publishes a world-space label's text, letter colour and letter height to the reflection schema;
 * nothing is drawn here.
 */
#include "engine/render/text_mesh.h"

namespace engine {

void TextMesh::Describe(Schema<TextMesh>& s) {
    s.Doc("a text in the 3D world, such as a licence plate");
    s.Field("text", &TextMesh::text, "what it says");
    s.Field("color", &TextMesh::color, "colour of the letters");
    s.Field("characterSize", &TextMesh::characterSize, "letter height in metres");
}

}  // namespace engine
