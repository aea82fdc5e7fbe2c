#include <gtest/gtest.h>

#include "app/game_setup.h"

int main(int argc, char** argv) {
    app::RegisterAllComponents();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
