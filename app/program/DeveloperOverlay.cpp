/*
 * Joins the console's options into one multi-line string and shows it in a text label under the
 * top edge of the main camera's view. Awake creates the label switched off, and SetShown and
 * Refresh look it up again, so the overlay can be shown only after Awake has run. While shown,
 * LateUpdate rebuilds text and position each frame.
 */
#include "app/program/DeveloperOverlay.h"

#include "engine/core/Log.h"
#include "engine/debug/DebugConsole.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"

namespace Tunnelwick::App {

void DeveloperOverlay::Awake() {
  auto* text = gameObject()->AddComponent<engine::TextMesh>();
  text->SetFontSize(kLineHeight);
  text->SetSortingOrder(1000);
  text->SetEnabled(false);
}

std::vector<std::string> DeveloperOverlay::Lines() const {
  std::vector<std::string> lines{"Developer console (F1 or ` hides it)"};
  for (const auto& option : _console.Options()) lines.push_back(option.category + ": " + option.name);
  if (_console.Options().empty()) lines.emplace_back("(no options)");
  return lines;
}

void DeveloperOverlay::SetShown(bool value) {
  // Setting the same value again does nothing, so the list is logged once per showing.
  if (value == _shown) return;
  _shown = value;
  GetComponent<engine::TextMesh>()->SetEnabled(value);
  if (!value) return;
  Refresh();
  if (_log) {
    std::string list;
    for (const std::string& line : Lines()) list += (list.empty() ? "" : "\n  ") + line;
    engine::Log::Info(list);
  }
}

void DeveloperOverlay::LateUpdate() {
  if (_shown) Refresh();
}

void DeveloperOverlay::Refresh() {
  std::vector<std::string> lines = Lines();
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
  auto* label = GetComponent<engine::TextMesh>();
  label->SetText(std::move(text));
  if (engine::Camera* camera = engine::Camera::main()) {
    engine::Rect view = camera->VisibleWorldRect();
    float height = kLineHeight * static_cast<float>(lines.size());
    // With three lines the height is 1.26, so the position lies 0.3 + 0.63 = 0.93 below the top
    // edge.
    transform()->SetPosition({view.center().x, view.yMax() - kMargin - height / 2.0f, 0.0f});
  }
}

}  // namespace Tunnelwick::App
