/*
 * Enters the gameplay components in the runtime's table of component types, so that content can
 * refer to them. Some entries also publish methods as named actions, which ties a string to a
 * member function. The particle system is looked up first, because the engine may have entered it
 * already; the other types are registered without such a lookup. A gameplay component that content
 * is to use needs its own entry in this list.
 */
#include "gameplay/GameplayContentTypes.h"

#include "engine/content/ComponentTypes.h"
#include "engine/particles/ParticleSystem.h"
#include "gameplay/ArenaGravity.h"
#include "gameplay/Ball.h"
#include "gameplay/BallSkin.h"
#include "gameplay/CameraShake.h"
#include "gameplay/HPBar.h"
#include "gameplay/HumanRagdoll.h"
#include "gameplay/LevelTemplate.h"
#include "gameplay/MDamagePopupInfo.h"
#include "gameplay/SDamageBalls.h"
#include "gameplay/SLevelState.h"
#include "gameplay/SPlatformMove.h"
#include "gameplay/SpawnZone.h"
#include "gameplay/helpers/Clickable.h"
#include "gameplay/helpers/DespawnAfterPlay.h"
#include "gameplay/helpers/GizmoDrawer.h"
#include "gameplay/helpers/LookAtCamera.h"
#include "gameplay/helpers/ParticleLifeTime.h"
#include "gameplay/helpers/TriggerSceneObject.h"
#include "gameplay/level/LevelInfo.h"
#include "gameplay/obstacles/DecalColliders.h"
#include "gameplay/obstacles/Flipper.h"
#include "gameplay/obstacles/LightUpObject.h"
#include "gameplay/obstacles/Mover.h"
#include "gameplay/obstacles/PaintDecal.h"
#include "gameplay/obstacles/PlayerDamageCollider.h"
#include "gameplay/obstacles/Press.h"
#include "gameplay/obstacles/UIScreenDrops.h"
#include "managers/MGame.h"

namespace Orvel::Wobblecrash {

void RegisterGameplayContentTypes(engine::Runtime& runtime) {
    // Bound by reference, so the registrations land in the runtime's own table and not in a copy.
    auto& types = *runtime.Holder<engine::ComponentTypes>();
    // The death bursts and hit effects are particle systems; registered here unless the engine did.
    if (!types.FindByType(engine::fx::ParticleSystem::StaticType()))
        types.Register<engine::fx::ParticleSystem>();
    // From here on nothing checks for an existing entry, so a second call on the same runtime
    // would register these types again.
    types.Register<Infos::LevelInfo>();
    types.Register<SpawnZone>();
    types.Register<SpawnZoneForEnemy>();
    types.Register<SpawnZoneForPlayer>();
    types.Register<Systems::SLevelState>();
    types.Register<LevelTemplate>().Action("SetRandomBGMaterial", &LevelTemplate::SetRandomBGMaterial);
    types.Register<ArenaGravity>();
    types.Register<Components::Ball>();
    types.Register<Components::BallSkin>();
    types.Register<Components::CameraShake>();
    types.Register<DamageBallInfo>();
    types.Register<SDamageBalls>();
    // The compiler does not compare the action name with the method: renaming the method leaves
    // the string as it was, and whatever uses the string depends on it staying so.
    types.Register<Components::HumanRagdoll>().Action("DamageColor", &Components::HumanRagdoll::DamageColor);
    // HPBar::OnEnabled passes "LoadHealthOnStart" to InvokeAction, so the two strings have to stay
    // equal for the delayed read of the full health to happen.
    types.Register<Components::HPBar>()
        .Action("LoadHealthOnStart", &Components::HPBar::LoadHealthOnStart)
        .Action("ChangeHealthBar", &Components::HPBar::ChangeHealthBar);
    types.Register<PlatformInfo>();
    types.Register<Tarnwick::Common::Modules::Input::SPlatformMove>();
    types.Register<MDamagePopupInfo>();
    types.Register<DamagePopup>();
    types.Register<Orvel::HyperCasualTemplate::Managers::MGame>();
    types.Register<ParticleLifeTime>();
    types.Register<DespawnAfterPlay>();
    types.Register<Orvel::HyperCasualTemplate::Components::Clickable>();
    types.Register<Orvel::HyperCasualTemplate::Components::LookAtCamera>();
    types.Register<GizmoDrawer>();
    types.Register<TriggerSceneObject>();
    // Obstacles and their trigger colliders.
    types.Register<PlayerDamageCollider>();
    types.Register<PressDamageCollider>();
    types.Register<ObstacleDecalCollider>();
    types.Register<PlayerDecalCollider>();
    types.Register<Components::PaintDecal>();
    types.Register<Gui::UIScreenDrops>();
    types.Register<Press>();
    types.Register<Flipper>();
    types.Register<Mover>();
    types.Register<Rotator>();
    types.Register<LightUpObject>();
}

}  // namespace Orvel::Wobblecrash
