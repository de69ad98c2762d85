#pragma once
// The analytics SDK as the game uses it: initialisation only. Main thread only.

namespace engine {

class AnalyticsSdk {
 public:
  virtual ~AnalyticsSdk() = default;
  virtual bool IsInitialized() const = 0;
  virtual void Initialize() = 0;
};

}  // namespace engine
