/*
 * Checks that a checkpoint's alert icon is enabled exactly when the checkpoint is not complete.
 */
#include <gtest/gtest.h>

#include "Tunnelwick/Scripts/Elements/Checkpoint.h"
#include "support/EngineFixture.h"

using Tunnelwick::Elements::Checkpoint;

namespace {

class CheckpointTest : public testing_support::EngineFixture {};

TEST_F(CheckpointTest, TheAlertShowsExactlyWhileTheCheckpointIsNotComplete) {
  auto* go = engine::GameObject::Create("Checkpoint");
  auto* checkpoint = go->AddComponent<Checkpoint>();
  checkpoint->alertIcon = engine::GameObject::Create("Alert", go->transform())->AddComponent<engine::SpriteRenderer>();
  // The sequence covers both directions and a repeated false, so a version that merely toggled the
  // icon would fail.
  for (bool complete : {true, false, false, true}) {
    checkpoint->SetComplete(complete);
    EXPECT_EQ(checkpoint->alertIcon->enabled(), !complete) << "complete " << complete;
  }
}

}  // namespace
