#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "Tunnelwick/Scripts/Data/GamePaths.h"
#include "app/GameScene.h"
#include "engine/display/Display.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "support/EngineFixture.h"

using Tunnelwick::App::GameScene;
using namespace engine;
namespace fs = std::filesystem;

namespace {

class GameSceneTest : public testing_support::EngineFixture {
 protected:
  GameSceneTest() {
    engine().Install(std::make_unique<Display>());
    SceneManager::LoadScene(SceneManager::AddScene("Game", GameScene::Build));
    Frame();
  }
  std::vector<SpriteRenderer*> Tiles() {
    std::vector<SpriteRenderer*> out;
    for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects())
      for (auto* r : root->GetComponentsInChildren<SpriteRenderer>()) out.push_back(r);
    return out;
  }
};

TEST_F(GameSceneTest, TheMainCameraShowsTheReferenceScreenOfWorldUnits) {
  Camera* camera = Camera::main();
  ASSERT_NE(camera, nullptr);
  EXPECT_FLOAT_EQ(camera->orthographicSize(), 9.6f);
  Rect view = camera->VisibleWorldRect();
  EXPECT_FLOAT_EQ(view.width, 10.8f);
  EXPECT_FLOAT_EQ(view.height, 19.2f);
}

TEST_F(GameSceneTest, TheSoilCoversTheViewAndItsTextureIsTheSizeTheSpriteSays) {
  auto tiles = Tiles();
  ASSERT_FALSE(tiles.empty());
  Rect view = Camera::main()->VisibleWorldRect();
  bool covered = false;
  for (SpriteRenderer* tile : tiles) {
    const Sprite& sprite = *tile->sprite();
    SDL_Surface* image = IMG_Load((Tunnelwick::Data::GamePaths::AssetRoot() / sprite.texture).c_str());
    ASSERT_NE(image, nullptr) << sprite.texture << ": " << IMG_GetError();
    EXPECT_EQ(static_cast<float>(image->w), sprite.rect.width);
    EXPECT_EQ(static_cast<float>(image->h), sprite.rect.height);
    SDL_FreeSurface(image);
    Rect b = tile->bounds();
    covered = covered || (b.xMin() <= view.xMin() + 1e-4f && b.xMax() >= view.xMax() - 1e-4f &&
                          b.yMin() <= view.yMin() + 1e-4f && b.yMax() >= view.yMax() - 1e-4f);
  }
  EXPECT_TRUE(covered) << "no tile covers the reference view";
}

}  // namespace
