/*
 * Turns the UI canvases into textured quads for one frame. Contribute borrows the module and
 * frame, and DrawCanvas resets the per-canvas state and walks the graphics, calling OnGraphic for
 * each one visited. OnGraphic computes a rectangle with Place, picks the list to append to and
 * hands over to AddImage or AddText. Screen canvases write straight into frame canvases.
 * World-space ones gather in worldQuads_ first, and EmitWorldQuads then copies them into the
 * camera passes. The helpers read module_, frame_, world_ and target_ as shared state, so they
 * work only inside that walk.
 */
#include "engine/render/UiDrawer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModule.h"

namespace engine::render {
namespace {

float DesaturationOf(const ui::Graphic& graphic) {
    const Material* m = graphic.Material();
    return m ? std::clamp(m->GetFloat("_Desaturate", 0), 0.f, 1.f) : 0.f;
}

HAlign Horizontal(ui::TextAnchor a) {
    switch (ui::AnchorColumn(a)) {
        case 0:
            return HAlign::Left;
        case 1:
            return HAlign::Center;
        default:
            return HAlign::Right;
    }
}

VAlign Vertical(ui::TextAnchor a) {
    switch (ui::AnchorRow(a)) {
        case 0:
            return VAlign::Top;
        case 1:
            return VAlign::Middle;
        default:
            return VAlign::Bottom;
    }
}

// The upright box around four corners, in whatever order they come. A rotated rectangle gets a
// larger box: a 10 x 10 square turned by 45 degrees gives about 14.1 x 14.1.
Rect Bounds(const std::array<Vec3, 4>& c) {
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec3& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

// The callback captures this, so the drawer has to stay at one address for as long as it is used.
UiDrawer::UiDrawer() : visit_([this](ui::Graphic& g, int order) { OnGraphic(g, order); }) {
    worldQuads_.reserve(64);
}

void UiDrawer::Contribute(Runtime& runtime, RenderModule& module, RenderFrame& frame) {
    auto* ui = runtime.FindModule<ui::UiModule>();
    if (!ui) {
        return;
    }
    // Borrowed for this call only: the helpers below read both pointers, and they are cleared
    // again after the last canvas.
    module_ = &module;
    frame_ = &frame;
    const std::vector<ui::Canvas*>& canvases = ui->Canvases();
    for (std::size_t i = 0; i < canvases.size(); ++i) {
        ui::Canvas& canvas = *canvases[i];
        // Nested canvases are drawn through their root's walk.
        if (canvas.IsActiveAndEnabled() && canvas.IsRootCanvas() && canvas.Rect()) {
            DrawCanvas(canvas);
        }
    }
    module_ = nullptr;
    frame_ = nullptr;
}

void UiDrawer::DrawCanvas(ui::Canvas& canvas) {
    // Forget the previous root's frame canvas. Otherwise a root with the same sorting order would
    // append to it, and after a new frame the pointer would refer to the old one.
    target_ = nullptr;
    world_ = canvas.GetRenderMode() == ui::RenderMode::WorldSpace;
    if (world_) {
        // Needed by Place during the walk, so it is set before VisitGraphics runs.
        toCanvas_ = canvas.GetTransform().WorldToLocalMatrix();
        worldQuads_.clear();
    }
    ui::UiModule::VisitGraphics(canvas, visit_);
    if (world_) {
        EmitWorldQuads(canvas);
    }
}

void UiDrawer::EmitWorldQuads(const ui::Canvas& canvas) {
    if (worldQuads_.empty()) {
        return;
    }
    const Transform& t = canvas.GetTransform();
    const Vec3 position = t.Position();
    const Vec3 scale = t.LossyScale();
    const int layer = canvas.GetObject().Layer();
    const std::vector<Camera*>& cameras = module_->Cameras();
    std::span<CameraPass> passes = frame_->Cameras();
    // One pass per enabled camera, in the module's order.
    for (std::size_t i = 0; i < passes.size() && i < cameras.size(); ++i) {
        if (!cameras[i]->DrawsLayer(layer)) {
            continue;
        }
        // The quads are in canvas space, with the canvas's position, rotation and scale taken out
        // by Place. This puts position and scale back but uses the camera's rotation in place of
        // the canvas's. At a world scale of 0.01, a quad 100 units wide becomes 1 world unit wide.
        const Mat4 model = Mat4::TRS(position, cameras[i]->GetTransform().Rotation(), scale);
        for (const UiQuad& q : worldQuads_) {
            passes[i].worldQuads.push_back({model, q});
        }
    }
}

// Computes the graphic's box and unitScale, the factor from its own units to the units of that
// box. Returns false when there is no rect transform or the box is flat, and the caller then draws
// nothing.
bool UiDrawer::Place(const ui::Graphic& graphic, Rect& rect, float& unitScale) const {
    const ui::RectTransform* rt = graphic.Rect();
    if (!rt) {
        return false;
    }
    std::array<Vec3, 4> corners = rt->WorldCorners();
    if (world_) {
        for (Vec3& c : corners) {
            c = toCanvas_.MultiplyPoint3x4(c);
        }
    }
    rect = Bounds(corners);
    const Vec2 size = rt->Size();
    // A size of 200 that spans 300 in the box gives 1.5. Height stands in when the width is not
    // positive, which also avoids a division by zero. Borders, tiles and font sizes are multiplied
    // by this factor later.
    unitScale = size.x > 0 ? rect.width / size.x : (size.y > 0 ? rect.height / size.y : 1.f);
    return rect.width > 0 && rect.height > 0;
}

void UiDrawer::OnGraphic(ui::Graphic& graphic, int sortingOrder) {
    Rect rect;
    float unitScale = 1;
    if (!Place(graphic, rect, unitScale)) {
        return;
    }
    std::vector<UiQuad>* out = &worldQuads_;
    if (!world_) {
        // A change of order starts a new frame canvas, even if that order was seen earlier in the
        // walk: orders 0, 0, 5, 0 make three canvases.
        if (target_ == nullptr || targetOrder_ != sortingOrder) {
            target_ = &frame_->AddCanvas(sortingOrder);
            targetOrder_ = sortingOrder;
        }
        out = &target_->quads;
    }
    // A graphic that is neither an image nor a text adds no quads.
    if (auto* image = dynamic_cast<ui::Image*>(&graphic)) {
        AddImage(*image, rect, unitScale, *out);
    } else if (auto* text = dynamic_cast<ui::Text*>(&graphic)) {
        AddText(*text, rect, unitScale, *out);
    }
}

TextureHandle UiDrawer::SpriteTexture(RenderAssets& assets, const std::shared_ptr<const Sprite>& sprite) {
    if (!sprite || sprite->image.Empty()) {
        return {};
    }
    // Look up before emplacing: the arguments of emplace are evaluated first, so emplacing
    // directly would upload the image again on each call.
    auto it = sprites_.find(sprite.get());
    if (it == sprites_.end()) {
        it = sprites_.emplace(sprite.get(), CachedSprite{sprite, assets.AddImage(sprite->image)}).first;
    }
    return it->second.texture;
}

TextureHandle UiDrawer::PlaceholderTexture(RenderAssets& assets) {
    if (!placeholder_) {
        Image checker(2, 2);
        constexpr std::array<uint8_t, 4> kMagenta{255, 0, 255, 255}, kBlack{0, 0, 0, 255};
        checker.SetPixel(0, 0, kMagenta);
        checker.SetPixel(1, 1, kMagenta);
        checker.SetPixel(1, 0, kBlack);
        checker.SetPixel(0, 1, kBlack);
        // Nearest filtering keeps the squares sharp, and Repeat lets AddImage use texture
        // coordinates above 1 to tile the checker.
        placeholder_ = assets.AddImage(std::move(checker), TextureFilter::Nearest, TextureWrap::Repeat);
    }
    return placeholder_;
}

void UiDrawer::AddImage(const ui::Image& image, Rect rect, float unitScale, std::vector<UiQuad>& out) {
    const Color color = image.EffectiveColor();
    if (color.a <= 0) {
        return;
    }
    UiQuad q;
    q.color = color;
    q.desaturate = DesaturationOf(image);
    const std::shared_ptr<const Sprite>& sprite = image.SpriteRef().Shared();
    q.texture = SpriteTexture(module_->Assets(), sprite);
    if (!q.texture && (!image.SpriteRef().Path().empty() || sprite)) {
        // A sprite was named but there is nothing to draw: a checker that nobody can mistake for content.
        q.texture = PlaceholderTexture(module_->Assets());
        // White leaves the checker's colours unchanged, while the image's alpha is kept so that it
        // still fades with its groups.
        q.color = {1, 1, 1, color.a};
        q.desaturate = 0;
        q.rect = rect;
        // With 16-pixel cells, a rectangle 64 wide gets a u width of 64 / 32 = 2, which is four
        // squares across.
        q.uv = {0, 0, rect.width / (2 * kPlaceholderCell),
                rect.height / (2 * kPlaceholderCell)};  // the 2 x 2 texture repeats every 2 cells
        out.push_back(q);
        return;
    }
    // SpriteTexture returns an empty handle for a null sprite, so testing q.texture also guards
    // the uses of sprite here and in the cases below.
    if (image.PreserveAspect() && q.texture) {
        const float aspect =
            static_cast<float>(sprite->image.width) / static_cast<float>(sprite->image.height);
        // A square sprite in a 200 x 100 rectangle has aspect 1, and 200 > 100, so the width
        // becomes 100 and x moves right by 50.
        if (rect.width > rect.height * aspect) {
            const float w = rect.height * aspect;
            rect.x += (rect.width - w) * 0.5f;
            rect.width = w;
        } else {
            const float h = rect.width / aspect;
            rect.y += (rect.height - h) * 0.5f;
            rect.height = h;
        }
    }
    q.rect = rect;
    switch (image.Type()) {
        case ui::ImageType::Sliced:
            if (q.texture && sprite->border.Any()) {
                AddSliced(q, *sprite, unitScale, image.FillCenter(), false, out);
                return;
            }
            break;
        case ui::ImageType::Tiled:
            if (q.texture) {
                AddSliced(q, *sprite, unitScale, image.FillCenter(), true, out);
                return;
            }
            break;
        case ui::ImageType::Filled:
            q.fillAmount = image.FillAmount();
            if (q.fillAmount <= 0) {
                return;
            }
            // A full image keeps the quad's default fill and is drawn whole.
            if (q.fillAmount < 1) {
                switch (image.GetFillMethod()) {
                    case ui::FillMethod::Horizontal:
                        q.fill = FillMethod::Horizontal;
                        q.fillFromEnd = image.FillOrigin() == 1;
                        break;
                    case ui::FillMethod::Vertical:
                        q.fill = FillMethod::Vertical;
                        q.fillFromEnd = image.FillOrigin() == 1;
                        break;
                    case ui::FillMethod::Radial360:
                        q.fill = FillMethod::Radial360;
                        // For radial fills this flag carries the direction instead of the origin.
                        q.fillFromEnd = !image.FillClockwise();
                        break;
                }
            }
            break;
        case ui::ImageType::Simple:
            break;
    }
    out.push_back(q);
}

// Cuts the base quad into a 3 x 3 grid, with row 0 at the bottom. Each cell copies the base, so it
// keeps the colour, texture and desaturation and changes only its rectangle and texture
// coordinates.
void UiDrawer::AddSliced(const UiQuad& base, const Sprite& sprite, float unitScale, bool fillCenter,
                         bool tiled, std::vector<UiQuad>& out) {
    const Rect& r = base.rect;
    const float w = static_cast<float>(sprite.image.width), h = static_cast<float>(sprite.image.height);
    const SpriteBorder& b = sprite.border;
    // The border's size on screen; a rectangle too small for both edges shares it between them.
    float left = b.left * unitScale, right = b.right * unitScale;
    float bottom = b.bottom * unitScale, top = b.top * unitScale;
    // Borders of 30 and 10 in a width of 20 give f = 0.5, so they become 15 and 5. The texture
    // coordinates still span the full border, so the edges are squeezed and not cropped.
    if (left + right > r.width) {
        const float f = r.width / (left + right);
        left *= f;
        right *= f;
    }
    if (bottom + top > r.height) {
        const float f = r.height / (bottom + top);
        bottom *= f;
        top *= f;
    }
    const float xs[4] = {r.x, r.x + left, r.x + r.width - right, r.x + r.width};
    const float ys[4] = {r.y, r.y + bottom, r.y + r.height - top, r.y + r.height};
    // Texture coordinates of the grid lines: a left border of 8 pixels in a sprite 32 wide puts
    // the first inner line at 0.25.
    const float us[4] = {0, b.left / w, 1 - b.right / w, 1};
    const float vs[4] = {0, b.bottom / h, 1 - b.top / h, 1};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const bool centre = row == 1 && column == 1;
            if (centre && !fillCenter) {
                continue;
            }
            UiQuad q = base;
            q.rect = {xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]};
            q.uv = {us[column], vs[row], us[column + 1] - us[column], vs[row + 1] - vs[row]};
            // An edge without a border gives an empty row or column. This is how a tiled sprite
            // with no border at all comes down to its centre cell alone.
            if (q.rect.width <= 0 || q.rect.height <= 0 || q.uv.width <= 0 || q.uv.height <= 0) {
                continue;
            }
            if (tiled && centre) {
                // The tile is the centre's pixel size on screen: 32 pixels with borders of 8 leave
                // 16, or 32 at a unitScale of 2.
                AddTiles(q, q.uv.width * w * unitScale, q.uv.height * h * unitScale, out);
            } else {
                out.push_back(q);
            }
        }
    }
}

void UiDrawer::AddTiles(const UiQuad& region, float tileWidth, float tileHeight, std::vector<UiQuad>& out) {
    const Rect& r = region.rect;
    // Tiles smaller than a pixel, or so many that they would flood the frame, grow until they fit the cap.
    tileWidth = std::max(tileWidth, 1.f);
    tileHeight = std::max(tileHeight, 1.f);
    const float count = std::ceil(r.width / tileWidth) * std::ceil(r.height / tileHeight);
    if (count > kMaxTiles) {
        // Both sides grow by the square root, which keeps the tile's proportions. A 200 x 200
        // region with 1 x 1 tiles counts 40000, so grow is sqrt(40000 / 1024) = 6.25 and 32 x 32
        // tiles remain.
        const float grow = std::sqrt(count / kMaxTiles);
        tileWidth *= grow;
        tileHeight *= grow;
    }
    for (float y = r.y; y < r.y + r.height; y += tileHeight) {
        const float th = std::min(tileHeight, r.y + r.height - y);
        for (float x = r.x; x < r.x + r.width; x += tileWidth) {
            const float tw = std::min(tileWidth, r.x + r.width - x);
            UiQuad q = region;
            q.rect = {x, y, tw, th};
            // A cut tile shows the matching part of the sprite, not a squeezed whole: a tile 20
            // wide with 10 left takes half the u width.
            q.uv = {region.uv.x, region.uv.y, region.uv.width * tw / tileWidth,
                    region.uv.height * th / tileHeight};
            out.push_back(q);
        }
    }
}

void UiDrawer::AddText(const ui::Text& text, Rect rect, float unitScale, std::vector<UiQuad>& out) {
    const float groupAlpha = ui::CanvasGroup::EffectiveAlpha(text.GetObject());
    const Color tint = text.Tint();
    // Checked before layout, so invisible or empty texts cost no layout work.
    if (groupAlpha * tint.a * text.GetColor().a <= 0 || text.GetText().empty()) {
        return;
    }
    TextStyle style;
    // The rectangle is already scaled, so the font size, and the minimum size below, must be
    // scaled to match.
    style.fontSize = text.FontSize() * unitScale;
    style.color = text.GetColor();
    style.horizontal = Horizontal(text.Alignment());
    style.vertical = Vertical(text.Alignment());
    style.richText = text.RichText();
    style.wrap = text.Wrap();
    if (text.ShrinkToFit()) {
        LayoutTextToFit(module_->Font(), text.GetText(), rect, style, text.MinFontSize() * unitScale, text_);
    } else {
        LayoutText(module_->Font(), text.GetText(), rect, style, text_);
    }
    // Applied per glyph after layout, because rich text can give runs their own colours. A glyph
    // alpha of 1 with tint alpha 0.5 and group alpha 0.5 ends at 0.25.
    for (GlyphQuad& g : text_.glyphs) {
        g.color = g.color * tint;
        g.color.a *= groupAlpha;
    }
    AppendText(out, text_, module_->FontTexture(), DesaturationOf(text));
}

}  // namespace engine::render
