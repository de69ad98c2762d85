#include "engine/display/DisplaySettings.h"

namespace engine {

void DisplaySettings::SetSleepTimeout(int value) {
  if (value == _sleepTimeout) return;
  _sleepTimeout = value;
  OnChanged.Raise();
}

void DisplaySettings::SetVSyncCount(int value) {
  if (value == _vSyncCount) return;
  _vSyncCount = value;
  OnChanged.Raise();
}

void DisplaySettings::SetTargetFrameRate(int value) {
  if (value == _targetFrameRate) return;
  _targetFrameRate = value;
  OnChanged.Raise();
}

}  // namespace engine
