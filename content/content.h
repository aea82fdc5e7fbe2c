#pragma once

namespace engine { class Engine; }

namespace content {
// Adds the scenes and prefabs that are built from tables rather than written as files.
void AddBuiltContent(engine::Engine& engine);
}
