#pragma once
// A picture in a rect: a sprite tinted by the colour, or, without a sprite, a plain
// quad of the colour. Sliced draws the sprite's 9-slice borders unscaled and stretches
// the middle; Filled shows a part of the picture (horizontal or vertical, by fillAmount).
#include <memory>
#include <string>

#include "platform/engine/Texture.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/LayoutElement.h"
#include "platform/engine/ui/UIFields.h"

namespace engine {

class Image : public FieldsT<Image, Graphic>, public ILayoutElement {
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

    // "type" names the component itself in a template, so the drawing type is "imageType".
    // "nativeSize": true sizes the rect to the sprite once it is read.
    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("sprite", s.sprite...);
        v("imageType", s.type...);
        v("preserveAspect", s.preserveAspect...);
        v("fillCenter", s.fillCenter...);
        v("fillMethod", s.fillMethod...);
        v("fillOrigin", s.fillOrigin...);
        v("fillAmount", s.fillAmount...);
        v("pixelsPerUnitMultiplier", s.pixelsPerUnitMultiplier...);
    }
    static constexpr const char* kLoadOnlyKeys[] = {"nativeSize"};

    Image() = default;
    NF_LISTED_FIELDS(Image);

    // Sets the sprite by name (Sprites::Get); an unknown name leaves no sprite.
    void SetSprite(const std::string& name);
    // Resizes the rect to the sprite's size in canvas units.
    void SetNativeSize();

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

template <>
struct EnumNames<Image::Type> {
    static constexpr std::pair<const char*, Image::Type> kNames[] = {
        {"Simple", Image::Type::Simple}, {"Sliced", Image::Type::Sliced}, {"Filled", Image::Type::Filled}};
};
template <>
struct EnumNames<Image::FillMethod> {
    static constexpr std::pair<const char*, Image::FillMethod> kNames[] = {
        {"Horizontal", Image::FillMethod::Horizontal}, {"Vertical", Image::FillMethod::Vertical}};
};

}  // namespace engine
