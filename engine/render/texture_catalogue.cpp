/*
 * Turns texture names into pixels and a way of laying them. A name belongs to one of three groups:
 * patterns the game has named, pictures it has added, and the engine's own pictures. Both
 * registering methods refuse a name held by another group, so a lookup can try the groups in turn
 * and find one answer.
 */
#include "engine/render/texture_catalogue.h"

#include <algorithm>

namespace engine {

namespace {

bool IsPicture(const std::string& name) {
    const auto& pictures = Texture::PictureNames();
    return std::find(pictures.begin(), pictures.end(), name) != pictures.end();
}

}  // namespace

// Naming a pattern again under the same name replaces its index, and one pattern may have several
// names.
bool TextureCatalogue::NamePattern(const std::string& name, int pattern) {
    if (name.empty() || pattern < 0 || pattern >= Texture::kPatternCount || IsPicture(name) || added_.count(name))
        return false;
    patterns_[name] = pattern;
    return true;
}

bool TextureCatalogue::AddPicture(const std::string& name, TexturePainter painter) {
    if (name.empty() || !painter || Exists(name)) return false;
    added_.emplace(name, std::move(painter));
    return true;
}

bool TextureCatalogue::Exists(const std::string& name) const {
    return patterns_.count(name) || added_.count(name) || IsPicture(name);
}

TextureImage TextureCatalogue::Make(const std::string& name) const {
    if (auto it = patterns_.find(name); it != patterns_.end()) return Texture::Pattern(it->second);
    if (auto it = added_.find(name); it != added_.end()) return Texture::Paint(it->second);
    return Texture::Picture(name);
}

// An unknown name also gets World; Exists tells the two apart.
TextureMapping TextureCatalogue::MappingOf(const std::string& name) const {
    return patterns_.count(name) ? TextureMapping::Mesh : TextureMapping::World;
}

// The game's names come first, sorted together; the engine's pictures follow in their own order.
std::vector<std::string> TextureCatalogue::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, pattern] : patterns_) names.push_back(name);
    for (const auto& [name, painter] : added_) names.push_back(name);
    std::sort(names.begin(), names.end());
    const auto& pictures = Texture::PictureNames();
    names.insert(names.end(), pictures.begin(), pictures.end());
    return names;
}

}  // namespace engine
