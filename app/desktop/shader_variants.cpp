/*
 * Each distinct defines text maps to one built shader, owned here and handed out as a plain
 * pointer. Init keeps only the source pointers, so both texts must outlive this object.
 */
#include "app/desktop/shader_variants.h"

namespace desktop {

void ShaderVariants::Init(const char* vertexSource, const char* fragmentBody) {
    vertex_ = vertexSource;
    fragment_ = fragmentBody;
}

Shader* ShaderVariants::Get(const std::string& defines, std::string& error) {
    auto it = built_.find(defines);
    if (it != built_.end()) return it->second.get();
    auto shader = std::make_unique<Shader>();
    std::string fragment = "#version 330 core\n" + defines + fragment_;
    if (!shader->Build(vertex_, fragment.c_str(), error)) return nullptr;
    // Only a successful build is stored, so a failing text is tried again at each call.
    return built_.emplace(defines, std::move(shader)).first->second.get();
}

}  // namespace desktop
