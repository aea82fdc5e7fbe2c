#pragma once
#include <string>

namespace engine { class Engine; }

namespace content {
// Adds the scenes and prefabs that are built from tables rather than written as files, and
// names the body textures.
void AddBuiltContent(engine::Engine& engine);

// The body textures that garage and level scenes list: the engine's paint patterns, as
// "Body0", "Body1", ...
std::string BodyTextureName(int pattern);
void NameBodyTextures(engine::Engine& engine);
}
