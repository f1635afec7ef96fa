/*
 * Runs the load as two chained routines: a delay routine started on the first frame, whose
 * callback starts the one that walks the list. An item that can't be filled is logged and passed
 * over, so it never holds up those behind it.
 */
#include "screens/resource_loader.h"

#include "core/component_extensions.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace boltsquad {

void ResourceLoader::OnFirstFrame() {
    StartRoutine(ComponentExtensions::DoAfterSeconds(
        *this, [this] { StartRoutine(LoadItems()); }, StartDelay, "ResourceLoader"));
}

void ResourceLoader::OnDisable() { StopAllRoutines(); }

bool ResourceLoader::IsNameInsideFolder(const std::string& spriteName) {
    return !spriteName.empty() && spriteName.front() != '/' && spriteName.find("..") == std::string::npos &&
           spriteName.find('\\') == std::string::npos;
}

Routine ResourceLoader::LoadItems() {
    // The list is read by index, so an item added while the loading runs is loaded in its turn.
    for (std::size_t i = 0; i < Items.size(); ++i) {
        // No wait precedes item 0: with the default delays, three items load about 0.2, 0.3 and
        // 0.4 s after the first frame.
        if (i > 0) co_await WaitSeconds{_delay};
        LoadItem(i);
    }
    // Reached at once for an empty list, and not reached if OnDisable stops the routine first.
    _finished = true;
}

void ResourceLoader::LoadItem(std::size_t index) {
    const ArtForImageItem& item = Items[index];
    Image* image = item.Image.Get();
    if (!image) {
        Log::Warning("ResourceLoader: the image of item " + std::to_string(index) + " (\"" + item.SpriteName +
                     "\") is gone; skipped");
        return;
    }
    if (!IsNameInsideFolder(item.SpriteName)) {
        Log::Warning("ResourceLoader: refusing the picture name \"" + item.SpriteName + "\" of item " +
                     std::to_string(index) + ": it must name a file inside " + ARTS_FOR_LOAD_PATH);
        image->Picture = nullptr;
        return;
    }
    image->Picture = Resources::LoadPicture(ARTS_FOR_LOAD_PATH + item.SpriteName);
}

}  // namespace boltsquad
