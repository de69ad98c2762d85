#pragma once
// Whether the internet can be reached, and how, as the platform reports it.

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

}  // namespace engine
