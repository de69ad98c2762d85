/*
 * Turns a JSON document into a prefab that builds a ValueIndicator object with its animator and
 * one child text label. The document is read and checked before the prefab is made, so a bad field
 * fails at load rather than when a copy is created. Load passes its file to FromJson, which reads
 * the label style and the controller and hands both to the build function.
 */
#include "Quillmere/QMEffects/ValueIndicator/Scripts/ValueIndicatorTemplate.h"

#include <memory>
#include <string>

#include "Quillmere/QMEffects/ValueIndicator/Scripts/ValueIndicator.h"
#include "Quillmere/QMHelpers/AnimationBehaviours/DestroyOnExit.h"
#include "Quillmere/QMObjectPooler/Helpers/AnimationBehaviours/AddToPoolOnExit.h"
#include "engine/animation/Animator.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"

namespace Quillmere::QMEffects::ValueIndicator::Scripts {
namespace {

using engine::JsonReader;

// The size check comes first because c has room for four numbers. Alpha starts at 1, so [1, 0.5,
// 0] gives (1, 0.5, 0, 1).
engine::Color ReadColor(const JsonReader& node) {
  if (node.Size() != 3 && node.Size() != 4) node.Fail("expected [r, g, b] or [r, g, b, a], each 0 to 1");
  float c[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; i < node.Size(); ++i) {
    c[i] = node[i].Float();
    if (c[i] < 0.0f || c[i] > 1.0f) node[i].Fail("must be between 0 and 1");
  }
  return {c[0], c[1], c[2], c[3]};
}

struct LabelStyle {
  std::string name = "Label";
  float fontSize = 0.5f;
  engine::Color color = engine::Color::white();
  float outlineWidth = 0.0f;
  engine::Color outlineColor = engine::Color::black();
  std::string sortingLayer = "Default";
  int sortingOrder = 0;
};

// Only fontSize is required; any other key left out keeps its default from LabelStyle.
LabelStyle ReadLabel(const JsonReader& node) {
  LabelStyle s;
  if (auto n = node.Find("name")) {
    s.name = n->String();
    if (s.name.empty() || s.name.find('/') != std::string::npos) n->Fail("a child's name, without '/'");
  }
  JsonReader size = node["fontSize"];
  s.fontSize = size.Float();
  // The negated comparison refuses NaN along with 0 and negative sizes.
  if (!(s.fontSize > 0.0f)) size.Fail("must be more than 0");
  if (auto c = node.Find("color")) s.color = ReadColor(*c);
  // The font size is the upper bound, so it has to be read before this: with fontSize 0.5, a width
  // of 0.6 is out of range.
  if (auto w = node.Find("outlineWidth")) s.outlineWidth = w->Float(0.0f, s.fontSize);
  if (auto c = node.Find("outlineColor")) s.outlineColor = ReadColor(*c);
  if (auto l = node.Find("sortingLayer")) s.sortingLayer = l->String();
  if (auto o = node.Find("sortingOrder")) s.sortingOrder = o->Int();
  return s;
}

}  // namespace

// The table is built on the first call and then kept, so the returned reference stays valid. Each
// reader makes a new behaviour whenever it is called.
const engine::AnimationData::BehaviourReaders& ValueIndicatorTemplate::Behaviours() {
  static const engine::AnimationData::BehaviourReaders kReaders{
      {"AddToPoolOnExit",
       [](const JsonReader& node) -> std::shared_ptr<engine::StateMachineBehaviour> {
         auto b = std::make_shared<QMObjectPooler::Helpers::AnimationBehaviours::AddToPoolOnExit>();
         if (auto d = node.Find("delayFrame")) b->delayFrame = d->Int();
         return b;
       }},
      {"DestroyOnExit",
       [](const JsonReader&) -> std::shared_ptr<engine::StateMachineBehaviour> {
         return std::make_shared<QMHelpers::AnimationBehaviours::DestroyOnExit>();
       }},
  };
  return kReaders;
}

std::filesystem::path ValueIndicatorTemplate::ShippedFile(const std::filesystem::path& assetRoot) {
  return assetRoot / "Prefabs" / "ValueIndicator.json";
}

engine::Prefab ValueIndicatorTemplate::Load(const std::filesystem::path& file) {
  return FromJson(JsonReader::Load(file));
}

engine::Prefab ValueIndicatorTemplate::FromJson(const JsonReader& document) {
  std::string name = document["name"].String();
  if (name.empty()) document["name"].Fail("a template needs a name");
  LabelStyle style = ReadLabel(document["label"]);
  // Read once and shared by every copy: the controller and its behaviours keep no per-copy state.
  std::shared_ptr<engine::AnimatorController> controller =
      engine::AnimationData::ReadController(document["animator"], Behaviours());
  // The captures are by value, so the prefab does not depend on the document once it is built.
  return engine::Prefab(name, [name, style, controller] {
    auto* root = engine::GameObject::Create(name);
    auto* indicator = root->AddComponent<ValueIndicator>();
    auto* animator = root->AddComponent<engine::Animator>();
    animator->SetRuntimeAnimatorController(controller);
    auto* label = engine::GameObject::Create(style.name, root->transform())->AddComponent<engine::TextMesh>();
    label->SetFontSize(style.fontSize);
    label->SetColor(style.color);
    label->SetOutlineWidth(style.outlineWidth);
    label->SetOutlineColor(style.outlineColor);
    label->SetSortingLayerName(style.sortingLayer);
    label->SetSortingOrder(style.sortingOrder);
    // Without these two links Set would place and scale the object but skip its text and its
    // effect.
    indicator->label = label;
    indicator->animator = animator;
    return root;
  });
}

}  // namespace Quillmere::QMEffects::ValueIndicator::Scripts
