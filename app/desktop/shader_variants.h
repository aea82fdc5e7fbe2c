#pragma once
// One shader source built with different #define lines, each variant made the first time
// it is asked for. A software rasteriser runs both sides of every branch, so a switch that
// holds for a whole draw (a texture or not, shadows or not) is a variant, not an `if`.
#include <map>
#include <memory>
#include <string>

#include "app/desktop/shader.h"

namespace desktop {

class ShaderVariants {
public:
    // `fragmentBody` has no #version line; the defines go between it and the body.
    void Init(const char* vertexSource, const char* fragmentBody);
    // `defines` such as "#define SHADOWS 2\n"; null (with `error` set) when it does not build.
    Shader* Get(const std::string& defines, std::string& error);

private:
    const char* vertex_ = nullptr;
    const char* fragment_ = nullptr;
    std::map<std::string, std::unique_ptr<Shader>> built_;
};

}  // namespace desktop
