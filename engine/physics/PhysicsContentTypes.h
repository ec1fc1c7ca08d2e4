#pragma once
// Registers the physics components for content (bodies, the four collider shapes, hinge and cone-twist
// joints) under their simple type names: {"type": "Rigidbody", "mass": 2}, {"type": "ConeTwistJoint",
// "connectedBody": "Human/Hips", ...}. Call it next to RegisterEngineContentTypes.
namespace engine {

class Runtime;

void RegisterPhysicsContentTypes(Runtime& runtime);

}  // namespace engine
