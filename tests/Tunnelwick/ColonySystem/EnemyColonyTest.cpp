/*
 * Checks how an enemy colony notices, chases and attacks the player's colony, and how its strength
 * scales with difficulty. The distances run between different points: notice and aggression go
 * from the enemy's Center to the player's object, the chase from the enemy's object to the
 * player's Center. An object and its ants move independently, so tests place them apart to tell
 * these points from each other. Most tests set up positions, let a frame update the Centers and
 * targets, and then move the player's object for the step being checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

#include "ColonyFixture.h"
#include "Tunnelwick/Scripts/ColonySystem/EnemyColony.h"
#include "Tunnelwick/Scripts/ColonySystem/PlayerColony.h"
#include "Tunnelwick/Scripts/Managers/GameManager.h"
#include "engine/scene/GameObject.h"
#include "support/HeadlessServices.h"

using namespace colony_test;
using engine::Ref;
using engine::Vector2;
using engine::Vector3;
using Tunnelwick::ColonySystem::EnemyColony;
using Tunnelwick::ColonySystem::PlayerColony;
using Tunnelwick::Managers::GameManager;

namespace {

// Ants that never steer, so that a colony's Center is where the test puts its ants.
const AntTuning kStill{.seekForce = 0.0f, .avoidForce = 0.0f, .animated = false, .walkEffect = false};

class EnemyColonyTest : public ColonyFixture {
 protected:
  // The services member is constructed before this body runs, so the manager is created with them
  // in place.
  EnemyColonyTest() { game = engine::GameObject::Create("Game")->AddComponent<GameManager>(); }

  // The ants are added at once: the player's own start ants pop in one by one over several frames.
  PlayerColony* MakePlayer(Vector2 at, int ants = 0) {
    auto* p = MakeColony<PlayerColony>({.name = "player", .position = {at.x, at.y, 0}}, kStill);
    p->AddAnt(ants);
    game->SetPlayerColony(p);
    return p;
  }

  // Speed 0 keeps its object in place.
  EnemyColony* MakeEnemy(Vector2 at, float speed, int ants = 0) {
    auto* e = MakeColony<EnemyColony>({.name = "enemy", .position = {at.x, at.y, 0}, .initialAntCount = ants}, kStill);
    e->SetSpeed(speed);
    // Together with the notice radius of 5 below, this is the scale the distances in the tables
    // are chosen against.
    e->SetAttackRadius(1.0f);
    e->noticeRadius = 5.0f;
    return e;
  }

  static void MoveObject(Colony* c, Vector2 to) { c->transform()->SetPosition(to); }
  // A lone ant walks home at full speed whatever its forces; two on one spot stay put.
  static void PlaceAnts(Colony* c, Vector2 at) {
    // A fatal assertion returns from this helper only; the calling test carries on. The count of
    // two catches calls made before the start ants have appeared.
    ASSERT_EQ(c->Ants().Count(), 2u);
    for (Ant* ant : AntsOf(c)) Place(ant, at);
  }
  // Compares by identity. The const_cast only serves to build the Ref, which takes a non-const
  // pointer.
  static bool Targets(const Colony* c, const Colony* other) {
    return std::find(c->Targets().begin(), c->Targets().end(), Ref<Colony>(const_cast<Colony*>(other))) !=
           c->Targets().end();
  }
  static bool Mutual(const Colony* a, const Colony* b) { return Targets(a, b) && Targets(b, a); }

  testing_support::HeadlessServices services;  // the run manager's start step reads the saved keys
  GameManager* game = nullptr;
};

// ---- Notice --------------------------------------------------------------------------------

// The enemy's object stays at the origin; each side's still ants stand on its Center.
struct NoticeCase {
  const char* name;
  // Kept as three separate points so that a row can fail if the distance is measured from or to
  // the wrong one.
  Vector2 enemyCenter, playerObject, playerCenter;
  bool noticed;
};

void PrintTo(const NoticeCase& k, std::ostream* os) { *os << k.name; }

class NoticeTable : public EnemyColonyTest, public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(NoticeTable, MeasuresStrictlyFromTheEnemyCenterToThePlayerObject) {
  const NoticeCase& k = GetParam();
  EnemyColony* enemy = MakeEnemy({0, 0}, 0.0f, 2);
  // Far outside the notice radius, so nothing is noticed while the ants are being placed.
  PlayerColony* player = MakePlayer({0, 100}, 2);
  // The enemy's start ants need two frames after creation to appear.
  Frames(2);
  PlaceAnts(enemy, k.enemyCenter);
  PlaceAnts(player, k.playerCenter);
  Frame();  // the enemy's Center follows its ant; the player is still far off
  ASSERT_EQ(enemy->Center(), k.enemyCenter);
  ASSERT_TRUE(enemy->Targets().empty());

  // Moves the object alone; the ants have no parent and stay at the row's Center.
  MoveObject(player, k.playerObject);
  Frame();
  // Both directions in the same step, or neither.
  EXPECT_EQ(Targets(enemy, player), k.noticed);
  EXPECT_EQ(Targets(player, enemy), k.noticed);
}

// The point (3, 4) is exactly 5 from the origin and is not noticed, as the comparison is strict.
// With the enemy's ants at (10, 0), a player object at (13, 0) is 3 units from them and noticed
// although 13 from the enemy's object; one at (-3, 0) is 13 from the ants and is not, although 3
// from the object.
INSTANTIATE_TEST_SUITE_P(
    EnemyColony, NoticeTable,
    ::testing::Values(NoticeCase{"ExactlyAtTheRadiusIsNotNoticed", {0, 0}, {3, 4}, {0, -20}, false},
                      NoticeCase{"JustInsideTheRadiusIsNoticed", {0, 0}, {0, 4.99f}, {0, -20}, true},
                      NoticeCase{"FromTheEnemyCenterOffItsObject", {10, 0}, {13, 0}, {0, -20}, true},
                      NoticeCase{"NotFromTheEnemyObject", {10, 0}, {-3, 0}, {0, -20}, false},
                      NoticeCase{"ToThePlayerObjectAwayFromItsCenter", {0, 0}, {4, 0}, {30, 0}, true},
                      NoticeCase{"NotToThePlayerCenter", {0, 0}, {30, 0}, {2, 0}, false}),
    CaseName{});

TEST_F(EnemyColonyTest, OnceNoticedStaysNoticedAndKeepsChasingHoweverFarThePlayerGets) {
  // Without ants its Center is the object's own position.
  EnemyColony* enemy = MakeEnemy({0, 0}, 1.0f);
  PlayerColony* player = MakePlayer({0, 3});
  Frame();
  ASSERT_TRUE(Mutual(enemy, player));

  MoveObject(player, {0, 1000});
  Frames(60);
  EXPECT_TRUE(Mutual(enemy, player));
  EXPECT_EQ(enemy->Offset(), Vector2(0, 0));
  float y = enemy->Position().y;
  EXPECT_GT(y, 0.0f);
  // A second stretch shows that the enemy is still moving, not just that it once moved.
  Frames(60);
  EXPECT_GT(enemy->Position().y, y);
}

TEST_F(EnemyColonyTest, NoticeKeepsThePlayersEarlierTargetsFirstAndAddsEachSideOnce) {
  EnemyColony* enemy = MakeEnemy({0, 0}, 0.0f);
  PlayerColony* player = MakePlayer({0, 3});
  Colony* earlier = MakeColony({.name = "earlier", .position = {50, 50, 0}});
  player->AddTarget(earlier);
  // The notice step gets many chances to add the pair again; the sizes below show that it adds
  // nothing twice.
  Frames(10);
  ASSERT_EQ(player->Targets().size(), 2u);
  EXPECT_EQ(player->Targets()[0].Get(), earlier);
  EXPECT_EQ(player->Targets()[1].Get(), enemy);
  ASSERT_EQ(enemy->Targets().size(), 1u);
  EXPECT_EQ(enemy->Targets()[0].Get(), player);
}

TEST_F(EnemyColonyTest, AntsGatherAUnitTowardThePlayerUntilNoticedThenOnTheObject) {
  EnemyColony* enemy = MakeEnemy({0, 0}, 0.0f);
  PlayerColony* player = MakePlayer({0, 8});
  Frame();
  // At 8 units the player is outside the radius of 5, so the offset is a unit vector toward it. At
  // 4 units it is noticed, the offset drops to zero and Heading loses the same unit.
  EXPECT_EQ(enemy->Offset(), Vector2(0, 1));
  EXPECT_EQ(enemy->Heading(), Vector2(0, 2));
  MoveObject(player, {0, 4});
  Frame();
  EXPECT_EQ(enemy->Offset(), Vector2(0, 0));
  EXPECT_EQ(enemy->Heading(), Vector2(0, 1));
}

// ---- Aggression ----------------------------------------------------------------------------

// AttackRadius 1, noticeRadius 5, noticed at 4 units. Distances are from the enemy's Center (its
// ants) to the player's object; the player's ants (its Center) stand apart.
struct AggressionCase {
  const char* name;
  // Needed because the result between the two radii depends on the state before.
  bool aggressiveBefore;  // brought to 0.9 units first
  float distance;
  bool aggressive;
  Vector2 enemyCenter{0, 0};
  // By default the player's ants stand far off, so the distance to them cannot trigger the switch
  // by accident.
  Vector2 playerCenterFromEnemy{50, -50};
};

void PrintTo(const AggressionCase& k, std::ostream* os) { *os << k.name; }

class AggressionTable : public EnemyColonyTest, public ::testing::WithParamInterface<AggressionCase> {};

// The switch has hysteresis: aggression starts closer than 1 unit, ends farther than 5, and in
// between keeps its state. At 3 units an enemy that had the player at 0.9 stays aggressive, while
// one that has only seen it at 4 stays passive.
TEST_P(AggressionTable, SwitchesByTheDistanceOfThePlayerObject) {
  const AggressionCase& k = GetParam();
  EnemyColony* enemy = MakeEnemy({0, 0}, 0.0f, 2);
  PlayerColony* player = MakePlayer({0, 100}, 2);
  Frames(2);
  PlaceAnts(enemy, k.enemyCenter);
  PlaceAnts(player, k.enemyCenter + k.playerCenterFromEnemy);
  Frame();
  // Distances count from the enemy's Center, which in one row lies 10 units from its object.
  auto at = [&](float d) { MoveObject(player, k.enemyCenter + Vector2(0, d)); };

  // Inside the notice radius but outside the attack radius: the enemy has its target and is still
  // passive, the starting state for each row.
  at(4);
  Frames(2);
  ASSERT_TRUE(Mutual(enemy, player));
  ASSERT_FALSE(enemy->IsAggressive());
  if (k.aggressiveBefore) {
    at(0.9f);
    Frame();
    ASSERT_TRUE(enemy->IsAggressive());
  }
  at(k.distance);
  Frame();
  EXPECT_EQ(enemy->IsAggressive(), k.aggressive);
  // Turning passive does not undo the notice, even at 500 units.
  EXPECT_TRUE(Mutual(enemy, player));
}

// Both limits are strict, so exactly 1 does not start aggression and exactly 5 does not end it. In
// the last row the player's ants are 0.6 away, but its object is at 3, and the object decides.
INSTANTIATE_TEST_SUITE_P(EnemyColony, AggressionTable,
                         ::testing::Values(AggressionCase{"NoticedBetweenTheRadiiStaysPassive", false, 4.0f, false},
                                           AggressionCase{"InsideTheAttackRadiusTurnsAggressive", false, 0.9f, true},
                                           AggressionCase{"ExactlyAtTheAttackRadiusKeepsPassive", false, 1.0f, false},
                                           AggressionCase{"BackBetweenTheRadiiStaysAggressive", true, 3.0f, true},
                                           AggressionCase{"ExactlyAtTheNoticeRadiusStaysAggressive", true, 5.0f, true},
                                           AggressionCase{"BeyondTheNoticeRadiusTurnsPassive", true, 5.5f, false},
                                           AggressionCase{"FarAwayTurnsPassiveButStaysNoticed", true, 500.0f, false},
                                           AggressionCase{"FromTheEnemyCenterOffItsObject", false, 0.9f, true, {10, 0}},
                                           AggressionCase{
                                               "NotToThePlayerCenter", false, 3.0f, false, {0, 0}, {0.6f, 0}}),
                         CaseName{});

// ---- Chase ---------------------------------------------------------------------------------

TEST_F(EnemyColonyTest, ChasesFromItsObjectTowardThePlayerCenterNotThePlayerObject) {
  // Has no ants and starts off the player's axis, so the two possible directions differ: (-2, -3)
  // toward the player's Center, (-1, 0) toward its object.
  EnemyColony* enemy = MakeEnemy({2, 0}, 1.0f);
  PlayerColony* player = MakePlayer({0, 100}, 2);
  Frames(2);
  PlaceAnts(player, {0, -3});
  MoveObject(player, {0, 0});
  // Lets the enemy notice the player and the player's Center move to its ants before the step is
  // measured.
  Frame();
  ASSERT_TRUE(Mutual(enemy, player));
  ASSERT_EQ(player->Center(), Vector2(0, -3));
  Vector2 want = Vector2(-2, -3).normalized();
  Vector2 before = enemy->Position();
  Frame();
  // Only the direction is compared, so the row does not depend on speed or frame time.
  Vector2 step = (enemy->Position() - before).normalized();
  EXPECT_NEAR(step.x, want.x, 1e-4f);
  EXPECT_NEAR(step.y, want.y, 1e-4f);
}

// From rest, one step moves the object by the desired velocity times dt squared, as long as
// seekForce does not cut the steering.
struct ChaseCase {
  const char* name;
  float distance;  // from the enemy's object to the player's Center
  float speed;     // Speed 2, noticeRadius 5
};

void PrintTo(const ChaseCase& k, std::ostream* os) { *os << k.name; }

class ChaseTable : public EnemyColonyTest, public ::testing::WithParamInterface<ChaseCase> {};

// Inside the notice radius the wanted speed is Speed times distance over radius: at 2.5 of 5
// units, 2 becomes 1. From the radius outward it is the full Speed.
TEST_P(ChaseTable, SlowsInsideTheNoticeRadiusInProportionToTheDistance) {
  const ChaseCase& k = GetParam();
  EnemyColony* enemy = MakeEnemy({0, 0}, 0.0f);
  enemy->seekForce = 100.0f;
  // Starts 1 unit away so that it is noticed first; the rows at 5 and 10 units would otherwise
  // never start a chase.
  PlayerColony* player = MakePlayer({0, 1});
  Frame();
  ASSERT_TRUE(Mutual(enemy, player));
  MoveObject(player, {k.distance, 0});
  Frame();  // the player's Center follows its object; Speed 0 keeps the enemy in place
  ASSERT_EQ(enemy->Position(), Vector2(0, 0));

  // Raised only now, so the enemy is at rest when the measured step begins.
  enemy->SetSpeed(2.0f);
  Frame();
  // In one step from rest the velocity gains desired times dt and the position gains that velocity
  // times dt, so dividing by dt twice gives back the wanted speed.
  float desired = enemy->Position().magnitude() / (kFrame * kFrame);
  EXPECT_NEAR(desired, k.speed, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(EnemyColony, ChaseTable,
                         ::testing::Values(ChaseCase{"BeyondTheRadiusAtFullSpeed", 10.0f, 2.0f},
                                           ChaseCase{"AtTheRadiusAtFullSpeed", 5.0f, 2.0f},
                                           ChaseCase{"HalfTheRadiusAtHalfSpeed", 2.5f, 1.0f},
                                           ChaseCase{"AFifthOfTheRadiusAtAFifthOfTheSpeed", 1.0f, 0.4f},
                                           ChaseCase{"OnTheCenterStandsStill", 0.0f, 0.0f}),
                         CaseName{});

TEST_F(EnemyColonyTest, TheObjectNeverExceedsSpeedWhateverPushesIt) {
  EnemyColony* enemy = MakeEnemy({0, 0}, 2.0f);
  PlayerColony* player = MakePlayer({0, 4});
  Frame();
  // Far beyond the notice radius, where the chase does not slow down.
  MoveObject(player, {0, 300});
  float fastest = 0.0f;
  for (int i = 0; i < 120; ++i) {
    // A push far above the enemy's own steering, repeated each frame, so only a cap on the
    // velocity can keep the speed down.
    enemy->AddForce({0, 10000});
    Vector2 before = enemy->Position();
    Frame();
    fastest = std::max(fastest, (enemy->Position() - before).magnitude() / kFrame);
  }
  EXPECT_LE(fastest, 2.0f + 1e-3f);
  // The lower bound shows that the cap was really reached; an enemy standing still would pass the
  // upper one.
  EXPECT_GT(fastest, 1.99f);
}

TEST_F(EnemyColonyTest, WaitsInPlaceUntilNoticed) {
  EnemyColony* enemy = MakeEnemy({0, 0}, 1.0f);
  // One unit outside the notice radius.
  MakePlayer({0, 6});
  Frames(30);
  EXPECT_EQ(enemy->Position(), Vector2(0, 0));
  EXPECT_TRUE(enemy->Targets().empty());
}

TEST_F(EnemyColonyTest, AfterThePlayerIsGoneItNeitherMovesNorSwitches) {
  EnemyColony* enemy = MakeEnemy({0, 0}, 1.0f);
  PlayerColony* player = MakePlayer({0, 3});
  // The chase has to be under way first, or standing still afterwards would prove nothing.
  Frames(10);
  ASSERT_GT(enemy->Position().y, 0.0f);
  engine::Destroy(player->gameObject());
  Frame();
  ASSERT_EQ(EnemyColony::Target(), nullptr);
  // Read after the player is gone, so the last step of the chase is not counted as movement.
  Vector2 at = enemy->Position();
  Frames(30);
  EXPECT_EQ(enemy->Position(), at);
  EXPECT_FALSE(enemy->IsAggressive());
}

// ---- Difficulty scaling --------------------------------------------------------------------

struct DifficultyCase {
  const char* name;
  int initialAnts;
  float difficulty;
  float power;
};

void PrintTo(const DifficultyCase& k, std::ostream* os) { *os << k.name; }

class DifficultyTable : public EnemyColonyTest, public ::testing::WithParamInterface<DifficultyCase> {};

// The ants gained are the start count times (difficulty - 1), rounded down and never below zero: 5
// at 1.3 gives 1.5, so one more and a strength of 6.
TEST_P(DifficultyTable, ScalesTheStrengthOnceTheFirstAntsExist) {
  const DifficultyCase& k = GetParam();
  MakePlayer({0, 100});
  EnemyColony* enemy = MakeEnemy({0, 0}, 0.0f, k.initialAnts);
  enemy->MultiplyPower(k.difficulty);
  // The scaling was asked for before any ant exists, so it has to wait for the first ants.
  EXPECT_FLOAT_EQ(enemy->Power(), 0.0f);
  Frames(3);
  EXPECT_FLOAT_EQ(enemy->Power(), k.power);
  // More frames change nothing: the scaling is applied once.
  Frames(5);
  EXPECT_FLOAT_EQ(enemy->Power(), k.power);
}

// At 1.1 the gain of 0.5 rounds down to nothing, and at 0.5 the strength is not reduced. Without
// start ants there is nothing to scale, so it stays at 0.
INSTANTIATE_TEST_SUITE_P(EnemyColony, DifficultyTable,
                         ::testing::Values(DifficultyCase{"OnePointThreeAddsOne", 5, 1.3f, 6.0f},
                                           DifficultyCase{"TwoDoubles", 5, 2.0f, 10.0f},
                                           DifficultyCase{"OnePointOneRoundsDownToNothing", 5, 1.1f, 5.0f},
                                           DifficultyCase{"OneAddsNothing", 5, 1.0f, 5.0f},
                                           DifficultyCase{"BelowOneTakesNothing", 5, 0.5f, 5.0f},
                                           DifficultyCase{"NoStartAntsIsNeverScaled", 0, 2.0f, 0.0f}),
                         CaseName{});

TEST_F(EnemyColonyTest, AScalingWhoseColonyIsGoneEndsWithoutEffect) {
  MakePlayer({0, 100});
  EnemyColony* enemy = MakeEnemy({0, 0}, 0.0f, 5);
  Ref<EnemyColony> ref(enemy);
  enemy->MultiplyPower(2.0f);
  // Destroyed while the scaling is still waiting; the frames after it must pass without the wait
  // touching the dead colony.
  engine::Destroy(enemy->gameObject());
  Frames(5);
  EXPECT_FALSE(ref);
}

}  // namespace
