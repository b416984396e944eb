#pragma once
// A picture in a rect: a sprite tinted by the colour, or, without a sprite, a plain
// quad of the colour. Sliced draws the sprite's 9-slice borders unscaled and stretches
// the middle; Filled shows a part of the picture (horizontal or vertical, by fillAmount).
#include <memory>
#include <string>

#include "platform/engine/Texture.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/LayoutElement.h"

namespace engine {

class Image : public ComponentT<Image, Graphic>, public ILayoutElement {
public:
    static constexpr const char* kTypeName = "Image";
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical };

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    bool preserveAspect = false;
    bool fillCenter = true;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;  // 0: left / bottom, 1: right / top
    float fillAmount = 1;
    float pixelsPerUnitMultiplier = 1;

    // Sets the sprite by name (Sprites::Get); an unknown name leaves no sprite.
    void SetSprite(const std::string& name);
    // Resizes the rect to the sprite's size in canvas units.
    void SetNativeSize();

    void Load(const nlohmann::json& fields, PrefabContext& ctx) override;
    void Draw(DrawList& out, const UIDrawContext& ctx) const override;
    Vec2 PreferredSize() const override;

    // Pieces of the drawing, in local space (exposed for tests and tools).
    struct Piece {
        Rect local;
        Rect uv;
    };
    std::vector<Piece> Pieces() const;
    std::vector<Piece> Pieces(Rect rect) const;  // for a known rect of the object
};

}  // namespace engine
