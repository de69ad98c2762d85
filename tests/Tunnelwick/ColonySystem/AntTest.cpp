#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "ColonyFixture.h"
#include "engine/timing/Time.h"

using namespace colony_test;
using engine::Ref;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Two colonies, each with its object far to one side, so that "toward the colony" and "toward the
// target" point different ways. Ants are stepped by hand between frames.
class AntTest : public ColonyFixture {
 protected:
  void SetUp() override {
    home = MakeColony({.name = "home", .position = {-5, 0, 0}});
    enemy = MakeColony({.name = "enemy", .position = {5, 0, 0}});
    MakeEnemies(home, enemy);
    Frame();  // a frame's delta for the hand-stepped moves
  }
  Ant* Spawn(Colony* c, Vector2 at) {
    c->AddAnt(1);
    Ant* a = AntsOf(c).back();
    Place(a, at);
    return a;
  }

  Colony* home = nullptr;
  Colony* enemy = nullptr;
};

struct ProcessCase {
  const char* name;
  bool aggressive;
  bool inCooldown;
  float distance;  // to the one hostile ant; negative: none
  bool strikes;
  int direction;  // sign of the velocity's x after the step: -1 home, +1 the target, 0 at rest
};

void PrintTo(const ProcessCase& k, std::ostream* os) {
  *os << (k.aggressive ? "aggressive" : "passive") << (k.inCooldown ? " in cooldown" : "") << ", ";
  if (k.distance < 0) *os << "no target";
  else *os << "target at " << k.distance;
  *os << ": " << (k.strikes ? "strikes" : "no strike") << ", heads "
      << (k.direction < 0 ? "home" : (k.direction > 0 ? "for the target" : "nowhere"));
}

class ProcessTable : public AntTest, public ::testing::WithParamInterface<ProcessCase> {};

TEST_P(ProcessTable, ChoosesItsCallsByTargetDistanceAggressionAndCooldown) {
  const ProcessCase& k = GetParam();
  home->UpdatePower(100);
  enemy->UpdatePower(100);
  Ant* ant = Spawn(home, {0, 0});
  Ant* other = k.distance >= 0 ? Spawn(enemy, {k.distance, 0}) : nullptr;
  if (k.inCooldown) {
    // A first hit from right next to it starts the cooldown (and the other strikes back).
    Place(other, {0.1f, 0});
    ant->AttackTarget(other);
    Place(other, {k.distance, 0});
  }
  float before = enemy->Power();
  if (k.aggressive) ant->MakeAggressive();
  ant->Process();
  EXPECT_EQ(ant->Target(), other);
  EXPECT_EQ(enemy->Power() < before, k.strikes);
  EXPECT_EQ(ant->IsInAttackCooldown(), k.strikes || k.inCooldown);
  float vx = ant->Velocity().x;
  EXPECT_EQ((vx > 0) - (vx < 0), k.direction) << vx;
  EXPECT_EQ(ant->Acceleration(), Vector2(0, 0));  // Move clears it
}

INSTANTIATE_TEST_SUITE_P(Branches, ProcessTable,
                         ::testing::Values(ProcessCase{"NoTarget", true, false, -1, false, -1},
                                           ProcessCase{"AggressiveChases", true, false, 0.51f, false, 1},
                                           ProcessCase{"PassiveKeepsHome", false, false, 0.51f, false, -1},
                                           ProcessCase{"StrikesAtExactlyItsReach", false, false, 0.5f, true, -1},
                                           ProcessCase{"AggressiveStrikesThenHeadsHome", true, false, 0.3f, true, -1},
                                           ProcessCase{"CooldownOnlySeparates", true, true, 0.4f, false, 0}),
                         CaseName());

TEST_F(AntTest, FindsTheStrictlyNearestLivingHostileAntInTargetsOrder) {
  Colony* third = MakeColony({.name = "third"});
  Ant* ant = Spawn(home, {0, 0});
  home->AddTarget(third);
  Ant* far = Spawn(enemy, {100, 0});  // no range limit
  EXPECT_EQ(ant->FindClosestTarget(), far);
  Ant* tieFirst = Spawn(enemy, {0, 3});
  Ant* tieSecond = Spawn(third, {3, 0});
  Spawn(enemy, {-3, 0});
  EXPECT_EQ(ant->FindClosestTarget(), tieFirst);
  home->RemoveTarget(enemy);
  home->AddTarget(enemy);  // now after `third`
  EXPECT_EQ(ant->FindClosestTarget(), tieSecond);
  enemy->RemoveAnt(tieFirst);
  third->RemoveAnt(tieSecond);
  EXPECT_EQ(AntsOf(enemy).size(), 2u);
  EXPECT_EQ(ant->FindClosestTarget(), AntsOf(enemy)[1]);
}

struct ArriveCase {
  const char* name;
  float distance;  // from the goal, in units of seekRadius
  float speed;     // expected, in units of maxSpeed
};

void PrintTo(const ArriveCase& k, std::ostream* os) {
  *os << "distance " << k.distance << " x seekRadius: speed " << k.speed << " x maxSpeed";
}

class ArriveTable : public AntTest, public ::testing::WithParamInterface<ArriveCase> {};

TEST_P(ArriveTable, ALoneAntTakesTheArriveVelocityAtOnce) {
  const ArriveCase& k = GetParam();
  Ant* ant = Spawn(home, {-5 + k.distance * 0.5f, 0});
  ant->SeekColony();
  EXPECT_FLOAT_EQ(ant->Velocity().magnitude(), k.speed * 2.0f);
  if (k.speed > 0) {
    EXPECT_LT(ant->Velocity().x, 0);
  }
  EXPECT_EQ(ant->Acceleration(), Vector2(0, 0));
}

INSTANTIATE_TEST_SUITE_P(SeekRadius, ArriveTable,
                         ::testing::Values(ArriveCase{"FarAwayFullSpeed", 3, 1},
                                           ArriveCase{"AtTheRadiusFullSpeed", 1, 1},
                                           ArriveCase{"HalfwayHalfSpeed", 0.5f, 0.5f},
                                           ArriveCase{"AtTheGoalAtRest", 0, 0}),
                         CaseName());

TEST_F(AntTest, WithCompanyTheArriveSteeringIsLimitedToSeekForce) {
  Ant* ant = Spawn(home, {0, 0});
  Spawn(home, {-5, 3});
  ant->SeekColony();
  EXPECT_FLOAT_EQ(ant->Acceleration().magnitude(), 2.0f);  // maxSpeed 2 toward home, under seekForce 4
  ant->SeekTarget();                                       // no target chosen yet: nothing
  EXPECT_FLOAT_EQ(ant->Acceleration().magnitude(), 2.0f);
}

struct SeparationCase {
  const char* name;
  float distance;  // from the neighbour, in units of avoidRadius
  bool pushes;
};

void PrintTo(const SeparationCase& k, std::ostream* os) {
  *os << "distance " << k.distance << " x avoidRadius: " << (k.pushes ? "pushed" : "not pushed");
}

class SeparationTable : public AntTest, public ::testing::WithParamInterface<SeparationCase> {};

TEST_P(SeparationTable, NeighboursCountUpToAndIncludingTheRadius) {
  const SeparationCase& k = GetParam();
  Ant* ant = Spawn(home, {0, 0});
  Spawn(home, {k.distance * 0.5f, 0});
  // Start moving along +y, so that even a neighbour at the very edge brakes the ant; then put it
  // back on its spot.
  ant->AddForce({0, 60});
  ant->Move();
  Place(ant, {0, 0});
  Vector2 v = ant->Velocity();
  ASSERT_NEAR(v.y, 1.0f, 1e-5f);
  ant->AvoidOthers();
  Vector2 a = ant->Acceleration();
  if (!k.pushes) {
    EXPECT_EQ(a, Vector2(0, 0));
    return;
  }
  // desired = away from the neighbour at maxSpeed * (1 - t); the term is limited to avoidForce.
  float t = std::fmin(k.distance, 1.0f);
  Vector2 desired{-(2.0f - 2.0f * t), 0};
  Vector2 expected = Vector2::ClampMagnitude(desired - v, 3.0f);
  EXPECT_NEAR(a.x, expected.x, 1e-6f);
  EXPECT_NEAR(a.y, expected.y, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(AvoidRadius, SeparationTable,
                         ::testing::Values(SeparationCase{"AtTheRadiusPushes", 1.0f, true},
                                           SeparationCase{"JustBeyondDoesNot", 1.02f, false},
                                           SeparationCase{"HalfwayPushes", 0.5f, true},
                                           SeparationCase{"ClosePushes", 0.1f, true}),
                         CaseName());

TEST_F(AntTest, AntsOnTheSameSpotPushApartInARandomDirection) {
  Ant* a = Spawn(home, {1, 1});
  Spawn(home, {1, 1});
  a->AvoidOthers();
  // Full push (t = 0) at maxSpeed 2, away from a random direction, limited to avoidForce 3.
  EXPECT_NEAR(a->Acceleration().magnitude(), 2.0f, 1e-5f);
}

TEST_F(AntTest, SeparationFromHostilesSkipsTheTarget) {
  home->UpdatePower(100);
  enemy->UpdatePower(100);
  Ant* ant = Spawn(home, {0, 0});
  Ant* target = Spawn(enemy, {0.2f, 0});
  ant->MakeAggressive();
  ant->Process();
  ASSERT_EQ(ant->Target(), target);
  Ant* bystander = Spawn(enemy, {0, 0.3f});
  ant->AvoidOtherTargets();
  // Only the bystander pushes; the target, nearer still, does not.
  Vector2 p = PositionOf(ant), v = ant->Velocity(), away = PositionOf(bystander) - p;
  float t = away.magnitude() / 0.5f;
  Vector2 expected = Vector2::ClampMagnitude(away.normalized() * (t * 2 - 2) - v, 3);
  EXPECT_NEAR(ant->Acceleration().x, expected.x, 1e-6f);
  EXPECT_NEAR(ant->Acceleration().y, expected.y, 1e-6f);
}

TEST_F(AntTest, BossDamageIsStrengthPerVisibleAnt) {
  Colony* boss = MakeColony({.name = "boss"}, {.isBoss = true});
  boss->AddAnt(8);
  boss->UpdatePower(24);
  Ant* b = AntsOf(boss)[0];
  EXPECT_FLOAT_EQ(b->Damage(), 3);
  for (Ant* a : AntsOf(boss)) boss->RemoveAnt(a);
  EXPECT_FLOAT_EQ(b->Damage(), 0);  // no visible ant left: no division by zero
  EXPECT_FLOAT_EQ(Spawn(home, {0, 0})->Damage(), 1);
}

TEST_F(AntTest, AHitThatIsStruckBackCostsTheHitterFirst) {
  // Each colony records the order in which it loses ants.
  std::vector<std::string> journal;
  class Recording : public Colony {
   public:
    std::vector<std::string>* journal = nullptr;
    void RemoveAnt(Ant* ant) override {
      journal->push_back(gameObject()->name() + " loses an ant");
      Colony::RemoveAnt(ant);
    }
  };
  auto* x = MakeColony<Recording>({.name = "x"});
  auto* y = MakeColony<Recording>({.name = "y"});
  x->journal = y->journal = &journal;
  MakeEnemies(x, y);
  x->AddAnt(1);
  y->AddAnt(1);
  Ant* a = AntsOf(x)[0];
  Ant* b = AntsOf(y)[0];
  a->AttackTarget(b);
  EXPECT_EQ(journal, (std::vector<std::string>{"x loses an ant", "y loses an ant"}));
  EXPECT_TRUE(a->IsInAttackCooldown());
  EXPECT_TRUE(b->IsInAttackCooldown());
  EXPECT_FLOAT_EQ(x->Power(), 0);
  EXPECT_FLOAT_EQ(y->Power(), 0);
}

TEST_F(AntTest, CooldownLastsHalfASecondOfGameTimeAndResetsTheTrigger) {
  enemy->UpdatePower(100);
  home->UpdatePower(100);
  Ant* a = Spawn(home, {0, 0});
  Ant* b = Spawn(enemy, {0.1f, 0});
  a->AttackTarget(b);
  auto* animator = a->animatorHandler->animator.Get();
  EXPECT_TRUE(animator->GetBool("Attack"));
  engine::Time::SetTimeScale(0);
  Frames(60);
  EXPECT_TRUE(a->IsInAttackCooldown());  // paused: the cooldown does not run
  engine::Time::SetTimeScale(1);
  // Far apart so that the swarm steps strike nothing meanwhile.
  Place(a, {-50, 0});
  Frames(29);
  EXPECT_TRUE(a->IsInAttackCooldown());
  Frames(2);
  EXPECT_FALSE(a->IsInAttackCooldown());
  EXPECT_FALSE(animator->GetBool("Attack"));
}

TEST_F(AntTest, MoveIntegratesDrivesTheWalkEffectAndTheSpeedParameter) {
  Ant* a = Spawn(home, {0, 0});
  Spawn(home, {9, 9});
  a->AddForce({3, 0});
  a->Move();
  EXPECT_FLOAT_EQ(a->Velocity().x, 3 * kDt);
  EXPECT_FLOAT_EQ(PositionOf(a).x, 3 * kDt * kDt);
  EXPECT_FALSE(a->walkEffect->isPlaying());  // 0.05 is not above 0.1
  auto* animator = a->animatorHandler->animator.Get();
  EXPECT_FLOAT_EQ(animator->GetFloat("SpeedPercentage"), 3 * kDt / 2);
  a->AddForce({600, 0});
  a->Move();
  EXPECT_FLOAT_EQ(a->Velocity().magnitude(), 2);  // limited to maxSpeed
  EXPECT_TRUE(a->walkEffect->isPlaying());
  EXPECT_FLOAT_EQ(animator->GetFloat("SpeedPercentage"), 1);
  a->AddForce({-115.2f, 0});  // brings it to 0.08
  a->Move();
  EXPECT_FALSE(a->walkEffect->isPlaying());
}

TEST_F(AntTest, TurnsItsUpAxisTowardWhereItGoes) {
  Ant* a = Spawn(home, {-5, -3});  // the colony sits straight above: face +y
  a->LookDirection();
  EXPECT_NEAR(a->transform()->rotation(), 0, 1e-4f);
  EXPECT_NEAR(a->transform()->up().y, 1, 1e-5f);
  // Aggressive with a target to the right: face +x.
  Ant* b = Spawn(enemy, {-3, -3});
  a->MakeAggressive();
  a->Process();
  EXPECT_NEAR(a->transform()->rotation(), -90, 1e-3f);
  (void)b;
  // No direction at all: angle 0, so the ant faces +x.
  Ant* c = Spawn(home, {-5, 0});
  c->LookDirection();
  EXPECT_FLOAT_EQ(c->transform()->rotation(), -90);
}

TEST_F(AntTest, ZeroTuningNeverTurnsIntoNaN) {
  Colony* c = nullptr;
  {
    testing_support::ExpectErrors expected(
        {"maxSpeed must be more than 0", "seekRadius must be more than 0", "avoidRadius must be more than 0"});
    c = MakeColony({.name = "zero", .position = {0, 0, 0}},
                   {.maxSpeed = 0, .seekForce = 0, .seekRadius = 0, .avoidForce = 0, .avoidRadius = 0});
  }
  c->AddAnt(2);
  auto ants = AntsOf(c);
  Place(ants[0], {0, 0});
  Place(ants[1], {0, 0});
  Frames(3);
  for (Ant* a : ants) {
    EXPECT_FALSE(std::isnan(a->Velocity().x) || std::isnan(a->Velocity().y));
    EXPECT_FALSE(std::isnan(PositionOf(a).x));
    EXPECT_FLOAT_EQ(a->animatorHandler->animator->GetFloat("SpeedPercentage"), 0);
  }
}

TEST_F(AntTest, SpawnEffectFollowsTheAntAndAttackEffectLandsOnTheStruckAnt) {
  engine::Prefab puff("Puff", [] { return engine::GameObject::Create("Puff"); });
  AntTuning tuning;
  Colony* c = MakeColony({.name = "fx"}, tuning);
  // Effects are template data; set them on the spawned ant before its start step.
  c->AddAnt(1);
  Ant* a = AntsOf(c)[0];
  a->spawnEffect = puff;
  a->attackEffect = puff;
  Frame();
  ASSERT_EQ(a->transform()->childCount(), 2);  // its walk effect and the puff
  EXPECT_EQ(a->transform()->GetChild(1)->gameObject()->name(), "Puff");
  enemy->UpdatePower(10);
  Ant* b = Spawn(enemy, {7, 7});
  a->AttackTarget(b);
  int puffs = 0;
  for (auto* go : a->gameObject()->scene()->GetRootGameObjects())
    if (go->name() == "Puff" && Vector2(go->transform()->position()) == Vector2(7, 7)) ++puffs;
  EXPECT_EQ(puffs, 1);
}

}  // namespace
