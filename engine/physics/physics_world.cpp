/*
 * Advances the Bullet world in fixed time steps and connects it to the engine's objects.
 * FixedPhase brings the body table up to date, works out how many steps are due, and for each one
 * prepares the bodies, calls the listeners, simulates and collects contacts. Poses are then
 * written back, and contact events go out last, when the objects are in their new places. Impl
 * holds the Bullet objects along with the layer masks, which are handed to the body table and
 * changed by SetLayersCollide.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/body_table.h"
#include "engine/physics/broadphase.h"
#include "engine/physics/internal_edges.h"
#include "engine/physics/layers.h"
#include "engine/physics/ray_caster.h"

namespace engine {

namespace {

// Which broadphase pairs are worth a narrowphase: layers that meet, never two parts of one
// body, never two triggers, and at least one side that moves.
class PairFilter : public btOverlapFilterCallback {
public:
    // Bullet marks the objects of a body without a RigidBody static, and a kinematic body's
    // static and kinematic both.
    static bool OfStillBody(const btCollisionObject& o) {
        // Kinematic objects give false here even when they also carry the static flag, so their
        // pairs go on to the full test below.
        return (o.getCollisionFlags() & (btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT)) ==
               btCollisionObject::CF_STATIC_OBJECT;
    }

    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        // Both sides must accept the other's layer, so clearing one direction is enough to part
        // them.
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const auto* objectA = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* objectB = static_cast<const btCollisionObject*>(p1->m_clientObject);
        auto* a = static_cast<PhysicsBody::Part*>(objectA->getUserPointer());
        auto* b = static_cast<PhysicsBody::Part*>(objectB->getUserPointer());
        if (!a || !b) return true;
        // Two parts of bodies that stand still, told by their Bullet objects alone: a map's
        // first step meets every prop with the ground, and the bodies lie all over memory.
        if (OfStillBody(*objectA) && OfStillBody(*objectB)) return false;
        if (a->body == b->body) return false;
        bool triggerA = a->trigger >= 0, triggerB = b->trigger >= 0;
        if (triggerA && triggerB) return false;
        if (a->body->isStatic() && b->body->isStatic()) return false;
        // Two solids need a dynamic one, since nothing else can be pushed apart. A trigger only
        // needs a partner that moves, so a kinematic body can enter a still volume.
        if (!triggerA && !triggerB && !a->body->isDynamic() && !b->body->isDynamic()) return false;
        return true;
    }
};

}  // namespace

// Member order counts: the world is built from the members above it, and the table refers to the
// world, broadphase, contacts and masks, so it comes last and is destroyed first.
struct PhysicsWorld::Impl {
    explicit Impl(Engine& e) : engine(e), table(world, broadphase, contacts, layerMasks) {
        // Sensors start out cut off from every layer, then are joined with vehicles in both
        // directions. Layer 9 ends with only bit 8 set, and layer 8 with all bits.
        std::fill(std::begin(layerMasks), std::end(layerMasks), layer::kAll & ~layer::Mask(layer::kSensor));
        layerMasks[layer::kSensor] = layer::Mask(layer::kVehicle);
        layerMasks[layer::kVehicle] |= layer::Mask(layer::kSensor);
        world.setGravity(btVector3(0, -9.81f, 0));
        // Only active objects get their bounding boxes refreshed in a step, so whoever moves a
        // sleeping one has to update its box.
        world.setForceUpdateAllAabbs(false);
        InstallEdgeContactFix();
        // Puts off the search for new pairs to the broadphase's own pass, instead of searching at
        // every object added or moved.
        broadphase.m_deferedcollide = true;
        world.getPairCache()->setOverlapFilterCallback(&filter);
    }
    // The filter is declared after the world and so dies before it; the pair cache must not be
    // left pointing at it.
    ~Impl() { world.getPairCache()->setOverlapFilterCallback(nullptr); }

    void CollectContacts();

    Engine& engine;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    Broadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;
    uint32_t layerMasks[layer::kCount];
    ContactTracker contacts;
    BodyTable table;
};

// Reports each manifold that has points as one touch, taken at its deepest point. One pair of
// bodies may give several touches, as each trigger is an object of its own.
void PhysicsWorld::Impl::CollectContacts() {
    contacts.BeginStep();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        // Bullet keeps a manifold while the bounding boxes overlap, even when the shapes do not
        // touch.
        if (points == 0) continue;
        auto* pa = static_cast<PhysicsBody::Part*>(m->getBody0()->getUserPointer());
        auto* pb = static_cast<PhysicsBody::Part*>(m->getBody1()->getUserPointer());
        if (!pa || !pb) continue;
        // Distances are negative when overlapping, so the smallest is deepest: of -0.01, -0.03 and
        // 0.002 the second is chosen.
        int deepest = 0;
        for (int k = 1; k < points; ++k)
            if (m->getContactPoint(k).getDistance() < m->getContactPoint(deepest).getDistance()) deepest = k;
        const btManifoldPoint& pt = m->getContactPoint(deepest);
        ContactTracker::Touch t;
        t.a = pa->body->SideOf(*pa, pt.m_index0);
        t.b = pb->body->SideOf(*pb, pt.m_index1);
        t.trigger = pa->trigger >= 0 || pb->trigger >= 0;
        t.distance = pt.getDistance();
        t.point = FromBt(pt.getPositionWorldOnB());
        if (!t.trigger) {
            // Includes the spin of the body at the contact point; an object that is not a rigid
            // body counts as still.
            auto velocityAt = [&](const btCollisionObject* o) {
                const btRigidBody* rb = btRigidBody::upcast(o);
                return rb ? rb->getVelocityInLocalPoint(pt.getPositionWorldOnB() - rb->getCenterOfMassPosition())
                          : btVector3(0, 0, 0);
            };
            // Only motion along the normal counts: (10, -3, 0) against a still floor with normal
            // (0, 1, 0) gives 3, so sliding adds nothing.
            t.relativeSpeed = std::fabs((velocityAt(m->getBody0()) - velocityAt(m->getBody1())).dot(pt.m_normalWorldOnB));
        }
        contacts.Add(std::move(t));
    }
    contacts.EndStep();
}

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}

// Defaulted here because impl_ can only be destroyed where Impl is a complete type.
PhysicsWorld::~PhysicsWorld() = default;

// The lower bound also keeps FixedPhase from dividing by zero.
void PhysicsWorld::SetFixedTimeStep(float seconds) { fixedDt_ = std::clamp(seconds, 1.f / 1000.f, 0.1f); }

void PhysicsWorld::SetGravity(Vec3 g) { impl_->world.setGravity(ToBt(g)); }

Vec3 PhysicsWorld::gravity() const { return FromBt(impl_->world.getGravity()); }

// Sets both directions, because the pair filter asks both sides. Bodies hand their mask to Bullet
// when built, so they are rebuilt for the change to take effect. Layers out of range are ignored.
void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
    if (a < 0 || b < 0 || a >= layer::kCount || b >= layer::kCount) return;
    auto set = [&](int x, int y) {
        if (collide)
            impl_->layerMasks[x] |= layer::Mask(y);
        else
            impl_->layerMasks[x] &= ~layer::Mask(y);
    };
    set(a, b);
    set(b, a);
    impl_->table.RebuildAll();
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    if (a < 0 || b < 0 || a >= layer::kCount || b >= layer::kCount) return false;
    return (impl_->layerMasks[a] & layer::Mask(b)) != 0;
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                           const RaycastQuery& query) const {
    return CastRay(impl_->world, origin, direction, maxDistance, query, hit);
}

// Removing first keeps a listener from being called twice in a step when it is added again.
void PhysicsWorld::AddStepListener(Component& owner, FixedStepListener& listener) {
    RemoveStepListener(listener);
    listeners_.push_back({&owner, &listener});
}

// The entry is only blanked, since this may be called from inside a FixedStep while the list is
// being walked; FixedPhase erases it next time.
void PhysicsWorld::RemoveStepListener(const FixedStepListener& listener) {
    for (auto& l : listeners_)
        if (l.listener == &listener) l.listener = nullptr;
}

// Applies pending changes now instead of at the start of the next FixedPhase.
void PhysicsWorld::SyncNow() { impl_->table.Sync(impl_->engine); }

void PhysicsWorld::ComponentChanged(Component& component) { impl_->table.Changed(component); }

size_t PhysicsWorld::bodyCount() const { return impl_->table.bodyCount(); }

size_t PhysicsWorld::touchingPairs() const { return impl_->contacts.activePairs(); }

void PhysicsWorld::FixedPhase(Engine& engine, float scaledDt) {
    impl_->table.Sync(engine);
    std::erase_if(listeners_, [](const Listener& l) { return !l.listener || !l.owner; });

    accumulator_ += scaledDt;
    // At a step of 0.02, 0.05 gives 2 steps and leaves 0.01 for later. The small addend keeps a
    // sum that rounds to just under 3 steps from counting as 2.
    int steps = static_cast<int>(std::floor(accumulator_ / fixedDt_ + 1e-6));
    accumulator_ -= steps * static_cast<double>(fixedDt_);
    // That addend can leave the remainder a hair below zero.
    if (accumulator_ < 0) accumulator_ = 0;
    // After a long frame the backlog is dropped, or the steps it costs would make the next frame
    // longer still.
    if (steps > maxSteps_) {
        steps = maxSteps_;
        accumulator_ = 0;
    }
    if (steps > 0) {
        const auto& bodies = impl_->table.moving();
        for (PhysicsBody* b : bodies) b->SyncFromObject(steps);
        for (int k = 0; k < steps; ++k) {
            for (PhysicsBody* b : bodies) b->PrepareStep(k, steps);
            // Walked by index with the size read each time, because a listener may add others and
            // so reallocate the list.
            for (size_t i = 0; i < listeners_.size(); ++i) {
                const Listener& l = listeners_[i];
                Component* c = l.owner.Get();
                if (l.listener && c && c->isActiveAndEnabled()) l.listener->FixedStep(fixedDt_);
            }
            // Zero substeps makes Bullet simulate exactly one step of this length, without keeping
            // time of its own.
            impl_->world.stepSimulation(fixedDt_, 0, fixedDt_);
            // Collected after every step, so a touch that lasts a single step is still noticed.
            impl_->CollectContacts();
            ++steps_;
        }
        // Moving the objects calls OnObjectMoved, which must not report these moves to the table
        // as changes.
        writingBack_ = true;
        for (PhysicsBody* b : bodies) b->WriteBack();
        writingBack_ = false;
    }
    // Runs also in a frame without steps, so events queued outside them are not held back.
    impl_->contacts.Deliver();
}

void PhysicsWorld::OnObjectRemoved(Engine&, GameObject& object) {
    impl_->table.ObjectRemoved(object);
    // Anything queued goes out at once, without waiting for the next FixedPhase.
    if (!impl_->contacts.empty()) impl_->contacts.Deliver();
}

void PhysicsWorld::OnObjectMoved(Engine&, GameObject& object) {
    // Bodies writing back their own motion are not news.
    if (!writingBack_) impl_->table.Moved(object);
}

namespace physics {

PhysicsWorld& Install(Engine& engine) {
    // Calling this again returns the world already there.
    if (PhysicsWorld* w = engine.GetSystem<PhysicsWorld>()) return *w;
    return *engine.AddSystem(std::make_unique<PhysicsWorld>(engine));
}

PhysicsWorld* World(const Engine& engine) { return engine.GetSystem<PhysicsWorld>(); }

}  // namespace physics

}  // namespace engine
