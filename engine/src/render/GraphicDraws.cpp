/*
 * Turns UI graphics into sprite and text draws for the device. DrawGraphic picks the image or the
 * text path; each works out a local rectangle, drops it if its world box misses context.view, and
 * otherwise converts to screen pixels and submits. Images end in DrawPiece, whether whole, partly
 * filled or cut in nine. The context counts the result: a sliced image can add up to nine to
 * `drawn`, but a culled one adds one to `culled`.
 */
#include "render/GraphicDraws.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine::detail {

// Strict comparisons: rectangles that only share an edge do not overlap.
bool Overlaps(const Rect& a, const Rect& b) {
  return a.xMax() > b.xMin() && a.xMin() < b.xMax() && a.yMax() > b.yMin() && a.yMin() < b.yMax();
}

Vector2 ToScreen(const Camera& camera, Vector3 world) {
  Vector3 s = camera.WorldToScreenPoint({world.x, world.y, 0.0f});
  return {s.x, s.y};
}

// Cuts box and sprite along the same grid, so corners keep their size, edges stretch one way and
// the centre both ways. Pieces come bottom row first, left to right, and the return value says how
// many entries of `out` were filled. pixelsPerUnit turns border pixels into box units and must not
// be 0.
int SliceNine(const Rect& box, const Sprite& sprite, float pixelsPerUnit, bool fillCenter, SlicePiece (&out)[9]) {
  const Sprite::Border& b = sprite.border;
  const Rect& s = sprite.rect;
  float left = b.left / pixelsPerUnit, right = b.right / pixelsPerUnit;
  float bottom = b.bottom / pixelsPerUnit, top = b.top / pixelsPerUnit;
  // Borders wider than the box shrink in proportion, so the pieces never overlap.
  if (left + right > box.width && left + right > 0.0f) {
    // Borders of 0.3 on each side of a box 0.3 wide give f = 0.5 and 0.15 each, which leaves a
    // middle column of no width.
    float f = box.width / (left + right);
    left *= f, right *= f;
  }
  if (bottom + top > box.height && bottom + top > 0.0f) {
    float f = box.height / (bottom + top);
    bottom *= f, top *= f;
  }
  const float xs[4] = {box.xMin(), box.xMin() + left, box.xMax() - right, box.xMax()};
  const float ys[4] = {box.yMin(), box.yMin() + bottom, box.yMax() - top, box.yMax()};
  // The source cuts use the full borders even when the box borders shrank, so a corner is scaled
  // down rather than cropped.
  const float sx[4] = {s.xMin(), s.xMin() + b.left, s.xMax() - b.right, s.xMax()};
  const float sy[4] = {s.yMin(), s.yMin() + b.bottom, s.yMax() - b.top, s.yMax()};
  int n = 0;
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      if (row == 1 && column == 1 && !fillCenter) continue;
      Rect piece{xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]};
      Rect source{sx[column], sy[row], sx[column + 1] - sx[column], sy[row + 1] - sy[row]};
      // Written as a negated comparison so that a NaN size is dropped as well as an empty one.
      if (!(piece.width > 0.0f) || !(piece.height > 0.0f) || !(source.width > 0.0f) || !(source.height > 0.0f))
        continue;
      out[n++] = {piece, source};
    }
  }
  return n;
}

namespace {

// The world box around a local rectangle of the element.
Rect WorldBox(const RectTransform& rt, const Rect& r) {
  // Rotation or a negative scale can make any corner the outermost one, so all four are
  // transformed: a unit square turned by 45 degrees needs a box about 1.41 wide.
  Vector3 c[4] = {rt.TransformPoint({r.xMin(), r.yMin(), 0.0f}), rt.TransformPoint({r.xMin(), r.yMax(), 0.0f}),
                  rt.TransformPoint({r.xMax(), r.yMax(), 0.0f}), rt.TransformPoint({r.xMax(), r.yMin(), 0.0f})};
  float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
  for (const Vector3& p : c) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

// One sprite draw of the local rectangle `piece`, showing `source` (texture pixels) of the sprite;
// the sprite itself when `source` is its whole rectangle. No sprite: a plain rectangle.
void DrawPiece(const RectTransform& rt, const Rect& piece, const Sprite* sprite, const Rect& source, Color color,
               UIDrawContext& context) {
  if (!(piece.width > 0.0f) || !(piece.height > 0.0f)) return;
  // Declared at this level because `shown` may point to it until DrawSprite returns. The pointer
  // in the draw is good only for that call.
  Sprite cut;
  const Sprite* shown = sprite;
  if (sprite) {
    if (!(source.width > 0.0f) || !(source.height > 0.0f)) return;
    if (source != sprite->rect) {
      cut = *sprite;
      cut.rect = source;
      // The border was measured on the whole sprite and does not apply to a cut-out part.
      cut.border = {};
      shown = &cut;
    }
  }
  Vector3 scale = rt.lossyScale();
  Vector2 centre = piece.center();
  SpriteDraw draw;
  draw.sprite = shown;
  draw.center = ToScreen(context.camera, rt.TransformPoint({centre.x, centre.y, 0.0f}));
  // The size is kept positive and mirroring goes into the flip flags: width 2 at scale -1.5 and
  // 100 pixels per unit gives 300 pixels and flipX.
  draw.size = Vector2{std::fabs(piece.width * scale.x), std::fabs(piece.height * scale.y)} * context.pixelsPerUnit;
  draw.rotation = rt.rotation();
  draw.flipX = scale.x < 0.0f;
  draw.flipY = scale.y < 0.0f;
  draw.color = color;
  context.device.DrawSprite(draw);
  ++context.drawn;
}

void DrawSliced(const Image& image, const RectTransform& rt, const Rect& r, Color color, UIDrawContext& context) {
  const Sprite& sprite = *image.sprite();
  SlicePiece pieces[9];
  int n = SliceNine(r, sprite, image.pixelsPerUnit(), image.fillCenter(), pieces);
  for (int i = 0; i < n; ++i) DrawPiece(rt, pieces[i].piece, &sprite, pieces[i].source, color, context);
}

void DrawFilled(const Image& image, const RectTransform& rt, const Rect& r, Color color, UIDrawContext& context) {
  float a = image.fillAmount();
  // Nothing is drawn at 0, and a NaN amount stops here too.
  if (!(a > 0.0f)) return;
  const Sprite* sprite = image.sprite().get();
  Rect s = sprite ? sprite->rect : Rect{};
  Rect piece = r, source = s;
  bool fromFar = image.fillOrigin() == 1;  // the right or the top
  if (image.fillMethod() == Image::FillMethod::Horizontal) {
    // Box and source shrink by the same share, so the sprite is uncovered rather than squeezed. At
    // 0.25 a box 200 wide keeps 50, and with the far origin it starts at xMax - 50.
    piece.width = r.width * a, source.width = s.width * a;
    if (fromFar) piece.x = r.xMax() - piece.width, source.x = s.xMax() - source.width;
  } else {
    piece.height = r.height * a, source.height = s.height * a;
    if (fromFar) piece.y = r.yMax() - piece.height, source.y = s.yMax() - source.height;
  }
  DrawPiece(rt, piece, sprite, source, color, context);
}

void DrawImage(const Image& image, const RectTransform& rt, UIDrawContext& context) {
  Rect r = rt.rect();
  if (!(r.width > 0.0f) || !(r.height > 0.0f)) return;
  // Tested once for the whole rectangle, before any slicing or filling.
  if (!Overlaps(WorldBox(rt, r), context.view)) {
    ++context.culled;
    return;
  }
  Color color = image.drawnColor();
  const Sprite* sprite = image.sprite().get();
  switch (image.type()) {
    case Image::Type::Sliced:
      if (image.hasBorder()) {
        DrawSliced(image, rt, r, color, context);
        return;
      }
      // Without a border there is nothing to slice, so the sprite is stretched as a simple one.
      break;
    case Image::Type::Filled: DrawFilled(image, rt, r, color, context); return;
    case Image::Type::Simple: break;
  }
  DrawPiece(rt, r, sprite, sprite ? sprite->rect : Rect{}, color, context);
}

void DrawText(const Text& text, const RectTransform& rt, UIDrawContext& context) {
  if (text.text().empty()) return;
  Rect r = rt.rect();
  auto [lines, widest] = TextExtent(text.text());
  // The size is an estimate from line and character counts. It places the block vertically and
  // sizes the culling box; the width is not passed to the device.
  float height = static_cast<float>(lines) * text.fontSize();
  float width = static_cast<float>(widest) * kGlyphWidthPerLineHeight * text.fontSize();
  // Alignments are numbered row by row, three to a row: 5 gives column 2 and row 1, the right end
  // of the middle row.
  int anchor = static_cast<int>(text.alignment());
  int column = anchor % 3, row = anchor / 3;  // row 0 is the upper one
  float x = column == 0 ? r.xMin() : column == 1 ? r.center().x : r.xMax();
  // y is the middle of the text block, not its edge: with the top at 50 and a height of 20 it is
  // 40.
  float y = row == 0 ? r.yMax() - height / 2 : row == 1 ? r.center().y : r.yMin() + height / 2;
  float boxLeft = column == 0 ? x : column == 1 ? x - width / 2 : x - width;
  float edge = text.outlineWidth() > 0.0f ? text.outlineWidth() : 0.0f;
  // Widened by the outline on each side, so text whose outline still reaches into the view is not
  // culled.
  Rect box{boxLeft - edge, y - height / 2 - edge, width + 2 * edge, height + 2 * edge};
  if (!Overlaps(WorldBox(rt, box), context.view)) {
    ++context.culled;
    return;
  }
  TextDraw draw;
  draw.text = text.text();
  draw.center = ToScreen(context.camera, rt.TransformPoint({x, y, 0.0f}));
  // Line height and outline follow the vertical scale only; a different horizontal scale does not
  // stretch the text.
  float scale = std::fabs(rt.lossyScale().y) * context.pixelsPerUnit;
  draw.lineHeight = text.fontSize() * scale;
  draw.color = text.drawnColor();
  draw.outlineWidth = edge * scale;
  Color outline = text.outlineColor();
  // The outline fades with the text: alpha 0.5 on both gives 0.25.
  draw.outlineColor = {outline.r, outline.g, outline.b, outline.a * draw.color.a};
  draw.alignment = column == 0 ? TextAlignment::Left : column == 1 ? TextAlignment::Center : TextAlignment::Right;
  context.device.DrawText(draw);
  ++context.drawn;
}

}  // namespace

// Returns the number of lines and the character count of the longest one: "ab\ncde" gives {2, 3},
// and empty text gives {1, 0}. Bytes of the form 10xxxxxx continue a UTF-8 character and are not
// counted, so a two-byte letter counts once.
std::pair<int, int> TextExtent(const std::string& text) {
  int lines = 1, widest = 0, current = 0;
  for (unsigned char ch : text) {
    if (ch == '\n') {
      ++lines;
      widest = std::max(widest, current);
      current = 0;
    } else if ((ch & 0xC0) != 0x80) {
      ++current;
    }
  }
  // The last line has no newline to close it, so it is compared here.
  return {lines, std::max(widest, current)};
}

void DrawGraphic(const Graphic& graphic, UIDrawContext& context) {
  const RectTransform* rt = graphic.rectTransform();
  if (!rt) return;
  // A graphic that is neither an image nor a text draws nothing and changes no counter.
  if (auto* image = dynamic_cast<const Image*>(&graphic)) DrawImage(*image, *rt, context);
  else if (auto* text = dynamic_cast<const Text*>(&graphic)) DrawText(*text, *rt, context);
}

}  // namespace engine::detail
