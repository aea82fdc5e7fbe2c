#pragma once
// The OpenGL 3.3 core entry points, resolved by libGL at link time.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
