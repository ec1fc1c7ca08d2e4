#pragma once
// The core tuning record: every tuning value the game reads, authored in records/ (type "CoreConfig").
// The 47 fields keep their authored names and declaration order, including the ones no part of the game
// reads (so authored records load unchanged) and the historical spellings (`enenmyPrefabs`,
// `platformImpulsPower`). The member initialisers are the values a freshly created record carries; a
// field a record file leaves out keeps them.
//
// Templates (levels, ragdolls, effects, pop-ups) are asset references to templates/ or levels/ files; a
// reference to a missing or broken file is an error of the record's file. Editor ranges are the designers'
// slider ranges and are not enforced on load.
#include <cstdint>
#include <vector>

#include "engine/content/AssetRef.h"
#include "engine/content/Template.h"
#include "engine/math/Vector.h"
#include "engine/reflect/FieldTable.h"

namespace Orvel::HyperCasualTemplate::Configs {

struct CoreConfig {
    using TemplateRef = engine::AssetRef<engine::Template>;

    // Levels
    std::int32_t cyclingLevel = 0;
    std::vector<TemplateRef> levels;
    std::vector<std::int32_t> levelRewards;
    // Templates
    std::vector<TemplateRef> enenmyPrefabs;
    TemplateRef decalPrefab;
    TemplateRef CollideFx;
    TemplateRef DestroyObstacleFx;
    TemplateRef DamageText;
    TemplateRef ScreenDrops;
    std::vector<TemplateRef> HardDamageFX;
    std::vector<TemplateRef> NormalDamageFX;
    std::vector<TemplateRef> LightDamageFX;
    std::int32_t currentRagdoll = 0;
    // Physics
    float humanMassCoef = 0;
    float flipperStrength = 0;
    // Gameplay
    std::int32_t defaultColliderDamage = 0;
    float impulsePower = 0;
    // Visual
    engine::Color SkinnedRagdollExplosionColor{1, 0, 0, 1};
    float minRagdollDecalScale = 1;         // editor range 0..10
    float maxRagdollDecalScale = 3;         // editor range 0..10
    float minRagdollDecalShowPower = 3000;  // editor range 0..5000
    float minSprayScale = 0.3f;             // editor range 0..1
    float maxSprayScale = 1;                // editor range 0..3
    float minSprayShowPower = 1000;         // editor range 0..5000
    float minScreenDropsShowPower = 5000;   // editor range 3000..10000
    float screenDropsShowTime = 0.5f;
    float lightUpTime = 0.25f;
    float lightUpScaleCoef = 1.05f;
    float tapScaleTime = 0.25f;
    float tapScaleCoef = 1.25f;
    float minDamageFontSize = 36;
    float maxDamageFontSize = 72;
    float emojiDelayTime = 0.25f;
    float minEmojiScale = 1;
    float maxEmojiScale = 1.5f;
    float continueButtonDelayTime = 1.5f;
    // Vibro
    float vibroTimeDelay = 0;
    // Tutorial
    std::int32_t tutorialTapCount = 3;
    // Meta
    std::int32_t rateUsFrequency = 5;
    std::int32_t NotificationsPermissionLevel = 1;
    // PlatformParams
    std::int32_t platformPosXClamp = 11;
    std::int32_t platformImpulsPower = 55;
    // BallParams
    float xVectorFromPlatformSide = 1.2f;
    float xVectorFromPlatformCenter = 0.2f;
    float speedBounce = 60;
    std::int32_t sizeEnemyDeathFx = 5;
    // timeBetweenDamageObstacle
    float timeBetweenDamageObstacle = 1;

    static void DescribeFields(engine::FieldTable<CoreConfig>& f);
};

}  // namespace Orvel::HyperCasualTemplate::Configs
