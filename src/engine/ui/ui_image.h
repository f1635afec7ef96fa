#pragma once
// An image: a picture scaled to its rectangle, or, while it has none, the shape its sprite's
// name chooses (a flat colour when the name is empty), tinted by its colour. A filled image
// shows only the part FillAmount of its rectangle, from the fill origin along the fill method.
#include <string>

#include "engine/core/picture.h"
#include "engine/ui/ui_element.h"

namespace boltsquad {

enum class ImageType { Simple = 0, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1 };
enum class FillOrigin { Left = 0, Right = 1 };  // for vertical fills: bottom and top

class Image : public ComponentOf<Image, Graphic> {
public:
    Image() = default;
    explicit Image(std::string sprite) : Sprite(std::move(sprite)) {}

    std::string Sprite;  // names the shape drawn while there is no picture; empty draws the colour only
    PictureRef Picture;  // drawn instead of the named shape; none (null) draws the shape
    ImageType Type = ImageType::Simple;
    FillMethod Method = FillMethod::Horizontal;
    FillOrigin Origin = FillOrigin::Left;

    float FillAmount() const { return _fillAmount; }
    // Clamped to 0..1; a value that is not a number leaves the fill as it was, with a log line.
    void SetFillAmount(float amount);
    // The part of `rect` that is drawn (all of it unless Type is Filled).
    Rect2D FilledRect(Rect2D rect) const;

private:
    float _fillAmount = 1;
};

}  // namespace boltsquad
