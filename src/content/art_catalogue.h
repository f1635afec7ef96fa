#pragma once
// The pictures the game ships, each made from the game's own models by the art tool
// (`boltsquad art`, scripts/make-art): a scene with one model (or a few) in front of a camera,
// drawn by the game's renderer and written as a PNG. The catalogue lists them in groups; a new
// model gets its picture by a piece added to a group (or a new group added to ArtCatalogue),
// and the tool is run again.
#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace boltsquad {

class Engine;
class SceneObject;

// Where the camera looks from: turned `Yaw` degrees about the vertical from straight ahead of the
// model (its +z side), raised `Pitch` degrees, with a vertical field of view of `FieldOfView`.
struct ArtView {
    float Yaw = 25;
    float Pitch = 14;
    float FieldOfView = 24;
    float Margin = 0.06f;  // of the picture's side, kept clear on each side of the model
    // The share of the model's height, from its feet, that the framing leaves out: 0 frames the
    // whole model, 0.4 its upper part (a bust, which reads better at an icon's small sizes).
    float CropBelow = 0;
};

struct ArtPiece {
    std::string File;  // relative to the repository's root
    int Size = 256;    // pixels, square
    // A transparent background; otherwise the game's sky and ground stand behind the model.
    bool Clear = true;
    // Builds the model under `stage`, which stands at the origin.
    std::function<void(SceneObject& stage)> Build;
    ArtView View;
};

// Where the interface's pictures go: assets/Sprites/ArtsForAsyncLoad/, as the resource loader
// finds them.
inline constexpr const char* ArtsForAsyncLoadFolder = "assets/Sprites/ArtsForAsyncLoad/";

// Every picture the tool makes: the fighters' and the enemies' portraits, the puzzle's picture,
// the shop's furniture, the collecting mode's goods and the desktop icon at each of its sizes.
std::vector<ArtPiece> ArtCatalogue();

// Builds `piece`'s scene in `engine` (whose content is registered): the model, and a camera that
// frames it for a picture of `pixels` pixels square.
void StageArt(Engine& engine, const ArtPiece& piece, int pixels);

}  // namespace boltsquad
