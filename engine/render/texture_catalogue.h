#pragma once
// The textures an engine's materials and images may name. The engine's pictures are there
// under their own names and tile in the world; the game adds pictures of its own (painted
// in code, like the engine's); the paint patterns have no names until the game gives them
// some, and are laid once over the mesh they are on. The front-end asks here for pixels
// and for how to lay them.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/texture.h"

namespace engine {

enum class TextureMapping {
    World,  // tiled in world coordinates: ground, walls, kerbs
    Mesh,   // the mesh's own coordinates
};

class TextureCatalogue {
public:
    // Gives paint pattern `pattern` (below Texture::kPatternCount) the name `name`; a
    // picture's name is refused.
    bool NamePattern(const std::string& name, int pattern);
    // Adds a picture of the game's under `name`; a name already taken is refused.
    bool AddPicture(const std::string& name, TexturePainter painter);

    bool Exists(const std::string& name) const;
    // The pixels of a named texture; an empty image for a name it does not know.
    TextureImage Make(const std::string& name) const;
    TextureMapping MappingOf(const std::string& name) const;
    std::vector<std::string> Names() const;

private:
    std::unordered_map<std::string, int> patterns_;
    std::unordered_map<std::string, TexturePainter> added_;
};

}  // namespace engine
