/*
 * Lays out a vertical bar for a stage and lowers its fill as the player advances. Initialize has
 * to come first: it builds the marker list, whose length the other two methods then use as the
 * number of waves. The current wave is read from the saved progression on each call, so a change
 * there shows at the next update.
 */
#include "Tunnelwick/Scripts/UI/StageProgressBar.h"

#include <algorithm>
#include <string>

#include "Tunnelwick/Scripts/Data/PlayerDataHandler.h"
#include "engine/core/Log.h"
#include "engine/scene/Objects.h"

namespace Tunnelwick::UI {

namespace {

int SavedWave() { return Data::PlayerDataHandler::Progression().y; }

StageProgressCheckpoint* MakeMarker(const engine::Prefab& templ, engine::ProgressBar* bar, float height) {
  auto* marker = engine::Instantiate(templ, bar->transform())->GetComponent<StageProgressCheckpoint>();
  engine::RectTransform* rect = marker->UIRect();
  rect->SetAnchorMin({0.0f, height});
  rect->SetAnchorMax({1.0f, height});
  return marker;
}

}  // namespace

// With 4 waves the markers stand at heights 0.75, 0.5 and 0.25 and the boss at 0; if the saved
// wave is 3, the first two are complete and the fill starts at 1 - 2/4 = 0.5.
void StageProgressBar::Initialize(int checkpointsCount) {
  // Each wave is a share of the bar: without one there is nothing to divide it into.
  if (checkpointsCount < 1) {
    engine::Log::Error("StageProgressBar: a stage of " + std::to_string(checkpointsCount) +
                       " waves has no bar to show; it is left as it was");
    return;
  }
  // Markers of an earlier call stay in the scene; only the list forgets them.
  checkpoints.clear();
  const int wave = SavedWave();
  const float n = static_cast<float>(checkpointsCount);
  for (int i = 1; i < checkpointsCount; ++i) {
    StageProgressCheckpoint* marker = MakeMarker(checkpointRef, progressBar.Get(), 1.0f - static_cast<float>(i) / n);
    marker->SetComplete(i < wave);
    checkpoints.emplace_back(marker);
  }
  auto* boss = engine::Instantiate(checkpointRef, progressBar->transform())->GetComponent<StageProgressCheckpoint>();
  boss->SetBoss();
  boss->UIRect()->SetAnchorMin({0.0f, 0.0f});
  boss->UIRect()->SetAnchorMax({1.0f, 0.0f});
  // Added last, because CheckCheckpoints skips the final entry, and counted, because
  // UpdateProgress divides by the list's size.
  checkpoints.emplace_back(boss);
  progressBar->Set(1.0f - static_cast<float>(wave - 1) / n);
}

void StageProgressBar::UpdateProgress(float progress) {
  if (checkpoints.empty()) return;  // never built
  // Halfway through wave 3 of 4 this gives (0.5 + 2) / 4 = 0.625, so the fill drops to 0.375.
  const float q =
      (std::clamp(progress, 0.0f, 1.0f) + static_cast<float>(SavedWave() - 1)) / static_cast<float>(checkpoints.size());
  if (q <= _lastProgress) return;
  progressBar->Set(1.0f - q);
  _lastProgress = q;
}

void StageProgressBar::CheckCheckpoints() {
  const int wave = SavedWave();
  // Converted to int before subtracting, so an empty list gives -1 and the loop does not run; an
  // unsigned size would wrap around.
  const int last = static_cast<int>(checkpoints.size()) - 1;  // the boss marker
  for (int k = 0; k < last; ++k) checkpoints[static_cast<std::size_t>(k)]->SetComplete(k + 1 < wave);
}

}  // namespace Tunnelwick::UI
