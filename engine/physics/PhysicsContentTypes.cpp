#include "engine/physics/PhysicsContentTypes.h"

#include "engine/content/ComponentTypes.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Joints.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void RegisterPhysicsContentTypes(Runtime& runtime) {
    auto& types = *runtime.Holder<ComponentTypes>();
    types.Register<Rigidbody>();
    types.Register<BoxCollider>();
    types.Register<SphereCollider>();
    types.Register<CapsuleCollider>();
    types.Register<MeshCollider>();
    types.Register<HingeJoint>();
    types.Register<ConeTwistJoint>();
}

}  // namespace engine
