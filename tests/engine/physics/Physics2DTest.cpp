/*
 * Runs the 2D physics by whole engine frames and checks which trigger contacts are reported, how
 * callbacks affect the reports still to come, and how bodies move. Box makes an object with a
 * collider and a TriggerLog; the logs write into one shared list, which Count searches. Contacts
 * are found during a frame and not when an object is created or moved, so a test changes the
 * scene, runs Frame() and then counts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/timing/Time.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

struct Contact {
  std::string self, other;
};

// Records each enter its object is told of, then runs an optional hook that lets a test change the
// scene in the middle of the reporting. It keeps a pointer to the fixture's list, which has to
// outlive it.
class TriggerLog : public Behaviour {
 public:
  explicit TriggerLog(std::vector<Contact>& log) : _log(&log) {}
  std::function<void(Collider2D*)> onEnter;

 protected:
  void OnTriggerEnter2D(Collider2D* other) override {
    // Recorded before the hook runs, so a contact still counts when the hook destroys or disables
    // one of the two.
    _log->push_back({gameObject()->name(), other->gameObject()->name()});
    if (onEnter) onEnter(other);
  }

 private:
  std::vector<Contact>* _log;
};

class Physics2DTest : public testing_support::EngineFixture {
 protected:
  // `size` is the full width and height, centred on `at`: {1, 1} at the origin spans -0.5 to 0.5.
  BoxCollider2D* Box(const std::string& name, Vector2 at, Vector2 size = {1, 1}, bool trigger = false) {
    auto* go = GameObject::Create(name);
    go->transform()->SetPosition(at);
    auto* box = go->AddComponent<BoxCollider2D>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    // One log for each Box call, in call order, so logs[3] belongs to the fourth box of a test.
    logs.push_back(go->AddComponent<TriggerLog>(contacts));
    return box;
  }
  // The order matters: (food, ant) and (ant, food) are the two sides of one contact and are
  // counted apart.
  int Count(const std::string& self, const std::string& other) const {
    int n = 0;
    for (auto& c : contacts)
      if (c.self == self && c.other == other) ++n;
    return n;
  }

  std::vector<Contact> contacts;
  std::vector<TriggerLog*> logs;
};

TEST_F(Physics2DTest, MovingIntoATriggerReportsOneEnterOnBothObjects) {
  Box("food", {0, 0}, {1, 1}, true);
  BoxCollider2D* ant = Box("ant", {3, 0}, {0.2f, 0.2f});
  Frame();
  EXPECT_TRUE(contacts.empty());

  // The ant now spans 0.2 to 0.4 in x, inside the food's -0.5 to 0.5.
  ant->transform()->SetPosition(Vector3{0.3f, 0, 0});
  Frame();
  EXPECT_EQ(Count("food", "ant"), 1);
  EXPECT_EQ(Count("ant", "food"), 1);

  // Moving about inside the area is not a new contact.
  for (int i = 0; i < 5; ++i) {
    // x goes from -0.2 to 0.2, so the boxes overlap in each of the five frames.
    ant->transform()->SetPosition(Vector3{0.1f * static_cast<float>(i) - 0.2f, 0.1f, 0});
    Frame();
  }
  EXPECT_EQ(Count("food", "ant"), 1);

  // Leaving and coming back is.
  ant->transform()->SetPosition(Vector3{3, 0, 0});
  // This frame lets the physics see the ant outside. Without it the old contact would simply go on
  // and the count would stay at 1.
  Frame();
  ant->transform()->SetPosition(Vector3{0, 0, 0});
  Frame();
  EXPECT_EQ(Count("food", "ant"), 2);
}

TEST_F(Physics2DTest, ColliderCreatedInsideATriggerReportsAnEnterInTheNextFrame) {
  Box("gate", {0, 0}, {2, 2}, true);
  Frame();
  // Lies wholly inside the gate, which spans -1 to 1, so the contact comes from the creation and
  // not from a move.
  Box("ant", {0.5f, 0.5f}, {0.2f, 0.2f});
  EXPECT_TRUE(contacts.empty());
  Frame();
  EXPECT_EQ(Count("gate", "ant"), 1);
  Frames(3);
  EXPECT_EQ(Count("gate", "ant"), 1);
}

TEST_F(Physics2DTest, TwoSolidCollidersNeverReport) {
  Box("a", {0, 0});
  // The boxes share half a unit, but neither is a trigger, so the pair is not even kept as a
  // contact.
  Box("b", {0.5f, 0});
  Frames(2);
  EXPECT_TRUE(contacts.empty());
  EXPECT_EQ(Physics2D::contactCount(), 0u);
}

TEST_F(Physics2DTest, ShapesAreTestedExactlyWithRotationOffsetAndScale) {
  // Axis-aligned boxes would overlap at their corners; turned by 45 degrees they do not.
  BoxCollider2D* a = Box("a", {0, 0}, {1, 1}, true);
  // The squares share a corner of 0.1 by 0.1 units.
  BoxCollider2D* b = Box("b", {0.9f, 0.9f}, {1, 1});
  Frame();
  EXPECT_EQ(Count("a", "b"), 1);
  EXPECT_TRUE(a->IsTouching(*b));
  // Turned, each square reaches 0.5 along the diagonal that joins the centres, which are 0.9 *
  // 1.414 = 1.27 apart, so there is a gap. Their upright bounding boxes, 0.707 each way, still
  // overlap, so a test of bounds alone would report a contact here.
  a->transform()->SetRotation(45);
  b->transform()->SetRotation(45);
  Frame();
  EXPECT_FALSE(a->IsTouching(*b));
  EXPECT_EQ(Physics2D::contactCount(), 0u);

  // An offset puts the shape beside its object, a scale grows it.
  BoxCollider2D* c = Box("c", {5, 0}, {1, 1});
  // Moves the shape's centre to x = 3, spanning 2.5 to 3.5, where d (2.7 to 2.9) lies. Without the
  // offset it would start at 4.5 and miss.
  c->SetOffset({-2, 0});
  Box("d", {2.8f, 0}, {0.2f, 0.2f}, true);
  BoxCollider2D* e = Box("e", {10, 0}, {1, 1});
  // Three times as wide, e spans 8.5 to 11.5 and takes in f (11.2 to 11.4); unscaled it would end
  // at 10.5.
  e->transform()->SetLocalScale({3, 1, 1});
  Box("f", {11.3f, 0}, {0.2f, 0.2f}, true);
  Frame();
  EXPECT_EQ(Count("d", "c"), 1);
  EXPECT_EQ(Count("f", "e"), 1);
}

TEST_F(Physics2DTest, LayerMatrixFiltersPairsAndNamesResolve) {
  Physics2D::SetLayerName(8, "Ant");
  Physics2D::SetLayerName(9, "Element");
  EXPECT_EQ(Physics2D::NameToLayer("Ant"), 8);
  EXPECT_EQ(Physics2D::NameToLayer("Nothing"), -1);
  EXPECT_EQ(Physics2D::LayerToName(9), "Element");
  // A name without a layer adds no bit to the mask and is not an error.
  EXPECT_EQ(Physics2D::GetMask({"Ant", "Element", "Nothing"}), (1u << 8) | (1u << 9));
  Physics2D::IgnoreLayerCollision(8, 8);
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(8, 8));
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(8, 9));

  // All three overlap from the start, so the layers alone decide which pairs are reported.
  BoxCollider2D* a1 = Box("a1", {0, 0}, {1, 1}, true);
  BoxCollider2D* a2 = Box("a2", {0.2f, 0}, {1, 1}, true);
  BoxCollider2D* food = Box("food", {0.1f, 0}, {1, 1}, true);
  a1->gameObject()->SetLayer(8);
  a2->gameObject()->SetLayer(8);
  food->gameObject()->SetLayer(9);
  Frame();
  EXPECT_EQ(Count("a1", "a2"), 0);
  EXPECT_EQ(Count("food", "a1"), 1);
  EXPECT_EQ(Count("food", "a2"), 1);

  // A layer change moves the collider into the other layer's tree.
  a2->gameObject()->SetLayer(0);
  // Nothing has moved; the pair is new because layers 8 and 0 do not ignore each other.
  Frame();
  EXPECT_EQ(Count("a1", "a2"), 1);
}

TEST_F(Physics2DTest, EachCallRechecksBothObjects) {
  BoxCollider2D* food = Box("food", {0, 0}, {1, 1}, true);
  Box("ant1", {0.1f, 0}, {0.2f, 0.2f});
  Box("ant2", {-0.1f, 0}, {0.2f, 0.2f});
  // The food is eaten by its first contact: it destroys itself, and nobody hears of it again.
  logs[0]->onEnter = [food](Collider2D*) { Destroy(food->gameObject()); };
  Frame();
  // Which ant comes first is left open, so the sum is checked. The food's own entry stands, as it
  // was logged before the hook destroyed the food.
  EXPECT_EQ(Count("food", "ant1") + Count("food", "ant2"), 1);
  EXPECT_EQ(Count("ant1", "food") + Count("ant2", "food"), 0);
  EXPECT_EQ(contacts.size(), 1u);

  // A collider disabled by a callback is no longer reported either.
  BoxCollider2D* gate = Box("gate", {5, 0}, {1, 1}, true);
  BoxCollider2D* ant3 = Box("ant3", {5, 0}, {0.2f, 0.2f});
  logs.back()->onEnter = nullptr;
  // logs[3] is the gate's, the fourth box. The gate is told first and disables ant3, so ant3's
  // side of the same contact is dropped.
  logs[3]->onEnter = [ant3](Collider2D*) { ant3->SetEnabled(false); };
  contacts.clear();
  Frame();
  EXPECT_EQ(Count("gate", "ant3"), 1);
  EXPECT_EQ(Count("ant3", "gate"), 0);
  EXPECT_EQ(Physics2D::contactCount(), 0u);
  // Enabled again, it enters again.
  ant3->SetEnabled(true);
  // The gate's hook is still set, so it disables ant3 again once this second enter has been
  // logged.
  Frame();
  EXPECT_EQ(Count("gate", "ant3"), 2);
  (void)gate;
}

TEST_F(Physics2DTest, DestroyedCollidersLeaveTheService) {
  Box("a", {0, 0}, {1, 1}, true);
  BoxCollider2D* b = Box("b", {0, 0});
  Frame();
  EXPECT_EQ(Physics2D::colliderCount(), 2u);
  EXPECT_EQ(Physics2D::contactCount(), 1u);
  // Takes effect during the next frame, which removes both the collider and the contact it was
  // part of.
  Destroy(b->gameObject());
  Frame();
  EXPECT_EQ(Physics2D::colliderCount(), 1u);
  EXPECT_EQ(Physics2D::contactCount(), 0u);
}

// The bodies have no colliders, so they can share one place without meeting. Their z of 2 shows
// that the 2D step leaves depth alone.
TEST_F(Physics2DTest, BodiesIntegrateVelocityGravityAndDrag) {
  Physics2D::SetGravity({0, -10});
  auto make = [](RigidbodyType2D type, float gravityScale, Vector2 velocity, float drag) {
    auto* go = GameObject::Create("body");
    go->transform()->SetPosition(Vector3{0, 0, 2});
    auto* rb = go->AddComponent<Rigidbody2D>();
    rb->SetBodyType(type);
    rb->SetGravityScale(gravityScale);
    rb->SetVelocity(velocity);
    rb->SetDrag(drag);
    return rb;
  };
  Rigidbody2D* dynamic = make(RigidbodyType2D::Dynamic, 1, {0, 0}, 0);
  Rigidbody2D* floating = make(RigidbodyType2D::Dynamic, 0, {6, 0}, 0);
  Rigidbody2D* damped = make(RigidbodyType2D::Dynamic, 0, {6, 0}, 1);
  Rigidbody2D* kinematic = make(RigidbodyType2D::Kinematic, 1, {0, 3}, 5);
  Rigidbody2D* fixed = make(RigidbodyType2D::Static, 1, {1, 1}, 0);

  constexpr float dt = 1.0f / 60.0f;
  Frame();
  EXPECT_FLOAT_EQ(dynamic->velocity().y, -10 * dt);
  // The velocity is updated first and the position then uses the new value: -10/60 = -0.167 units
  // a second moves the body by -0.0028. Using the old velocity, the first frame would not move it
  // at all.
  EXPECT_FLOAT_EQ(dynamic->position().y, -10 * dt * dt);
  EXPECT_FLOAT_EQ(floating->position().x, 6 * dt);
  // Drag divides the velocity by 1 + drag * dt: 6 / 1.0167 = 5.90.
  EXPECT_FLOAT_EQ(damped->velocity().x, 6 / (1 + dt));
  // A kinematic body follows its velocity but takes neither gravity nor drag, though both are set
  // here; the static one ignores even its velocity.
  EXPECT_FLOAT_EQ(kinematic->position().y, 3 * dt);
  EXPECT_FLOAT_EQ(kinematic->velocity().y, 3);
  EXPECT_EQ(fixed->position(), Vector2(0, 0));
  EXPECT_FLOAT_EQ(dynamic->transform()->position().z, 2);

  // Paused, nothing moves.
  Time::SetTimeScale(0);
  // This body moves at 6 units a second, so three running frames would take it 0.3 units further.
  Vector2 before = floating->position();
  Frames(3);
  EXPECT_EQ(floating->position(), before);
}

TEST_F(Physics2DTest, SettingABodysPositionMovesItsObjectAtOnce) {
  auto* go = GameObject::Create("colony");
  go->transform()->SetPosition(Vector3{1, 2, 3});
  auto* rb = go->AddComponent<Rigidbody2D>();
  // No frame runs before the check: the object follows inside the call and keeps its z of 3.
  rb->SetPosition(rb->position() + Vector2{0.5f, -1});
  EXPECT_EQ(go->transform()->position(), Vector3(1.5f, 1, 3));
  auto* child = GameObject::Create("child", go->transform());
  auto* box = child->AddComponent<BoxCollider2D>();
  // The collider finds its body on the parent, as its own object has none.
  EXPECT_EQ(box->attachedRigidbody(), rb);
}

}  // namespace
