/*
 * Stores display settings and raises one shared change event after a new value is in place;
 * setting the value already held raises nothing.
 */
#include "engine/display/DisplaySettings.h"

namespace engine {

void DisplaySettings::SetSleepTimeout(int value) {
  if (value == _sleepTimeout) return;
  _sleepTimeout = value;
  _onChanged.Raise();
}

void DisplaySettings::SetVSyncCount(int value) {
  if (value == _vSyncCount) return;
  _vSyncCount = value;
  _onChanged.Raise();
}

void DisplaySettings::SetTargetFrameRate(int value) {
  if (value == _targetFrameRate) return;
  _targetFrameRate = value;
  _onChanged.Raise();
}

}  // namespace engine
