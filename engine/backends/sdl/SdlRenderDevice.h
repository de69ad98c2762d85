#pragma once
// The drawing backend on SDL2's renderer, SDL2_image and SDL2_ttf.
//
// It draws into a window it does not own (the window must outlive it). Sprites are copied from
// textures loaded by their asset path under the asset root and kept for the device's life; a
// texture that cannot be loaded is logged once as an Error and drawn as a magenta box. On the
// software renderer, which blends an unscaled copy several times faster than a scaled one, each
// sprite is copied from its rectangle scaled once to the size it is drawn at (kept while drawn,
// like texts). Polylines
// are filled as horizontal spans of each segment's quad with round joins, merged per row so a
// translucent line blends once, and handed to SDL in one call (SDL_RenderGeometry is far too slow
// on the software renderer). Texts are drawn in DejaVu Sans, their lines lined up as the draw's
// alignment asks; a text's texture is kept while the text is drawn every frame and dropped after
// the first frame without it. Colours tint through SDL's colour and alpha modulation, so a text
// that changes colour keeps its texture. A text with an outline is copied twice: first its glyphs
// stroked by SDL_ttf at the outline's width in whole pixels (at least 1, at most the font's point
// size), tinted with the outline's colour and centred on the fill, then the fill over them.
//
// The software renderer is spared work that does not change the picture: a frame that opens with
// opaque copies covering the whole target is not cleared first; an opaque texture copied as it is
// comes from a copy held in the target's own pixel format (no converting blit), its bytes copied by
// the device with ordinary stores (SDL's bypass the cache the draws over it read); and a turned
// sprite drawn again is copied from a turned picture kept for it, made by SDL's own rotation at the
// angle rounded to a whole degree (it differs from a fresh rotation by that rounding only). A
// turned picture is made on its second use and dropped after a second without one. An untinted
// sprite faded below full alpha (SDL's slowest copy) is blended into the window's surface by the
// device itself, with SDL's arithmetic, from a faded picture kept while it is drawn every frame;
// so are untinted translucent copies (of turned pictures, scaled copies and textures at their own
// size), cut ahead into runs per row and kept with the picture they come from: transparent pixels
// left out, opaque ones copied, the others blended four at a time, for the same pixels as SDL's
// per-pixel alpha blend.
//
// The renderer's pixels (y up, the Display's size) are mapped onto the window's drawable (y down),
// scaled if the two sizes differ. Headless, the offscreen video driver with
// SDL_RENDER_DRIVER=software and SDL_FRAMEBUFFER_ACCELERATION=0 gives the same pixels as a window.
#include <filesystem>
#include <memory>

#include "engine/render/RenderDevice.h"

struct SDL_Window;

namespace engine {

class SdlRenderDevice final : public RenderDevice {
 public:
  struct Options {
    bool software = false;  // SDL's software renderer even where a GPU one exists
    // Every draw handed to SDL as it is asked for, none of the savings above: the reference the
    // usual path is compared against.
    bool literal = false;
    std::filesystem::path font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  };

  // Creates the window's SDL renderer. SDL's video subsystem must be initialised. A renderer that
  // cannot be created is logged as an Error; the device then draws nothing.
  SdlRenderDevice(SDL_Window* window, std::filesystem::path assetRoot, Options options);
  SdlRenderDevice(SDL_Window* window, std::filesystem::path assetRoot)
      : SdlRenderDevice(window, std::move(assetRoot), Options{}) {}
  ~SdlRenderDevice() override;
  SdlRenderDevice(const SdlRenderDevice&) = delete;
  SdlRenderDevice& operator=(const SdlRenderDevice&) = delete;

  void BeginFrame(Vector2Int pixelSize, Color clear) override;
  void DrawSprite(const SpriteDraw& draw) override;
  void DrawPolyline(const PolylineDraw& draw) override;
  void DrawText(const TextDraw& draw) override;
  void EndFrame() override;
  // Reads the presented frame back (call it between frames): the software renderer keeps it after
  // the present; an accelerated one may not. False with an Error when nothing was presented yet or
  // the file cannot be written.
  bool SaveScreenshot(const std::filesystem::path& file) override;

  // Whether an SDL renderer exists, and its name ("software", "opengl", ...).
  bool ok() const;
  const char* rendererName() const;
  // Text textures held now.
  std::size_t cachedTextCount() const;
  // Turned pictures held now.
  std::size_t turnedPictureCount() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> _impl;
};

}  // namespace engine
