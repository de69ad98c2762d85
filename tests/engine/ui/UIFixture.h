#pragma once
// A headless engine with a screen, touch input, a recording renderer, the UI event system and the
// tweens, a camera and one canvas.
//
// The view: a 1080 x 1920 display and a camera of orthographic size 9.6 at the origin, so 100
// pixels a world unit, the world x in [-5.4, 5.4] and y in [-9.6, 9.6]. The canvas matches the
// reference 1080 x 1920, so a reference pixel is a screen pixel here and 0.01 world units.
#include <memory>
#include <string>

#include "engine/backends/null/RecordingRenderDevice.h"
#include "engine/display/Display.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "support/EngineFixture.h"

namespace testing_support {

class UIFixture : public EngineFixture {
 protected:
  UIFixture() {
    display = &engine().Install(std::make_unique<engine::Display>(engine::Vector2Int{1080, 1920}));
    input = &engine().Install(std::make_unique<engine::InputSystem>());
    auto device = std::make_unique<engine::RecordingRenderDevice>();
    recorder = device.get();
    renderer = &engine().Install(std::make_unique<engine::Renderer>(std::move(device)));
    events = &engine().Install(std::make_unique<engine::EventSystem>());
    tweens = &engine().Install(std::make_unique<engine::TweenSystem>());
    camera = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    camera->SetOrthographicSize(9.6f);
    camera->transform()->SetPosition(engine::Vector3{0, 0, -10});
    canvas = engine::GameObject::CreateUI("Canvas")->AddComponent<engine::Canvas>();
    canvas->UpdateLayout();
  }

  static engine::RectTransform* Rect(engine::GameObject* go) {
    return dynamic_cast<engine::RectTransform*>(go->transform());
  }
  engine::Transform* root() const { return canvas->transform(); }

  // A UI element under `parent` (the canvas by default), anchored at one point unless told.
  engine::RectTransform* Element(const std::string& name, engine::Vector2 position, engine::Vector2 size,
                                 engine::Transform* parent = nullptr, engine::Vector2 anchorMin = {0.5f, 0.5f},
                                 engine::Vector2 anchorMax = {0.5f, 0.5f}, engine::Vector2 pivot = {0.5f, 0.5f}) {
    auto* rt = Rect(engine::GameObject::CreateUI(name, parent ? parent : root()));
    rt->SetAnchorMin(anchorMin);
    rt->SetAnchorMax(anchorMax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
  }
  // An image of `size` reference pixels centred `position` from the parent's centre.
  engine::Image* AddImage(const std::string& name, engine::Vector2 position, engine::Vector2 size,
                          engine::Transform* parent = nullptr) {
    return Element(name, position, size, parent)->gameObject()->AddComponent<engine::Image>();
  }

  // Screen pixels of a point given from the screen's centre (reference pixels here).
  static engine::Vector2 Screen(engine::Vector2 fromCentre) { return {540 + fromCentre.x, 960 + fromCentre.y}; }

  void Down(int finger, engine::Vector2 fromCentre) { input->QueueFingerDown(finger, Screen(fromCentre)); }
  void MoveTo(int finger, engine::Vector2 fromCentre) { input->QueueFingerMove(finger, Screen(fromCentre)); }
  void Up(int finger, engine::Vector2 fromCentre) { input->QueueFingerUp(finger, Screen(fromCentre)); }
  // Down in one frame, up at the same place in the next.
  void Tap(engine::Vector2 fromCentre, int finger = 0) {
    Down(finger, fromCentre);
    Frame();
    Up(finger, fromCentre);
    Frame();
  }

  engine::Display* display = nullptr;
  engine::InputSystem* input = nullptr;
  engine::RecordingRenderDevice* recorder = nullptr;
  engine::Renderer* renderer = nullptr;
  engine::EventSystem* events = nullptr;
  engine::TweenSystem* tweens = nullptr;
  engine::Camera* camera = nullptr;
  engine::Canvas* canvas = nullptr;
};

}  // namespace testing_support
