#pragma once
// The sound-effect and music kinds the sound configuration is keyed by. Stored as 32-bit integers (the
// values are fixed: saved content and requests may carry them); authored by name in records.
#include <cstdint>

#include "engine/reflect/FieldCodec.h"

namespace Orvel::HyperCasualTemplate::Managers {

enum class SoundType : std::int32_t {
    LevelComplete = 0,
    LevelFailed = 1,
    ButtonClick = 2,
    FlipperClick = 3,
    CollisionSound = 4,
    // Contact sounds of the game's own feel, after the fixed values (never renumber those): a ball off the
    // platform, a ball off a wall or ledge, a ball striking a figure, a figure bursting.
    PlatformBounce = 5,
    WallBounce = 6,
    FigureHit = 7,
    FigureKill = 8,
};

enum class MusicType : std::int32_t { Default = 0 };

// The type's name as authored ("ButtonClick"); "(unknown)" for a value outside the enum.
const char* NameOf(SoundType type);
const char* NameOf(MusicType type);

}  // namespace Orvel::HyperCasualTemplate::Managers

WC_ENUM_NAMES(Orvel::HyperCasualTemplate::Managers::SoundType,
              {Orvel::HyperCasualTemplate::Managers::SoundType::LevelComplete, "LevelComplete"},
              {Orvel::HyperCasualTemplate::Managers::SoundType::LevelFailed, "LevelFailed"},
              {Orvel::HyperCasualTemplate::Managers::SoundType::ButtonClick, "ButtonClick"},
              {Orvel::HyperCasualTemplate::Managers::SoundType::FlipperClick, "FlipperClick"},
              {Orvel::HyperCasualTemplate::Managers::SoundType::CollisionSound, "CollisionSound"},
              {Orvel::HyperCasualTemplate::Managers::SoundType::PlatformBounce, "PlatformBounce"},
              {Orvel::HyperCasualTemplate::Managers::SoundType::WallBounce, "WallBounce"},
              {Orvel::HyperCasualTemplate::Managers::SoundType::FigureHit, "FigureHit"},
              {Orvel::HyperCasualTemplate::Managers::SoundType::FigureKill, "FigureKill"});
WC_ENUM_NAMES(Orvel::HyperCasualTemplate::Managers::MusicType,
              {Orvel::HyperCasualTemplate::Managers::MusicType::Default, "Default"});
