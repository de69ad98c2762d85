/*
 * Records draws into the newest frame instead of rendering them. BeginFrame opens a frame, each
 * draw is appended to it through Open, and EndFrame closes it; calls out of that order hit an
 * assertion. The typed views of a frame are copies filtered from its one ordered list.
 */
#include "RecordingRenderDevice.h"

#include <utility>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Copies out the draws of type T and keeps their relative order; the order between different types
// is visible only in draws.
template <typename T>
std::vector<T> Only(const std::vector<RecordingRenderDevice::Draw>& draws) {
  std::vector<T> out;
  for (const auto& d : draws)
    if (const T* t = std::get_if<T>(&d)) out.push_back(*t);
  return out;
}

}  // namespace

std::vector<RecordingRenderDevice::SpriteRecord> RecordingRenderDevice::Frame::sprites() const {
  return Only<SpriteRecord>(draws);
}
std::vector<PolylineDraw> RecordingRenderDevice::Frame::polylines() const { return Only<PolylineDraw>(draws); }
std::vector<TextDraw> RecordingRenderDevice::Frame::texts() const { return Only<TextDraw>(draws); }

void RecordingRenderDevice::BeginFrame(Vector2Int pixelSize, Color clear) {
  ENGINE_ASSERT(_frames.empty() || _frames.back().ended, "BeginFrame before the last frame ended");
  // Leaves room for the new frame: with 16 kept and 16 stored, one is erased and 15 remain before
  // the push. The constructor keeps _keptFrames at 1 or more, so the subtraction cannot wrap.
  if (_frames.size() >= _keptFrames)
    _frames.erase(_frames.begin(), _frames.end() - static_cast<std::ptrdiff_t>(_keptFrames - 1));
  _frames.push_back({pixelSize, clear, {}, false});
}

RecordingRenderDevice::Frame& RecordingRenderDevice::Open() {
  ENGINE_ASSERT(!_frames.empty() && !_frames.back().ended, "a draw outside BeginFrame and EndFrame");
  return _frames.back();
}

void RecordingRenderDevice::DrawSprite(const SpriteDraw& draw) {
  // The caller's sprite may be gone when a test reads the record, so its value is copied and the
  // pointer cleared.
  SpriteRecord record{draw, std::nullopt};
  if (draw.sprite) record.sprite = *draw.sprite;
  record.draw.sprite = nullptr;
  Open().draws.emplace_back(std::move(record));
}

void RecordingRenderDevice::DrawPolyline(const PolylineDraw& draw) { Open().draws.emplace_back(draw); }
void RecordingRenderDevice::DrawText(const TextDraw& draw) { Open().draws.emplace_back(draw); }
// Goes through Open, so ending a frame twice asserts as well.
void RecordingRenderDevice::EndFrame() { Open().ended = true; }

bool RecordingRenderDevice::SaveScreenshot(const std::filesystem::path& file) {
  Log::Warning("RecordingRenderDevice draws no pixels: no screenshot written to " + file.string());
  return false;
}

const RecordingRenderDevice::Frame& RecordingRenderDevice::lastFrame() const {
  ENGINE_ASSERT(!_frames.empty(), "no frame was drawn");
  return _frames.back();
}

}  // namespace engine
