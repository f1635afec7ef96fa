/*
 * Keeps a cache from pictures to GL textures. TextureFor premultiplies and uploads a picture on
 * first use and stamps its entry with the frame number at each request; ReleaseUnused compares
 * those stamps with the current frame. Both must count frames on the same scale, and all GL work
 * here, the destructor's included, needs the context current.
 */
#include "backend/picture_textures.h"

#include "engine/core/log.h"

namespace boltsquad {

PictureTextures::~PictureTextures() {
    for (auto& [key, entry] : _textures)
        if (entry.Texture) glDeleteTextures(1, &entry.Texture);
}

std::vector<std::uint8_t> PremultipliedPixels(const Picture& picture) {
    std::vector<std::uint8_t> out(picture.Pixels);
    for (std::size_t i = 0; i + 3 < out.size(); i += 4) {
        const unsigned a = out[i + 3];
        for (std::size_t c = 0; c < 3; ++c)
            out[i + c] = static_cast<std::uint8_t>((out[i + c] * a + 127) / 255);
    }
    return out;
}

GLuint PictureTextures::TextureFor(const PictureRef& picture, std::int64_t frame) {
    // The byte count must match the dimensions, because glTexImage2D reads width times height
    // times 4 bytes whatever the buffer holds.
    if (!picture || picture->Width <= 0 || picture->Height <= 0 ||
        picture->Pixels.size() != static_cast<std::size_t>(picture->Width) * picture->Height * 4)
        return 0;
    Entry& entry = _textures[picture.get()];
    entry.LastUsed = frame;
    // If the address now belongs to a new picture, the old weak reference no longer locks to it,
    // and the upload below reuses the same texture name.
    if (entry.Texture && entry.Source.lock() == picture) return entry.Texture;
    if (!entry.Texture) glGenTextures(1, &entry.Texture);
    entry.Source = picture;
    ++_uploads;
    const std::vector<std::uint8_t> pixels = PremultipliedPixels(*picture);
    // Clears errors left by earlier GL calls, so that the check after the upload reports only its
    // own.
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindTexture(GL_TEXTURE_2D, entry.Texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture->Width, picture->Height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.data());
    // The minifying filter samples between mipmap levels, so the texture would be incomplete
    // without them.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (glGetError() != GL_NO_ERROR)
        Log::Warning("backend: the picture \"" + picture->Path + "\" could not be made a texture");
    return entry.Texture;
}

void PictureTextures::ReleaseUnused(std::int64_t frame, std::int64_t frames) {
    for (auto it = _textures.begin(); it != _textures.end();) {
        // With 600 frames, a picture last drawn in frame 100 is kept through frame 700 and goes at
        // 701. If it is drawn again later it is uploaded anew and counted again.
        if (frame - it->second.LastUsed > frames || it->second.Source.expired()) {
            if (it->second.Texture) glDeleteTextures(1, &it->second.Texture);
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace boltsquad
