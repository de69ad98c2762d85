#include "Quillmere/QMObjectPooler/Helpers/Components/AddToPoolAfterSeconds.h"

#include "engine/timing/YieldInstruction.h"

namespace Quillmere::QMObjectPooler::Helpers::Components {

void AddToPoolAfterSeconds::OnEnable() {
  StartCoroutine(ReturnAfterDuration(poolingBehaviour ? poolingBehaviour->TakeCount() : 0));
}

engine::Routine AddToPoolAfterSeconds::ReturnAfterDuration(std::uint64_t takeCount) {
  co_yield engine::WaitForSeconds(duration);
  // A pooled component on another object may have been given back and taken out again meanwhile.
  if (poolingBehaviour && poolingBehaviour->TakeCount() == takeCount) poolingBehaviour->AddToPool();
}

}  // namespace Quillmere::QMObjectPooler::Helpers::Components
