/*
 * Joins a text to the renderer while it is enabled and takes it out on disabling or destruction.
 */
#include "engine/render/TextMesh.h"

#include "engine/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"

namespace engine {

TextMesh::~TextMesh() {
  Renderer::Leave(this);
}

void TextMesh::OnEnable() {
  Renderer::Join(this);
}

void TextMesh::OnDisable() {
  Renderer::Leave(this);
}

}  // namespace engine
