/*
 * Reads a framebuffer into an image and stores an image as a PNG. SavePng writes everything to a
 * draft in the target's own folder and renames it only after the write and the close have both
 * succeeded, so an older picture survives a failure.
 */
#include "app/desktop/screenshot.h"

#include <stb_image_write.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "app/desktop/gl.h"

namespace desktop {

engine::TextureImage ReadFramebuffer(unsigned fbo, int width, int height) {
    engine::TextureImage img;
    img.width = width;
    img.height = height;
    img.rgba.resize(size_t(width) * size_t(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    // Rows are packed without padding, as the buffer's size assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    // GL's rows run from the bottom.
    size_t row = size_t(width) * 4;
    // With an odd height the middle row stays put: of 5 rows, 0 swaps with 4 and 1 with 3.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(img.rgba.begin() + long(size_t(y) * row), img.rgba.begin() + long(size_t(y + 1) * row),
                         img.rgba.begin() + long(size_t(height - 1 - y) * row));
    // Alpha left by blending would make parts of the picture see-through.
    for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    return img;
}

bool SavePng(const engine::TextureImage& image, const std::string& file, std::string& error) {
    std::filesystem::path path(file);
    if (path.extension() != ".png") {
        error = "a screenshot is saved as a .png file, not '" + file + "'";
        return false;
    }
    std::error_code ec;
    // Looks at the name itself, so a symbolic link is refused even if it leads to a regular file.
    auto type = std::filesystem::symlink_status(path, ec).type();
    if (type != std::filesystem::file_type::not_found && type != std::filesystem::file_type::regular) {
        error = "cannot save " + file + ": it is there and is not a regular file";
        return false;
    }
    // A fresh file of a name nobody can guess, made only if it does not exist: a link planted
    // under a fixed temporary name would send the picture wherever it points.
    std::string draft = (path.has_parent_path() ? path.parent_path() / "" : std::filesystem::path()).string() + "." +
                        path.filename().string() + "-XXXXXX";
    int fd = mkstemp(draft.data());
    if (fd < 0) {
        error = "cannot write beside " + file + ": " + std::strerror(errno);
        return false;
    }
    // mkstemp makes the file readable by its owner only.
    fchmod(fd, 0644);
    struct Sink {
        int fd;
        bool ok = true;
    } sink{fd};
    auto write = [](void* context, void* data, int size) {
        auto* out = static_cast<Sink*>(context);
        const char* bytes = static_cast<const char*>(data);
        for (int done = 0; out->ok && done < size;) {
            // One call may take only part of the bytes, so the rest is offered again; after an
            // error all further chunks are skipped.
            ssize_t n = ::write(out->fd, bytes + done, size_t(size - done));
            out->ok = n > 0;
            done += out->ok ? int(n) : 0;
        }
    };
    bool written = stbi_write_png_to_func(write, &sink, image.width, image.height, 4, image.rgba.data(), image.width * 4) &&
                   sink.ok;
    // close comes first in the expression so that it runs even after a failed write, and it can
    // itself report a late write error.
    written = close(fd) == 0 && written;
    if (!written || std::rename(draft.c_str(), file.c_str()) != 0) {
        error = "cannot save " + file + (written ? std::string(": ") + std::strerror(errno) : std::string());
        unlink(draft.c_str());
        return false;
    }
    return true;
}

}  // namespace desktop
