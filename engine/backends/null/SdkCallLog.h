#pragma once
// The calls made to the recording SDKs, in order, as text such as "publisher.Initialize" or
// "publisher.LevelStarted(3)". Several recorders may share one log, so a test can see the order
// of calls across SDKs.
#include <memory>
#include <string>
#include <vector>

namespace engine {

using SdkCallLog = std::vector<std::string>;

inline std::shared_ptr<SdkCallLog> MakeSdkCallLog() { return std::make_shared<SdkCallLog>(); }

}  // namespace engine
