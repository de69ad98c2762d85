/*
 * Checkpoints the key-value store after a scene loads and at shutdown; without a registered store
 * it does nothing.
 */
#include "engine/storage/StoreCheckpoints.h"

#include "engine/services/Services.h"
#include "engine/storage/KeyValueStore.h"

namespace engine {
namespace {

void CheckpointStore() {
  if (auto* store = Services::Find<KeyValueStore>()) store->Checkpoint();
}

}  // namespace

void StoreCheckpoints::OnSceneLoaded(Scene&) { CheckpointStore(); }
void StoreCheckpoints::OnShutdown() { CheckpointStore(); }

}  // namespace engine
