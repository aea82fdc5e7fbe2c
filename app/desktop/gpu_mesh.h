#pragma once
// A mesh uploaded once into a vertex array, and drawn as often as needed.
#include "app/desktop/gl.h"
#include "app/desktop/mesh_data.h"

namespace desktop {

class GpuMesh {
public:
    GpuMesh() = default;
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    void Upload(const MeshData& data);
    void Draw() const;
    int count() const { return count_; }  // indices

private:
    GLuint vao_ = 0, vbo_ = 0, ebo_ = 0;
    GLsizei count_ = 0;
};

}  // namespace desktop
