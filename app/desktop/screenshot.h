#pragma once
// Saving what is on screen. Only a ".png" name is written, and it is written to a temporary
// file beside it first, so a half-written picture never takes the name.
#include <string>

#include "engine/render/texture.h"

namespace desktop {

// The pixels of the framebuffer `fbo` (rows from the top).
engine::TextureImage ReadFramebuffer(unsigned fbo, int width, int height);
bool SavePng(const engine::TextureImage& image, const std::string& file, std::string& error);

}  // namespace desktop
