/*
 * Turns an image into textured quads. Pieces computes local rectangles paired with texture
 * coordinates: up to nine for a sliced sprite with borders, otherwise at most one, after aspect
 * fitting and then filling. Draw takes those pieces, maps their corners to screen pixels and
 * appends one command per piece, all sharing one colour.
 */
#include "platform/engine/ui/Image.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/engine/DrawList.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/ui/Sprites.h"

namespace engine {

void Image::SetSprite(const std::string& name) { sprite = Sprites::Get(name); }

void Image::SetNativeSize() {
    if (!sprite) return;
    transform().SetSize(sprite->NativeSize());
}

Vec2 Image::PreferredSize() const { return sprite ? sprite->NativeSize() : Vec2{0, 0}; }

NF_LISTED_FIELDS_DEFINE_BUT_LOAD(Image)

void Image::Load(const nlohmann::json& f, PrefabContext& ctx) {
    LoadListedFields(f, ctx);
    fillAmount = Clamp01(fillAmount);
    // Must follow the listed fields, because SetNativeSize needs the sprite to be read already and
    // does nothing without one.
    if (auto it = f.find("nativeSize"); it != f.end() && it->is_boolean() && it->get<bool>()) SetNativeSize();
}

std::vector<Image::Piece> Image::Pieces() const { return Pieces(transform().rect()); }

std::vector<Image::Piece> Image::Pieces(Rect r) const {
    // Sprite rect inside its texture, as 0..1 coordinates.
    Rect uv{0, 0, 1, 1};
    if (sprite && sprite->texture && sprite->texture->width() > 0 && sprite->texture->height() > 0) {
        float tw = static_cast<float>(sprite->texture->width()), th = static_cast<float>(sprite->texture->height());
        uv = {sprite->rect.x / tw, sprite->rect.y / th, sprite->rect.width / tw, sprite->rect.height / th};
    }
    std::vector<Piece> out;
    // Only a sprite with a border is sliced. This branch returns early, so preserveAspect and the
    // fill settings have no effect on it; a sliced image without a border falls through to the
    // single quad.
    if (sprite && type == Type::Sliced && sprite->HasBorder()) {
        // Borders in canvas units, shrunk together when the rect is too small for them.
        float ppu = sprite->pixelsPerUnit * std::max(pixelsPerUnitMultiplier, 0.0001f);
        float bl = sprite->border[0] / ppu, bb = sprite->border[1] / ppu;
        float br = sprite->border[2] / ppu, bt = sprite->border[3] / ppu;
        // With left and right borders of 20 in a width of 30, k is 0.75 and each becomes 15. The
        // middle column then has no width and is skipped below.
        if (bl + br > r.width && bl + br > 0) {
            float k = r.width / (bl + br);
            bl *= k;
            br *= k;
        }
        if (bb + bt > r.height && bb + bt > 0) {
            float k = r.height / (bb + bt);
            bb *= k;
            bt *= k;
        }
        const float xs[4] = {r.x, r.x + bl, r.x + r.width - br, r.x + r.width};
        const float ys[4] = {r.y, r.y + bb, r.y + r.height - bt, r.y + r.height};
        float sw = std::max(sprite->rect.width, 1.0f), sh = std::max(sprite->rect.height, 1.0f);
        // Texture cuts use the unshrunk borders in sprite pixels, so a shrunken corner shows its
        // whole artwork at a smaller scale.
        const float us[4] = {uv.x, uv.x + uv.width * sprite->border[0] / sw,
                             uv.x + uv.width * (1 - sprite->border[2] / sw), uv.x + uv.width};
        const float vs[4] = {uv.y, uv.y + uv.height * sprite->border[1] / sh,
                             uv.y + uv.height * (1 - sprite->border[3] / sh), uv.y + uv.height};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                if (i == 1 && j == 1 && !fillCenter) continue;
                Rect local{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
                if (local.width <= 0 || local.height <= 0) continue;
                out.push_back({local, {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]}});
            }
        return out;
    }
    // Shrinks one side of the rectangle and leaves the texture coordinates whole. A square sprite
    // in 200 by 100 gets width 100, and a pivot of 0.5 moves it right by 50, so the spare room is
    // split according to the pivot.
    if (sprite && preserveAspect && sprite->rect.width > 0 && sprite->rect.height > 0 && r.width > 0 &&
        r.height > 0) {
        float spriteRatio = sprite->rect.width / sprite->rect.height;
        Vec2 pivot = transform().pivot;
        if (r.width / r.height > spriteRatio) {
            float w = r.height * spriteRatio;
            r.x += (r.width - w) * pivot.x;
            r.width = w;
        } else {
            float h = r.width / spriteRatio;
            r.y += (r.height - h) * pivot.y;
            r.height = h;
        }
    }
    if (type == Type::Filled) {
        // Clamped again because the field is public and can change after Load.
        float a = Clamp01(fillAmount);
        if (a <= 0) return out;
        // Rectangle and texture coordinates are cut by the same fraction, so the picture is
        // cropped, not squashed. With width 200, amount 0.25 and origin 1, the quad is 50 wide,
        // starts 150 further right and shows the sprite's last quarter.
        if (fillMethod == FillMethod::Horizontal) {
            float w = r.width * a, uw = uv.width * a;
            if (fillOrigin == 1) {
                r.x += r.width - w;
                uv.x += uv.width - uw;
            }
            r.width = w;
            uv.width = uw;
        } else {
            float h = r.height * a, uh = uv.height * a;
            if (fillOrigin == 1) {
                r.y += r.height - h;
                uv.y += uv.height - uh;
            }
            r.height = h;
            uv.height = uh;
        }
    }
    out.push_back({r, uv});
    return out;
}

void Image::Draw(DrawList& list, const UIDrawContext& ctx) const {
    Color c = Tinted(color_, tint_);
    // Group alpha multiplies the graphic's own; a fully transparent result adds no commands.
    c.a *= ctx.alpha;
    if (c.a <= 0) return;
    for (const Piece& p : Pieces(ctx.rect)) {
        DrawCommand cmd;
        cmd.kind = DrawCommand::Quad;
        // Corners and texture coordinates below go round the quad in the same order, so index i
        // must mean the same corner in both.
        const Vec2 local[4] = {{p.local.x, p.local.y}, {p.local.x, p.local.y + p.local.height},
                               {p.local.x + p.local.width, p.local.y + p.local.height},
                               {p.local.x + p.local.width, p.local.y}};
        const Vec2 uvs[4] = {{p.uv.x, p.uv.y}, {p.uv.x, p.uv.y + p.uv.height},
                             {p.uv.x + p.uv.width, p.uv.y + p.uv.height}, {p.uv.x + p.uv.width, p.uv.y}};
        for (int i = 0; i < 4; ++i) {
            cmd.corners[i] = ctx.localToScreen.Apply(local[i]);
            cmd.uv[i] = uvs[i];
        }
        if (sprite) cmd.texture = sprite->texture;
        cmd.color = c;
        list.commands.push_back(std::move(cmd));
    }
}

}  // namespace engine
