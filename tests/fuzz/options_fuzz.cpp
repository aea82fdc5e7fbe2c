// Any command line: the input is the arguments, each ended by a NUL byte.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/options.h"

// Splits the input at NUL bytes into arguments behind a fixed program name, then gives
// ParseOptions a count and a null-terminated argv.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args{"drift"};
    std::string current;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(std::move(current));
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    // Text after the last NUL still counts as an argument.
    if (!current.empty()) args.push_back(std::move(current));
    std::vector<char*> argv;
    // Pointers are taken once args is complete, since growing it could move the strings.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    app::Options options;
    std::string error;
    app::ParseOptions(static_cast<int>(args.size()), argv.data(), options, error);
    return 0;
}
