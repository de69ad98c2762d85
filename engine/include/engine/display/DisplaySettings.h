#pragma once
// The display's pacing settings: screen sleep, vertical sync and the target frame rate. Game code
// sets them; the window backend applies them when they change, and the main loop paces itself to
// the target frame rate (FramePacer). Headless, they are only recorded here.
#include "engine/core/Event.h"

namespace engine {

class DisplaySettings {
 public:
  // Sleep timeout values besides a number of seconds.
  static constexpr int kNeverSleep = -1;
  static constexpr int kSystemSetting = -2;

  int sleepTimeout() const { return _sleepTimeout; }
  void SetSleepTimeout(int value);
  // 0: no vertical sync; n: present every n-th vertical blank.
  int vSyncCount() const { return _vSyncCount; }
  void SetVSyncCount(int value);
  // Frames per second the loop aims at; 0 or less: as fast as it can (or as vsync allows).
  int targetFrameRate() const { return _targetFrameRate; }
  void SetTargetFrameRate(int value);

  // Raised after any of the three changes value.
  Event<>& OnChanged() { return _onChanged; }

 private:
  Signal<> _onChanged;
  int _sleepTimeout = kSystemSetting;
  int _vSyncCount = 1;
  int _targetFrameRate = -1;
};

}  // namespace engine
