/*
 * Finds the nearest hit along a ray and fills in a RaycastHit. CastRay normalises the direction,
 * caps the length and has the broadphase hand candidate objects to process, which filters them and
 * passes the rest to Test, where the shape type picks a routine. The routines measure in metres
 * along the unit direction and give their result to Offer, which keeps the smallest in `best`.
 * Since `best` starts as the ray's length it is also the limit, and a `part` still null at the end
 * means a miss.
 */
#include "engine/physics/ray_caster.h"

#include <cmath>

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/physics/physics_body.h"

namespace engine {

namespace {

// Stands in for an unlimited length: an infinite one would make the ray's end point infinite or
// NaN.
constexpr float kFarthest = 1e5f;
constexpr float kShort = 3;

class RayCandidates : public btBroadphaseRayCallback {
public:
    RayCandidates(const btVector3& from, const btVector3& dir, btScalar length, const RaycastQuery& q)
        : from_(from), dir_(dir), query_(q) {
        best = length;
        for (int i = 0; i < 3; ++i) {
            // The broadphase's tree walk reads these inherited fields; a zero component gets a
            // huge inverse instead of a division by zero.
            m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = length;
    }

    // Returns true even after a hit, because candidates do not come sorted by distance and a later
    // one may be nearer.
    bool process(const btBroadphaseProxy* proxy) override {
        // Group bits are tested against the mask: with mask 5, group 4 passes and group 2 is
        // skipped.
        if (!(proxy->m_collisionFilterGroup & static_cast<int>(query_.layerMask))) return true;
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        auto* part = static_cast<const PhysicsBody::Part*>(object->getUserPointer());
        if (!part) return true;
        if (part->trigger >= 0 && !query_.hitTriggers) return true;
        // The null check matters: without it, a query that ignores nothing would skip the parts
        // whose body has no RigidBody.
        if (query_.ignore && part->body->rigidBody() == query_.ignore) return true;
        Test(*object->getCollisionShape(), object->getWorldTransform(), part, -1, object);
        return true;
    }

    btScalar best;
    btVector3 normal{0, 1, 0};
    const PhysicsBody::Part* part = nullptr;
    int child = -1;
    int triangle = -1;

private:
    // The comparison is strict, so of two equal distances the first offered stays, and a hit
    // exactly at the ray's full length does not count.
    void Offer(btScalar t, const btVector3& n, const PhysicsBody::Part* p, int c, int tri = -1) {
        if (t < best) {
            best = t;
            normal = n;
            part = p;
            child = c;
            triangle = tri;
        }
    }

    void Test(const btCollisionShape& shape, const btTransform& t, const PhysicsBody::Part* p, int c,
              const btCollisionObject* object) {
        switch (shape.getShapeType()) {
            case BOX_SHAPE_PROXYTYPE:
                TestBox(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(), t, p, c);
                break;
            case SPHERE_SHAPE_PROXYTYPE:
                TestSphere(static_cast<const btSphereShape&>(shape).getRadius(), t, p, c);
                break;
            case COMPOUND_SHAPE_PROXYTYPE: {
                const auto& compound = static_cast<const btCompoundShape&>(shape);
                // Children are placed by chaining transforms, and the child's index replaces `c`
                // so that CastRay can ask the body which collider was hit.
                for (int i = 0; i < compound.getNumChildShapes(); ++i)
                    Test(*compound.getChildShape(i), t * compound.getChildTransform(i), p, i, object);
                break;
            }
            case TRIANGLE_MESH_SHAPE_PROXYTYPE:
                TestMesh(static_cast<const btBvhTriangleMeshShape&>(shape), t, p, c);
                break;
            case EMPTY_SHAPE_PROXYTYPE:
                break;
            default:
                TestOther(shape, t, p, c, object);
                break;
        }
    }

    // Clips the ray against the three pairs of faces in the box's own frame; it enters at the
    // largest near distance. For a box of half size 1 at the origin and a ray from x = -5 along
    // +x, the x faces give 4 and 6, so the hit is at 4 with normal -x.
    void TestBox(const btVector3& half, const btTransform& t, const PhysicsBody::Part* p, int c) {
        btVector3 o = t.invXform(from_);
        btVector3 d = t.getBasis().transpose() * dir_;
        btScalar enter = -BT_LARGE_FLOAT, exit = BT_LARGE_FLOAT;
        int axis = -1;
        bool inside = true;
        for (int i = 0; i < 3; ++i) {
            if (std::fabs(o[i]) > half[i]) inside = false;
            // Parallel to this pair of faces: outside them the ray can never hit, between them
            // they set no limit, and dividing would blow up.
            if (std::fabs(d[i]) < 1e-12f) {
                if (std::fabs(o[i]) > half[i]) return;
                continue;
            }
            btScalar t1 = (-half[i] - o[i]) / d[i], t2 = (half[i] - o[i]) / d[i];
            if (t1 > t2) std::swap(t1, t2);
            if (t1 > enter) {
                enter = t1;
                axis = i;
            }
            exit = std::min(exit, t2);
            if (enter > exit) return;
        }
        // A negative entry means that the box lies behind the start.
        if (inside || axis < 0 || enter < 0) return;
        btVector3 n(0, 0, 0);
        n[axis] = d[axis] > 0 ? -1 : 1;
        Offer(enter, t.getBasis() * n, p, c);
    }

    // Solves s² + 2bs + cc = 0 for the nearer root, which relies on `dir_` being a unit vector.
    // With the centre 5 m straight ahead and radius 1, b is -5, cc is 24 and disc is 1, so s is 4.
    void TestSphere(btScalar r, const btTransform& t, const PhysicsBody::Part* p, int c) {
        btVector3 m = from_ - t.getOrigin();
        btScalar b = m.dot(dir_), cc = m.length2() - r * r;
        if (cc <= 0) return;  // starts inside
        btScalar disc = b * b - cc;
        // A positive b means the ray points away from the centre; a negative disc means its line
        // passes the ball by.
        if (b > 0 || disc < 0) return;
        btScalar s = -b - std::sqrt(disc);
        Offer(s, (m + dir_ * s) / r, p, c);
    }

    void TestMesh(const btBvhTriangleMeshShape& mesh, const btTransform& t, const PhysicsBody::Part* p, int c) {
        struct Nearest : btTriangleRaycastCallback {
            using btTriangleRaycastCallback::btTriangleRaycastCallback;
            btScalar reportHit(const btVector3& n, btScalar fraction, int, int index) override {
                if (fraction < m_hitFraction) {
                    m_hitFraction = fraction;
                    normal = n;
                    triangle = index;
                    found = true;
                }
                // Bullet takes the returned fraction as its new limit, so farther triangles are
                // dropped.
                return fraction;
            }
            btVector3 normal{0, 1, 0};
            int triangle = -1;
            bool found = false;
        };
        // The segment ends at `best`, not at the ray's full length, so only nearer triangles can
        // be found. Fractions are therefore shares of `best`: 0.25 with `best` at 8 is 2 m.
        btVector3 localFrom = t.invXform(from_), localTo = t.invXform(from_ + dir_ * best);
        Nearest cb(localFrom, localTo);
        const_cast<btBvhTriangleMeshShape&>(mesh).performRaycast(&cb, localFrom, localTo);
        if (!cb.found) return;
        btVector3 n = t.getBasis() * cb.normal.normalized();
        // Turns the normal against the ray, so a triangle hit from behind also reports a normal
        // facing the caster.
        if (n.dot(dir_) > 0) n = -n;
        Offer(cb.m_hitFraction * best, n, p, c, cb.triangle);
    }

    void TestOther(const btCollisionShape& shape, const btTransform& t, const PhysicsBody::Part* p, int c,
                   const btCollisionObject* object) {
        btVector3 to = from_ + dir_ * best;
        btCollisionWorld::ClosestRayResultCallback cb(from_, to);
        btTransform fromT(btQuaternion::getIdentity(), from_), toT(btQuaternion::getIdentity(), to);
        // Wraps this one shape with its own world transform, so that a compound's child is tested
        // by itself.
        btCollisionObjectWrapper wrap(nullptr, &shape, object, t, -1, -1);
        btCollisionWorld::rayTestSingleInternal(fromT, toT, &wrap, cb);
        if (cb.hasHit()) Offer(cb.m_closestHitFraction * best, cb.m_hitNormalWorld.normalized(), p, c);
    }

    btVector3 from_, dir_;
    RaycastQuery query_;
};

}  // namespace

bool CastRay(btCollisionWorld& world, Vec3 origin, Vec3 direction, float maxDistance, const RaycastQuery& query,
             RaycastHit& hit) {
    btVector3 dir = ToBt(direction);
    btScalar len = dir.length();
    // Written as negated comparisons so that NaN is refused too; `hit` is left untouched on a
    // miss.
    if (!(len > 1e-12f) || !(maxDistance > 0)) return false;
    dir /= len;
    btScalar length = std::isfinite(maxDistance) ? std::min(maxDistance, kFarthest) : kFarthest;
    btVector3 from = ToBt(origin), to = from + dir * length;
    RayCandidates candidates(from, dir, length, query);
    if (length <= kShort) {
        // A short ray (a wheel's) is quicker to gather by its bounding box.
        btVector3 lo = from, hi = from;
        // Taking the minimum and maximum per axis gives a valid box whichever way the ray points.
        lo.setMin(to);
        hi.setMax(to);
        world.getBroadphase()->aabbTest(lo, hi, candidates);
    } else {
        world.getBroadphase()->rayTest(from, to, candidates);
    }
    if (!candidates.part) return false;
    const PhysicsBody& body = *candidates.part->body;
    hit.distance = candidates.best;
    hit.point = FromBt(from + dir * candidates.best);
    hit.normal = FromBt(candidates.normal);
    hit.collider = body.ColliderOf(*candidates.part, candidates.child);
    hit.gameObject = hit.collider ? hit.collider->gameObject() : body.owner();
    hit.rigidbody = body.rigidBody();
    // Resets what an earlier cast may have left in a reused `hit`, before the collider gets its
    // chance to describe the surface.
    hit.surface = -1;
    hit.grip = 1;
    if (hit.collider) hit.collider->DescribeSurface(candidates.triangle, hit);
    return true;
}

}  // namespace engine
