#pragma once
// Draws the UI canvases (engine/ui) into the frame: a FrameContributor of the RenderModule.
//
// Overlay canvases become frame canvases over the screen. A root canvas's graphics are walked in draw
// order (children after parents, siblings in order); each run of graphics with one effective sorting order
// goes into its own frame canvas, so a nested canvas with overrideSorting draws by its own order while the
// rest of its root keeps the root's. The frame sorts canvases stably, so equal orders keep the walk order.
//
// World-space canvases (health bars above ragdolls) become world quads of every camera pass whose camera
// draws the canvas's layer: the canvas's rectangle in its own units, turned to face that camera and placed
// at the canvas's position with its world scale.
//
// Per graphic:
//   Image  the sprite's texture (uploaded to the render assets once per sprite, kept while the drawer
//          lives), EffectiveColor (colour x button tint, alpha x canvas groups); Filled images pass their
//          fill on: horizontal (origin 0 left, 1 right), vertical (0 bottom, 1 top), radial 360 from the top,
//          clockwise or not (other radial origins draw from the top too). preserveAspect fits the sprite's
//          aspect inside the rectangle, centred. Sliced images draw as nine quads by the sprite's border
//          (corners and edges at the border's pixel size times the canvas scale, shared out when the
//          rectangle is smaller; the centre only with fillCenter); a sprite without a border draws
//          stretched. Tiled images repeat the sprite (the centre cell, when it has a border) at its pixel
//          size from the lower-left corner, the last row and column cut; at most kMaxTiles tiles, larger
//          ones past that. An image that names a sprite which has no pixels (failed to load, or empty)
//          draws a magenta and black checker of kPlaceholderCell-pixel squares instead, so a missing
//          sprite is seen at once (and render checks can look for it); an image without a sprite is a
//          plain rectangle in its colour.
//   Text   laid out with the glyph atlas (DejaVu Sans) in its rectangle by its alignment, font size x the
//          canvas scale, rich-text colour runs; the tint and group alpha multiply every run's colour.
// A material with "_Desaturate" (the UI/Desaturate shader has it, 1 by default) draws the graphic mixed
// towards grey by that amount. Fully transparent graphics and empty fills are skipped.
//
// Steady state allocates nothing: the walk callback is built once, text layouts reuse one scratch result,
// and the sprite cache only grows when a new sprite is first drawn.
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/math/Mat4.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Sprite.h"

namespace engine::ui {
class Canvas;
class Graphic;
class Image;
class Text;
}  // namespace engine::ui

namespace engine::render {

class UiDrawer final : public FrameContributor {
public:
    UiDrawer();

    void Contribute(Runtime& runtime, RenderModule& module, RenderFrame& frame) override;

    // The texture of a sprite, uploaded on its first use.
    TextureHandle SpriteTexture(RenderAssets& assets, const std::shared_ptr<const Sprite>& sprite);
    std::size_t CachedSprites() const { return sprites_.size(); }

    static constexpr float kPlaceholderCell = 16;  // screen pixels per checker square
    static constexpr float kMaxTiles = 1024;

private:
    void DrawCanvas(ui::Canvas& canvas);
    void OnGraphic(ui::Graphic& graphic, int sortingOrder);
    bool Place(const ui::Graphic& graphic, Rect& rect, float& unitScale) const;
    void AddImage(const ui::Image& image, Rect rect, float unitScale, std::vector<UiQuad>& out);
    void AddSliced(const UiQuad& base, const Sprite& sprite, float unitScale, bool fillCenter, bool tiled,
                   std::vector<UiQuad>& out);
    void AddTiles(const UiQuad& region, float tileWidth, float tileHeight, std::vector<UiQuad>& out);
    TextureHandle PlaceholderTexture(RenderAssets& assets);
    void AddText(const ui::Text& text, Rect rect, float unitScale, std::vector<UiQuad>& out);
    void EmitWorldQuads(const ui::Canvas& canvas);

    struct CachedSprite {
        std::shared_ptr<const Sprite> sprite;  // keeps the key alive while the texture exists
        TextureHandle texture;
    };

    std::function<void(ui::Graphic&, int)> visit_;
    RenderModule* module_ = nullptr;
    RenderFrame* frame_ = nullptr;
    // The walk of one canvas.
    Canvas* target_ = nullptr;
    int targetOrder_ = 0;
    bool world_ = false;
    Mat4 toCanvas_;  // world space to the world-space canvas's own space
    std::vector<UiQuad> worldQuads_;
    TextLayoutResult text_;
    std::unordered_map<const Sprite*, CachedSprite> sprites_;
    TextureHandle placeholder_;
};

}  // namespace engine::render
