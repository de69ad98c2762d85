#include "engine/render/TextMesh.h"

#include "engine/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"

namespace engine {

TextMesh::~TextMesh() {
  if (_renderSlot.renderer) _renderSlot.renderer->Unregister(this);
}

void TextMesh::OnEnable() {
  if (_renderSlot.renderer) return;
  if (auto* renderer = gameObject()->engine().Find<Renderer>()) renderer->Register(this);
}

void TextMesh::OnDisable() {
  if (_renderSlot.renderer) _renderSlot.renderer->Unregister(this);
}

}  // namespace engine
