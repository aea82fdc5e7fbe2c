#include <dlfcn.h>
#include <gtest/gtest.h>


int main(int argc, char** argv) {
    // The GL driver is unloaded when a window closes, and the leak checker then cannot name
    // the driver's own leftovers to set them aside. Keeping it loaded lets it.
    for (const char* driver : {"libudev.so.1", "libEGL.so.1", "libEGL_mesa.so.0", "libGLX_mesa.so.0", "libgbm.so.1", "libglapi.so.0",
                               "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
        dlopen(driver, RTLD_NOW | RTLD_NODELETE);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
