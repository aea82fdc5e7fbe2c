/*
 * Compiles and links GLSL programs and sets their uniforms. Build joins two compiled stages into
 * program_; Location then remembers where each name lives, so GL is asked once per name.
 */
#include "app/desktop/shader.h"

#include <vector>

namespace desktop {

namespace {

// Returns 0 on failure, with the stage and the driver's log in `error`.
GLuint Compile(GLenum kind, const char* source, std::string& error) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok) return s;
    GLint length = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &length);
    // The extra zero byte ends the text even when the log is empty.
    std::vector<char> log(size_t(length) + 1);
    glGetShaderInfoLog(s, length, nullptr, log.data());
    error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
    glDeleteShader(s);
    return 0;
}

}  // namespace

Shader::~Shader() {
    if (program_) glDeleteProgram(program_);
}

bool Shader::Build(const char* vertexSource, const char* fragmentSource, std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // Attached shaders are only marked here and go away with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok) return true;
    char log[2048] = {};
    glGetProgramInfoLog(program_, sizeof log - 1, nullptr, log);
    error = std::string("shader link: ") + log;
    return false;
}

// A name the program does not use gives -1, which is remembered too. GL ignores writes to -1, so
// callers may set uniforms that a variant lacks.
GLint Shader::Location(const char* name) {
    auto it = locations_.find(name);
    if (it != locations_.end()) return it->second;
    GLint at = glGetUniformLocation(program_, name);
    locations_.emplace(name, at);
    return at;
}

void Shader::SetNormalMatrix(const char* name, const Mat4& model) {
    // Inverse transpose of the model's 3x3 keeps normals upright under non-uniform scale.
    Mat4 inv = model.InverseAffine();
    float n[9];
    // GL expects columns one after another; reading at(c, r) in place of at(r, c) does the
    // transpose.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) n[c * 3 + r] = inv.at(c, r);
    glUniformMatrix3fv(Location(name), 1, GL_FALSE, n);
}

}  // namespace desktop
