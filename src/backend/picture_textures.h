#pragma once
// The GL textures of the pictures the scene shows, each uploaded once, the first time a frame
// draws it, and let go when no frame has drawn it for a while. A texture is kept by the picture's
// address with a weak reference, so a new picture that takes a freed one's address is uploaded
// afresh rather than drawn with the old pixels.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "backend/gl_api.h"

#include "engine/core/picture.h"

namespace boltsquad {

class PictureTextures {
public:
    PictureTextures() = default;
    ~PictureTextures();
    PictureTextures(const PictureTextures&) = delete;
    PictureTextures& operator=(const PictureTextures&) = delete;

    // The picture's texture, uploaded now if it has none yet; 0 when it cannot be made.
    GLuint TextureFor(const PictureRef& picture, std::int64_t frame);
    // Lets go of the textures of pictures that no frame drew for `frames` frames, or that are gone.
    void ReleaseUnused(std::int64_t frame, std::int64_t frames = 600);
    // Textures made since the renderer started (a picture drawn for many frames counts once).
    int UploadCount() const { return _uploads; }
    int Count() const { return static_cast<int>(_textures.size()); }

private:
    struct Entry {
        std::weak_ptr<const boltsquad::Picture> Source;
        GLuint Texture = 0;
        std::int64_t LastUsed = 0;
    };
    std::unordered_map<const Picture*, Entry> _textures;
    int _uploads = 0;
};

// The picture's pixels with their colour multiplied by their alpha, so that filtering between a
// picture's opaque and clear pixels (and its smaller mipmap levels) does not darken the edges.
std::vector<std::uint8_t> PremultipliedPixels(const Picture& picture);

}  // namespace boltsquad
