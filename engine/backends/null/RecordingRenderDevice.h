#pragma once
// Headless drawing backend: draws nothing and records every draw of the latest frames, in order,
// so tests can check what the renderer asked for. Only the newest `keptFrames` frames are kept, so
// a long headless run does not grow without bound.
#include <optional>
#include <variant>
#include <vector>

#include "engine/render/RenderDevice.h"

namespace engine {

class RecordingRenderDevice final : public RenderDevice {
 public:
  // A sprite draw as recorded: the call's pointer is cleared and the sprite copied (none for a
  // plain rectangle).
  struct SpriteRecord {
    SpriteDraw draw;
    std::optional<Sprite> sprite;
  };
  using Draw = std::variant<SpriteRecord, PolylineDraw, TextDraw>;
  struct Frame {
    Vector2Int pixelSize;
    Color clear;
    std::vector<Draw> draws;  // in drawing order, back to front
    bool ended = false;

    std::vector<SpriteRecord> sprites() const;
    std::vector<PolylineDraw> polylines() const;
    std::vector<TextDraw> texts() const;
  };

  explicit RecordingRenderDevice(std::size_t keptFrames = 16) : _keptFrames(keptFrames > 0 ? keptFrames : 1) {}

  void BeginFrame(Vector2Int pixelSize, Color clear) override;
  void DrawSprite(const SpriteDraw& draw) override;
  void DrawPolyline(const PolylineDraw& draw) override;
  void DrawText(const TextDraw& draw) override;
  void EndFrame() override;
  // It has no pixels: writes nothing, logs a Warning and returns false.
  bool SaveScreenshot(const std::filesystem::path& file) override;

  const std::vector<Frame>& frames() const { return _frames; }
  // The last frame begun; asserts that there is one.
  const Frame& lastFrame() const;
  void Clear() { _frames.clear(); }

 private:
  Frame& Open();  // the frame being drawn; asserts that one is

  std::size_t _keptFrames;
  std::vector<Frame> _frames;
};

}  // namespace engine
