// A screen may read a template before any clone of it exists (the food bar and the first pass of
// a timer read the player colony's template when the start button is clicked): the template is
// built with its builder's values, and never runs, moves, draws or is found.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "UIFixture.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/Button.h"

using namespace engine;

namespace {

// A colony in short: ants hatched at its start step, moving while its body has a velocity.
class Swarm : public Behaviour {
 public:
  float collectedFood = 0;
  std::vector<Ref<GameObject>> ants;
  bool IsMoving() const { return _moving; }

 protected:
  void Start() override {
    for (int i = 0; i < 3; ++i) ants.emplace_back(GameObject::Create("ant"));
  }
  void Update() override { _moving = GetComponent<Rigidbody2D>()->velocity() != Vector2{}; }

 private:
  bool _moving = false;
};

class PrefabTemplateTest : public testing_support::UIFixture {
 protected:
  PrefabTemplateTest()
      : colony("PlayerColony", [] {
          auto* go = GameObject::Create("PlayerColony");
          go->transform()->SetPosition(Vector3{0, 1, 0});
          go->AddComponent<Swarm>()->collectedFood = 2;
          go->AddComponent<Rigidbody2D>()->SetVelocity({0, -3});
          auto sprite = std::make_shared<Sprite>();
          sprite->rect = {0, 0, 50, 50};
          go->AddComponent<SpriteRenderer>()->SetSprite(sprite);
          return go;
        }) {}

  struct Reading {
    std::size_t ants;
    bool moving;
    float food;
    Vector3 position;
  };
  Reading Read(const Swarm& s) const {
    return {s.ants.size(), s.IsMoving(), s.collectedFood, s.transform()->position()};
  }

  Prefab colony;
};

TEST_F(PrefabTemplateTest, AClickReadsTheTemplateBeforeTheCloneExists) {
  auto* start = AddImage("start", {0, 0}, {300, 100})->gameObject()->AddComponent<Button>();
  std::vector<Reading> readings;
  Ref<Swarm> clone;
  start->onClick.AddListener([&] {
    readings.push_back(Read(*colony.TemplateComponent<Swarm>()));
    clone = Instantiate<Swarm>(colony, Vector3{0, 0, 0});
  });
  Frames(5);  // the template may be asked for early; nothing of it runs meanwhile
  ASSERT_NE(colony.TemplateComponent<Swarm>(), nullptr);
  Tap({0, 0});
  Frames(10);
  ASSERT_EQ(readings.size(), 1u);
  EXPECT_EQ(readings[0].ants, 0u);
  EXPECT_FALSE(readings[0].moving);
  EXPECT_EQ(readings[0].food, 2);

  // The clone runs; the template still reads as built and stands where it was built.
  ASSERT_TRUE(clone);
  EXPECT_EQ(clone->ants.size(), 3u);
  EXPECT_TRUE(clone->IsMoving());
  Reading later = Read(*colony.TemplateComponent<Swarm>());
  EXPECT_EQ(later.ants, 0u);
  EXPECT_FALSE(later.moving);
  EXPECT_EQ(later.position, (Vector3{0, 1, 0}));
  EXPECT_EQ(FindObjectOfType<Swarm>(), clone.Get());
  // Only the clone is drawn.
  std::size_t squares = 0;
  for (const auto& s : recorder->lastFrame().sprites()) squares += s.sprite && s.sprite->rect.width == 50;
  EXPECT_EQ(squares, 1u);
}

TEST_F(PrefabTemplateTest, TheTemplateOutlivesASceneReload) {
  int scene = SceneManager::AddScene("game", [](Scene&) { GameObject::Create("manager"); });
  SceneManager::LoadScene(scene);
  GameObject* templ = colony.Template();
  SceneManager::LoadScene(scene);
  Frames(3);
  EXPECT_EQ(colony.Template(), templ);
  EXPECT_EQ(colony.TemplateComponent<Swarm>()->ants.size(), 0u);
}

}  // namespace
