#pragma once
// One pool declaration of an ObjectPoolsSO asset: the template, the copies made up front, and the
// object under which the waiting copies hang.
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Prefab.h"

namespace Quillmere::QMObjectPooler {

struct Pool {
  // Normally empty in the asset, so that ObjectPooler::Initialize creates it (and stores it here).
  engine::Ref<engine::GameObject> parent;
  // The template; its pooled component is the first PoolingBehaviour on its root object, and the
  // copies are clones of the whole template.
  engine::Prefab poolBehaviour;
  // Copies that Initialize makes.
  int initCount = 0;
};

}  // namespace Quillmere::QMObjectPooler
