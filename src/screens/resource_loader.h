#pragma once
// Fills interface images with their pictures a little after the scene starts, one picture at a
// time, so the first frames of a scene never wait for artwork: 0.2 s after the loader's first
// frame the first item's picture is set, then one more every `_delay` seconds, in list order.
// The pictures come from the asset folder's "Sprites/ArtsForAsyncLoad/" by name. Until its
// picture is set (and when it has none) an image shows its named shape.
//
// Disabling or destroying the loader stops the loading where it is; the items not reached keep
// their shapes.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/ui/ui_image.h"

namespace boltsquad {

struct ArtForImageItem {
    Handle<boltsquad::Image> Image;  // the image to fill
    std::string SpriteName;          // the picture's name inside the folder, without ".png"
};

class ResourceLoader : public ComponentOf<ResourceLoader> {
public:
    static constexpr const char* ARTS_FOR_LOAD_PATH = "Sprites/ArtsForAsyncLoad/";
    // Seconds from the first frame to the first picture.
    static constexpr float StartDelay = 0.2f;

    ResourceLoader() = default;

    float _delay = 0.1f;  // seconds to wait after each picture
    std::vector<ArtForImageItem> Items;

    void OnFirstFrame() override;
    // The loading is the loader's own routine; a disabled component keeps its routines unless
    // they are stopped, so they are.
    void OnDisable() override;

    // Whether the loading has gone past the last item.
    bool Finished() const { return _finished; }

    // A name that stays inside the folder: not empty, not absolute, no ".." and no backslash.
    static bool IsNameInsideFolder(const std::string& spriteName);

private:
    Routine LoadItems();
    void LoadItem(std::size_t index);

    bool _finished = false;
};

}  // namespace boltsquad
