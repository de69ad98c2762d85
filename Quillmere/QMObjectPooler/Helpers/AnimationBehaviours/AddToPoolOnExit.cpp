/*
 * OnStateExit picks a host behaviour, notes the pooled component's take count and starts
 * ReturnAfterFrames on the host, which later compares that count before it calls AddToPool.
 */
#include "Quillmere/QMObjectPooler/Helpers/AnimationBehaviours/AddToPoolOnExit.h"

#include <cstdint>
#include <string>

#include "Quillmere/QMObjectPooler/PoolingBehaviour.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/timing/Routine.h"

namespace Quillmere::QMObjectPooler::Helpers::AnimationBehaviours {
namespace {

engine::Behaviour* HostOnMainCamera() {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return nullptr;
  for (engine::Behaviour* b : camera->gameObject()->GetComponents<engine::Behaviour>())
    if (b != camera) return b;
  return nullptr;
}

engine::Routine ReturnAfterFrames(engine::Ref<PoolingBehaviour<>> pooled, std::uint64_t takeCount, int delayFrame) {
  for (int i = 0; i < delayFrame; ++i) co_yield nullptr;
  // A take from the pool's queue raises the count, so a different number means the copy now serves
  // another user and must stay out.
  if (pooled && pooled->TakeCount() == takeCount) pooled->AddToPool();
}

}  // namespace

void AddToPoolOnExit::OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
  engine::Behaviour* host = HostOnMainCamera();
  if (!host) {
    engine::Log::Warning("AddToPoolOnExit: no main camera with a behaviour of its own to count the frames on; " +
                         animator.gameObject()->name() + " is not given back");
    return;
  }
  auto* pooled = animator.gameObject()->GetComponent<PoolingBehaviour<>>();
  if (!pooled) return;
  host->StartCoroutine(ReturnAfterFrames(pooled, pooled->TakeCount(), delayFrame));
}

}  // namespace Quillmere::QMObjectPooler::Helpers::AnimationBehaviours
