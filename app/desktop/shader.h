/*
 * Owns one GL program and sets its uniforms by name; Build must succeed before the other calls are
 * of use.
 */
#pragma once
// A linked GLSL program with its uniforms looked up once by name.
#include <string>
#include <unordered_map>

#include "app/desktop/gl.h"
#include "app/desktop/mat4.h"

namespace desktop {

class Shader {
public:
    Shader() = default;
    ~Shader();
    // A copy would hold the same program, and both destructors would delete it.
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    // False with the compiler's log in `error`.
    bool Build(const char* vertexSource, const char* fragmentSource, std::string& error);
    void Use() const { glUseProgram(program_); }
    GLint Location(const char* name);

    // The Set calls write to the program in use, so Use must come first.
    void Set(const char* name, int v) { glUniform1i(Location(name), v); }
    void Set(const char* name, float v) { glUniform1f(Location(name), v); }
    void Set(const char* name, float x, float y) { glUniform2f(Location(name), x, y); }
    void Set(const char* name, engine::Vec3 v) { glUniform3f(Location(name), v.x, v.y, v.z); }
    void Set(const char* name, engine::Color c) { glUniform4f(Location(name), c.r, c.g, c.b, c.a); }
    void Set(const char* name, const Mat4& m) { glUniformMatrix4fv(Location(name), 1, GL_FALSE, m.m); }
    void SetNormalMatrix(const char* name, const Mat4& model);

private:
    // Stays 0 until Build, and the destructor then has nothing to delete.
    GLuint program_ = 0;
    // Locations belong to one linked program, so they are kept per object.
    std::unordered_map<std::string, GLint> locations_;
};

}  // namespace desktop
