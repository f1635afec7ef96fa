#pragma once
// The goods of the collecting mode as models: one small model per kind, the templates the field
// is strewn with ("Goods/apple" ...) and the names of their pictures ("GoodsApple" in
// Sprites/ArtsForAsyncLoad/, which the art tool renders from the same models).
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/material.h"
#include "modes/collect_movable.h"

namespace boltsquad {

// Every kind that has a model, in the order of their values.
std::vector<MovableID> GoodsKinds();
// "Goods/<kind's name>".
std::string GoodsTemplatePath(MovableID kind);
// "Goods" and the kind's name capitalised: "GoodsWaterMellon".
std::string GoodsPictureName(MovableID kind);
// The kind's main colour, for what stands in for its picture.
Colour GoodsColour(MovableID kind);

// The kind's model under `parent`, about 0.5 across, standing on the parent's origin.
void BuildGoodsModel(SceneObject& parent, MovableID kind);
// A goods item on the field: the model, its MovableObject, an animator and a trigger volume.
void BuildGoodsItem(SceneObject& root, MovableID kind);
// Registers one template per kind; the content's registration calls it.
void RegisterGoodsTemplates();

}  // namespace boltsquad
