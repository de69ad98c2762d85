/*
 * Drives headless colonies frame by frame and checks that the visible ants, the strength number,
 * the label and the delayed wipe agree with each other. Visible ants and strength are separate
 * quantities: the ants stop at a limit while the strength goes on counting, and damage removes
 * ants just when they outnumber the strength that is left. Tests act on a colony directly and then
 * call Frame(), because first ants, wipes and destruction take effect in later frames. Where an
 * object may be destroyed on the way, a Ref is taken beforehand, since it turns false when the
 * object is gone while a raw pointer would dangle.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "ColonyFixture.h"
#include "engine/core/Random.h"
#include "engine/timing/Time.h"

using namespace colony_test;
using engine::Ref;
using engine::Vector2;
using engine::Vector3;

namespace {

class ColonyTest : public ColonyFixture {};

// ---- Start-up ------------------------------------------------------------------------------

TEST_F(ColonyTest, FirstAntsAppearInTheThirdFrameWithTheLabelHiddenUntilThen) {
  Colony* c = MakeColony({.name = "c", .position = {2, 3, 1}, .initialAntCount = 4});
  EXPECT_EQ(c->Center(), Vector2(2, 3));
  EXPECT_FALSE(LabelShown(c));
  // Created between frames, which counts as its first frame: two frames of waiting.
  Frame();
  EXPECT_EQ(c->Ants().Count(), 0u);
  EXPECT_FLOAT_EQ(c->Power(), 0);
  Frame();
  EXPECT_EQ(c->Ants().Count(), 4u);
  EXPECT_FLOAT_EQ(c->Power(), 4);
  EXPECT_TRUE(LabelShown(c));
  EXPECT_EQ(LabelText(c), "4");
}

// ---- AddAnt and Multiply -------------------------------------------------------------------

struct AddCase {
  const char* name;
  // The existing ants go in through AddAnt as well, so a row keeps them within the limit to really
  // start with that many.
  int limit, existing, count;
  // The total after the call, not the number added.
  std::size_t visible;
  // The gain in strength, not the total.
  float power;
};

// GoogleTest finds PrintTo by argument-dependent lookup and uses it to describe the row in a
// failure message; without it the struct would be printed as raw bytes.
void PrintTo(const AddCase& k, std::ostream* os) {
  *os << "limit " << k.limit << ", visible " << k.existing << ", AddAnt " << k.count << ": visible " << k.visible
      << ", strength +" << k.power;
}

class AddAntTable : public ColonyTest, public ::testing::WithParamInterface<AddCase> {};

TEST_P(AddAntTable, SpawnsUpToTheLimitAndAddsTheWholeCount) {
  const AddCase& k = GetParam();
  Colony* c = MakeColony({.antLimit = k.limit});
  // Skipped at zero, so the rows that start empty test a single AddAnt call.
  if (k.existing > 0) c->AddAnt(k.existing);
  // The existing ants have already raised the strength, so the row compares the difference.
  float before = c->Power();
  c->AddAnt(k.count);
  EXPECT_EQ(c->Ants().Count(), k.visible);
  EXPECT_FLOAT_EQ(c->Power() - before, k.power);
}

// With limit 10 and 8 ants, adding 5 shows two more ants, while the strength goes from 8 to 13, a
// gain of the full 5. With limit 0 no ant appears and the strength still rises by 4.
INSTANTIATE_TEST_SUITE_P(Cases, AddAntTable,
                         ::testing::Values(AddCase{"ZeroChangesNothing", 10, 0, 0, 0, 0},
                                           AddCase{"NegativeChangesNothing", 10, 3, -2, 3, 0},
                                           AddCase{"FillsUpToTheLimitAndAddsTheWholeCount", 10, 8, 5, 10, 5},
                                           AddCase{"BelowTheLimit", 10, 0, 3, 3, 3},
                                           AddCase{"AtTheLimitStrengthOnly", 10, 10, 7, 10, 7},
                                           AddCase{"ZeroLimitStrengthOnly", 0, 0, 4, 0, 4}),
                         CaseName());

TEST_F(ColonyTest, NewAntsAreTopLevelPassiveMembersNearTheColony) {
  Colony* c = MakeColony({.position = {5, -7, 2}, .antLimit = 30});
  // Switched on before the ants exist: the check below then shows that newcomers start passive
  // even in an aggressive colony.
  c->MakeAntsAggressive();
  c->AddAnt(30);
  for (Ant* a : AntsOf(c)) {
    EXPECT_EQ(a->Colony(), c);
    EXPECT_FALSE(a->IsAggressive());
    EXPECT_EQ(a->transform()->parent(), nullptr);
    Vector3 p = a->transform()->position();
    // Ants may stand up to one unit from the colony; the small slack takes up rounding in the
    // float distance.
    EXPECT_LE(Vector2::Distance(p, Vector2(5, -7)), 1.0f + 1e-5f);
    EXPECT_FLOAT_EQ(p.z, 2);
    EXPECT_FLOAT_EQ(a->transform()->rotation(), 0);
  }
  // Moving the colony's object leaves the ants where they are.
  Vector2 first = PositionOf(AntsOf(c)[0]);
  c->transform()->SetPosition(Vector3{50, 50, 0});
  EXPECT_EQ(PositionOf(AntsOf(c)[0]), first);
}

struct MultiplyCase {
  const char* name;
  int visible;
  // Set by hand, so that it can differ from the visible count.
  float power;
  int multiplier;
  std::size_t visibleAfter;
  float powerAfter;
};

void PrintTo(const MultiplyCase& k, std::ostream* os) {
  *os << "visible " << k.visible << ", strength " << k.power << ", times " << k.multiplier << ": visible "
      << k.visibleAfter << ", strength " << k.powerAfter;
}

class MultiplyTable : public ColonyTest, public ::testing::WithParamInterface<MultiplyCase> {};

// Multiply adds the visible count times (multiplier - 1) as AddAnt would. Four ants times 3 means
// 8 more: the strength goes from 4 to 12, and the visible ants stop at the default limit of 10.
TEST_P(MultiplyTable, UsesTheVisibleCountNeverThePower) {
  const MultiplyCase& k = GetParam();
  Colony* c = MakeColony();
  c->AddAnt(k.visible);
  // Comes after AddAnt, which raises the strength itself; in the other order the row's strength
  // would be off by the visible count.
  c->UpdatePower(k.power);
  c->Multiply(k.multiplier);
  EXPECT_EQ(c->Ants().Count(), k.visibleAfter);
  EXPECT_FLOAT_EQ(c->Power(), k.powerAfter);
}

// Ten ants with strength 40, times 2, give 40 + 10 = 50 and not 80. With no visible ant there is
// nothing to multiply, so a strength of 5 stays 5 even at times 5.
INSTANTIATE_TEST_SUITE_P(Cases, MultiplyTable,
                         ::testing::Values(MultiplyCase{"TimesOneAddsNothing", 4, 4, 1, 4, 4},
                                           MultiplyCase{"TimesThreeAddsTwiceTheVisible", 4, 4, 3, 10, 12},
                                           MultiplyCase{"StrengthBeyondTheVisibleCountsForNothing", 10, 40, 2, 10, 50},
                                           MultiplyCase{"NoVisibleAntNothingToMultiply", 0, 5, 5, 0, 5},
                                           MultiplyCase{"TimesZeroAddsNothing", 3, 3, 0, 3, 3}),
                         CaseName());

// ---- TakeDamage ------------------------------------------------------------------------------

struct DamageCase {
  const char* name;
  float power;
  int ants;
  float damage;
  float powerAfter;
  std::size_t antsAfter;
  // Covers both membership and death: a struck ant that leaves the colony is also marked dead.
  bool struckRemoved;
  bool wiped;
  // The floor of the strength after the hit, so 11.5 reads 11.
  const char* label;
};

void PrintTo(const DamageCase& k, std::ostream* os) {
  *os << "strength " << k.power << ", visible " << k.ants << ", damage " << k.damage << ": strength " << k.powerAfter
      << ", visible " << k.antsAfter << ", struck ant " << (k.struckRemoved ? "removed" : "kept") << ", "
      << (k.wiped ? "wiped" : "alive") << ", label " << k.label;
}

class TakeDamageTable : public ColonyTest, public ::testing::WithParamInterface<DamageCase> {};

// The damage comes off the strength first, and ants go only while more are visible than that new
// strength covers, the struck one before others. Ten ants at strength 10 hit for 0.5 leave 9.5, so
// one ant goes and nine stay; at strength 12 a hit for 1 leaves 11, which still covers all ten.
TEST_P(TakeDamageTable, LosesVisibleAntsOnlyDownToTheNewStrength) {
  const DamageCase& k = GetParam();
  // A limit far below the lowest strength in the table, -2, keeps the label on the shown side of
  // its threshold in each row, so its text can be compared.
  Colony* c = MakeColony({.powerIndicateLimit = -100});
  c->AddAnt(k.ants);
  c->UpdatePower(k.power);
  int wipes = 0;
  c->OnColonyWipe().Subscribe([&] { ++wipes; });
  Ant* struck = AntsOf(c).front();
  c->TakeDamage(struck, k.damage);
  EXPECT_FLOAT_EQ(c->Power(), k.powerAfter);
  EXPECT_EQ(c->Ants().Count(), k.antsAfter);
  EXPECT_EQ(!c->Ants().Contains(struck), k.struckRemoved);
  EXPECT_EQ(struck->IsDeath(), k.struckRemoved);
  EXPECT_EQ(LabelText(c), k.label);
  // A wiped colony is destroyed during the frames below, after which c must not be used.
  Ref<Colony> ref(c);
  Frame();
  EXPECT_EQ(wipes, k.wiped ? 1 : 0);
  Frame();
  EXPECT_EQ(static_cast<bool>(ref), !k.wiped);
}

// The wipe rows end at 0.5 and -2, with no ant left. A strength of exactly 1 still covers one ant,
// so the colony with two ants hit for 1 survives.
INSTANTIATE_TEST_SUITE_P(
    WorkedCases, TakeDamageTable,
    ::testing::Values(DamageCase{"StrengthAboveTheAnts", 12.5f, 10, 1, 11.5f, 10, false, false, "11"},
                      DamageCase{"TwelveLosesNone", 12, 10, 1, 11, 10, false, false, "11"},
                      DamageCase{"HalfAHitCostsTheStruckAnt", 10, 10, 0.5f, 9.5f, 9, true, false, "9"},
                      DamageCase{"LastAntGoes", 1.5f, 1, 1, 0.5f, 0, true, true, "0"},
                      DamageCase{"ObstacleWipesAll", 3, 3, 5, -2, 0, true, true, "-2"},
                      DamageCase{"ExactlyOneLeft", 2, 2, 1, 1, 1, true, false, "1"}),
    CaseName());

TEST_F(ColonyTest, AStruckAntThatIsNoLongerAMemberIsNotRemovedAgain) {
  Colony* c = MakeColony();
  c->AddAnt(3);
  Ant* dying = AntsOf(c)[0];
  c->RemoveAnt(dying);
  ASSERT_EQ(c->Ants().Count(), 2u);
  c->UpdatePower(2);
  // newPower 1.5 < 2: the struck ant (gone already) is not counted, one random member goes.
  c->TakeDamage(dying, 0.5f);
  // Were the dead ant counted as the loss, two members would remain against a strength of 1.5.
  EXPECT_EQ(c->Ants().Count(), 1u);
  EXPECT_FLOAT_EQ(c->Power(), 1.5f);
}

TEST_F(ColonyTest, RemovedAntsStrikeBackAtALiveAttackerUnlessInCooldown) {
  Colony* x = MakeColony({.name = "x"});
  Colony* y = MakeColony({.name = "y"});
  x->AddAnt(2);
  y->AddAnt(3);
  // Strength far above the number of ants lets single hits land without removing anyone, so the
  // ants picked out below stay members until the big hit.
  x->UpdatePower(100);
  y->UpdatePower(100);
  Ant* a1 = AntsOf(x)[0];
  Ant* a2 = AntsOf(x)[1];
  auto ys = AntsOf(y);
  // y2 hits a2 and a2 strikes back: both in cooldown, both colonies one down.
  ys[1]->AttackTarget(a2);
  EXPECT_TRUE(ys[1]->IsInAttackCooldown());
  EXPECT_TRUE(a2->IsInAttackCooldown());
  // Each strike costs the other side 1, and the strike back does not set off another one: both end
  // at 99.
  EXPECT_FLOAT_EQ(x->Power(), 99);
  EXPECT_FLOAT_EQ(y->Power(), 99);

  // A hit that leaves y at 0.5: the struck y1 goes first without striking, then y2 and y3; of
  // those only y3, out of cooldown, strikes a1.
  y->TakeDamage(ys[0], 98.5f, a1);
  // 99 - 98.5 leaves 0.5, which covers no ant, so all three go.
  EXPECT_EQ(y->Ants().Count(), 0u);
  EXPECT_FALSE(ys[0]->IsInAttackCooldown());
  EXPECT_TRUE(ys[2]->IsInAttackCooldown());
  // One strike takes x from 99 to 98. Had the ant in cooldown or the struck one joined in, it
  // would be lower.
  EXPECT_FLOAT_EQ(x->Power(), 98);
  // a1 struck back at y3, which was already dead: refused.
  EXPECT_FALSE(a1->IsInAttackCooldown());

  // An attacker that no longer exists draws no strike.
  Colony* z = MakeColony({.name = "z"});
  z->AddAnt(2);
  z->UpdatePower(2);
  // Taken while the ant still exists; it turns false with the object and can then be passed as the
  // attacker.
  Ref<Ant> gone(a1);
  engine::Destroy(a1->gameObject());
  x->RemoveAnt(a1);
  Frame();
  ASSERT_FALSE(gone);
  auto zs = AntsOf(z);
  z->TakeDamage(zs[0], 1.5f, gone);
  // 2 - 1.5 leaves 0.5, so this ant is removed too and would have struck back at a live attacker.
  EXPECT_FALSE(zs[1]->IsInAttackCooldown());
}

// Pins down both the number of draws and the order they index. An extra draw before the removal,
// or a set that reorders its members when the struck ant leaves, would pick another ant and break
// this test.
TEST_F(ColonyTest, RandomRemovalDrawsAsPickRandomOnACopyWould) {
  // Same seed, same draws: the member at the drawn position of the set's order goes.
  Colony* c = MakeColony({.antLimit = 10});
  c->AddAnt(10);
  auto ants = AntsOf(c);
  engine::Random::InitState(99);
  int first = engine::Random::Range(0, 9);  // after the struck ant left, 9 remain
  // The prediction used up a draw, so the generator is put back to the same state before the hit
  // makes its own.
  engine::Random::InitState(99);
  c->TakeDamage(ants[0], 1.5f);  // 10 - 1.5 = 8.5: the struck ant and one drawn member
  // The order of the nine members left once the struck ant is out, which is what the drawn index
  // refers to.
  std::vector<Ant*> rest(ants.begin() + 1, ants.end());
  EXPECT_TRUE(rest[static_cast<std::size_t>(first)]->IsDeath());
  EXPECT_EQ(c->Ants().Count(), 8u);
}

// ---- Label ---------------------------------------------------------------------------------

TEST_F(ColonyTest, LabelShowsTheFloorOnlyAboveTheLimit) {
  Colony* c = MakeColony({.powerIndicateLimit = 3});
  c->UpdatePower(3.0f);
  // Exactly at the limit is still hidden: the comparison is strict.
  EXPECT_FALSE(LabelShown(c));
  c->UpdatePower(3.5f);
  EXPECT_TRUE(LabelShown(c));
  EXPECT_EQ(LabelText(c), "3");
  c->UpdatePower(3.9f);
  EXPECT_EQ(LabelText(c), "3");
}

// Needs no fixture, since FloorText works on a number alone.
TEST(ColonyPowerIndicatorTest, FloorSaturatesInsteadOfOverflowing) {
  using Tunnelwick::ColonySystem::ColonyPowerIndicator;
  constexpr float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float power;
    const char* text;
  };
  // -0.5 gives -1 because the value is floored, not cut toward zero. Values past the signed 64-bit
  // range, the infinities included, stop at its ends, since converting them directly to an integer
  // is undefined in C++; NaN reads 0. 16777216 is 2 to the 24th, up to which a float holds every
  // whole number exactly.
  for (Case k : {Case{3.9f, "3"}, Case{-0.5f, "-1"}, Case{0, "0"}, Case{-2, "-2"}, Case{1e30f, "9223372036854775807"},
                 Case{inf, "9223372036854775807"}, Case{-inf, "-9223372036854775808"},
                 Case{std::numeric_limits<float>::quiet_NaN(), "0"}, Case{16777216.0f, "16777216"}})
    EXPECT_EQ(ColonyPowerIndicator::FloorText(k.power), k.text) << k.power;
}

// ---- Wipe ----------------------------------------------------------------------------------

TEST_F(ColonyTest, WipeRunsOneFrameLaterAndAntsDieTheFrameAfter) {
  engine::Prefab corpse("Corpse", [] { return engine::GameObject::Create("Corpse"); });
  Colony* loser = MakeColony({.name = "loser"}, {.deathEffect = corpse});
  Colony* other = MakeColony({.name = "other"});
  MakeEnemies(loser, other);
  loser->AddAnt(3);
  loser->UpdatePower(3.5f);
  int wipes = 0;
  std::size_t ownTargetsAtWipe = 0;
  // The size is recorded inside the event because the colony no longer exists when the frame
  // returns.
  loser->OnColonyWipe().Subscribe([&] {
    ++wipes;
    ownTargetsAtWipe = loser->Targets().size();
  });
  Ref<Colony> ref(loser);
  auto ants = AntsOf(loser);
  std::vector<Ref<Ant>> antRefs(ants.begin(), ants.end());

  loser->TakeDamage(ants[0], 3);  // 0.5: every ant goes, a wipe is pending
  EXPECT_EQ(loser->Ants().Count(), 0u);
  EXPECT_EQ(wipes, 0);
  // The hit alone leaves the enemy's target set untouched; the colony is taken out of it when the
  // wipe runs.
  EXPECT_EQ(other->Targets().size(), 1u);

  Frame();  // the wipe
  EXPECT_EQ(wipes, 1);
  EXPECT_TRUE(other->Targets().empty());
  EXPECT_EQ(ownTargetsAtWipe, 1u);  // its own set is left alone
  EXPECT_FALSE(ref);                // destroyed at the end of that frame
  // The ants were killed in the hit's frame and are destroyed one frame after it.
  for (auto& a : antRefs) EXPECT_FALSE(a);
}

TEST_F(ColonyTest, AWipeKillsTheAntsItStillHasAndTheyGoAFrameLater) {
  Colony* c = MakeColony();
  c->AddAnt(2);
  // UpdatePower changes just the number, so both ants are still members when the wipe starts.
  c->UpdatePower(0.5f);
  auto ants = AntsOf(c);
  Ref<Ant> a0(ants[0]);
  c->Wipe();
  EXPECT_EQ(c->Ants().Count(), 2u);  // nothing happens before the next frame
  Frame();
  // The colony's wipe kills the ant in this frame, and the dead ant's own removal takes one more.
  EXPECT_TRUE(a0);
  EXPECT_TRUE(a0->IsDeath());
  Frame();
  EXPECT_FALSE(a0);
}

TEST_F(ColonyTest, APendingWipeAndAFurtherHitRaiseTheEventTwice) {
  Colony* c = MakeColony();
  c->AddAnt(1);
  c->UpdatePower(1.5f);
  int wipes = 0;
  c->OnColonyWipe().Subscribe([&] { ++wipes; });
  Ant* a = AntsOf(c)[0];
  c->TakeDamage(a, 1);
  c->TakeDamage(a, 1);
  EXPECT_FLOAT_EQ(c->Power(), -0.5f);
  Frame();
  EXPECT_EQ(wipes, 2);
}

TEST_F(ColonyTest, KilledAntStaysOneFrameSkippedThenGoesWithItsDeathEffect) {
  int corpses = 0;
  // Counts the clones made; the counter is captured by reference and has to outlive the prefab's
  // use.
  engine::Prefab corpse("Corpse", [&] {
    ++corpses;
    return engine::GameObject::Create("Corpse");
  });
  Colony* c = MakeColony({}, {.deathEffect = corpse});
  Colony* enemy = MakeColony({.name = "enemy"});
  MakeEnemies(c, enemy);
  enemy->AddAnt(1);
  c->AddAnt(2);
  auto ants = AntsOf(c);
  // The ant about to die stands nearer to the seeker, at 1 unit against 2, so it would be chosen
  // if dead ants were not skipped.
  Place(ants[0], {1, 0});
  Place(ants[1], {2, 0});
  Ant* seeker = AntsOf(enemy)[0];
  Place(seeker, {0, 0});
  Ref<Ant> dead(ants[0]);
  c->RemoveAnt(ants[0]);
  ants[0]->Kill();  // a second kill does nothing
  EXPECT_TRUE(dead->IsDeath());
  EXPECT_EQ(seeker->FindClosestTarget(), ants[1]);
  Frame();
  EXPECT_FALSE(dead);
  // One corpse, although the ant was killed twice.
  EXPECT_EQ(corpses, 1);
}

// ---- Swarm step, aggression, targets --------------------------------------------------------

TEST_F(ColonyTest, CenterIsTheMeanOfTheAntsOrTheColonyWithoutAny) {
  // A limit of -1 keeps the label shown at strength 0, so its position can be followed with no
  // ants around.
  Colony* c = MakeColony({.position = {10, 10, 0}, .powerIndicateLimit = -1});
  Frame();
  c->AddAnt(2);
  auto ants = AntsOf(c);
  Place(ants[0], {0, 0});
  Place(ants[1], {4, 2});
  // The frame still runs the colony's step and works out the mean, but the ants stay where they
  // were put.
  engine::Time::SetTimeScale(0);  // nobody moves
  Frame();
  EXPECT_EQ(c->Center(), Vector2(2, 1));
  EXPECT_EQ(Vector2(c->PowerIndicator()->transform()->position()), Vector2(2, 1));
  c->RemoveAnt(ants[0]);
  c->RemoveAnt(ants[1]);
  Frame();
  EXPECT_EQ(c->Center(), Vector2(10, 10));
  // Without ants the center falls back to the colony's object, while the label stays at the last
  // mean.
  EXPECT_EQ(Vector2(c->PowerIndicator()->transform()->position()), Vector2(2, 1));
}

TEST_F(ColonyTest, AggressionSwitchesActOnlyOnAChange) {
  Colony* c = MakeColony();
  c->AddAnt(2);
  c->MakeAntsAggressive();
  for (Ant* a : AntsOf(c)) EXPECT_TRUE(a->IsAggressive());
  c->AddAnt(1);
  // Ants iterate in the order they were added, so index 2 is the newcomer.
  EXPECT_FALSE(AntsOf(c)[2]->IsAggressive());
  c->MakeAntsAggressive();  // no change: the newcomer stays passive
  EXPECT_FALSE(AntsOf(c)[2]->IsAggressive());
  c->MakeAntsPassive();
  for (Ant* a : AntsOf(c)) EXPECT_FALSE(a->IsAggressive());
}

TEST_F(ColonyTest, TargetsHaveSetSemantics) {
  Colony* a = MakeColony({.name = "a"});
  Colony* b = MakeColony({.name = "b"});
  a->AddTarget(b);
  a->AddTarget(b);
  // Removing a colony that is not in the set changes nothing.
  a->RemoveTarget(a);
  EXPECT_EQ(a->Targets().size(), 1u);
  a->RemoveTarget(b);
  EXPECT_TRUE(a->Targets().empty());
}

TEST_F(ColonyTest, ADestroyedTargetIsSkippedAndAFreshColonyIsStillAdded) {
  Colony* player = MakeColony({.name = "player"});
  Colony* wave = MakeColony({.name = "wave"});
  wave->AddAnt(2);
  player->AddAnt(1);
  MakeEnemies(player, wave);
  // A wipe would have taken this colony out of the player's targets; plain destruction leaves a
  // dead entry there.
  engine::Destroy(wave->gameObject());  // destroyed with its wave, never wiped
  Frames(2);
  ASSERT_EQ(player->Targets().size(), 1u);
  EXPECT_FALSE(player->Targets()[0]);
  EXPECT_EQ(AntsOf(player)[0]->FindClosestTarget(), nullptr);
  Frames(3);  // the swarm step walks the dead entry without harm
  Colony* next = MakeColony({.name = "next"});
  player->AddTarget(next);
  // The dead entry still counts, and the new colony is not mistaken for it: 1 + 1 = 2.
  EXPECT_EQ(player->Targets().size(), 2u);
}

TEST_F(ColonyTest, AnAntWhoseColonyIsGoneDoesNothing) {
  Colony* c = MakeColony();
  c->AddAnt(1);
  Ant* a = AntsOf(c)[0];
  Place(a, {3, 3});
  engine::Destroy(c->gameObject());
  Frame();
  EXPECT_EQ(a->Colony(), nullptr);
  // Called by hand, as there is no colony left to drive the ant.
  a->Process();
  EXPECT_EQ(PositionOf(a), Vector2(3, 3));
  EXPECT_FLOAT_EQ(a->Damage(), 1);
  a->TakeDamage(5, nullptr);  // no colony to lose anything
  EXPECT_FALSE(a->IsDeath());
}

// ---- Templates -----------------------------------------------------------------------------

TEST_F(ColonyTest, AntTemplatesAreValidatedWhenAColonyLoadsThem) {
  AntTuning broken;
  broken.maxSpeed = 0;
  broken.avoidRadius = 0;
  broken.seekForce = -1;
  engine::Prefab ant = AntPrefab(broken, "BrokenAnt");
  auto problems = ant.TemplateComponent<Ant>()->ValidateTuning();
  ASSERT_EQ(problems.size(), 3u);
  // rfind with position 0 returns 0 exactly when the text starts with the word.
  EXPECT_EQ(problems[0].rfind("maxSpeed", 0), 0u);
  EXPECT_TRUE(AntPrefab().TemplateComponent<Ant>()->ValidateTuning().empty());

  // Has to be alive while the colony is instantiated, since that is when the template's problems
  // are logged.
  testing_support::ExpectErrors expected(
      {"BrokenAnt: maxSpeed", "BrokenAnt: avoidRadius must be more than 0", "BrokenAnt: seekForce"});
  engine::Instantiate(ColonyPrefab({.name = "brokenColony"}, ant));
}

TEST_F(ColonyTest, AnAntTemplateIsCheckedOnceHoweverManyColoniesCloneIt) {
  AntTuning broken;
  broken.attackRadius = -1;
  engine::Prefab ant = AntPrefab(broken, "ShortAnt");
  {
    testing_support::ExpectErrors expected("ShortAnt: attackRadius must be 0 or more");
    engine::Instantiate(ColonyPrefab({.name = "wave1"}, ant));
    // Counted inside the block, so the single error belongs to the first colony.
    EXPECT_EQ(expected.seen(), 1u);
  }
  // The next wave clones its colony again: nothing more is logged (an Error here fails the test).
  engine::Instantiate(ColonyPrefab({.name = "wave2"}, ant));
  Frames(3);
}

}  // namespace
