/*
 * Joins the renderer on enable and leaves it on disable, and again on destruction.
 */
#include "engine/render/RenderComponent.h"

#include "engine/render/Renderer.h"

namespace engine {

RenderComponent::~RenderComponent() { Renderer::Leave(this); }

void RenderComponent::OnEnable() { Renderer::Join(this); }

void RenderComponent::OnDisable() { Renderer::Leave(this); }

}  // namespace engine
