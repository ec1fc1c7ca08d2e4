/*
 * Gives two- and three-component float vectors a plain record form that starts at zero, lists its
 * own fields for an engine field table and converts one way, from record to engine vector.
 */
#pragma once
// Vectors as plain records of floats, for saved state and configuration records.
#include "engine/math/Vector.h"
#include "engine/reflect/FieldTable.h"

namespace Tarnwick::Common::Misc {

struct SerializableVector2 {
    float x = 0;
    float y = 0;
    engine::Vec2 ToVector2() const { return {x, y}; }
    // Members are listed by hand, so one added to the struct must be added here too.
    static void DescribeFields(engine::FieldTable<SerializableVector2>& f) {
        f.Field("x", &SerializableVector2::x).Field("y", &SerializableVector2::y);
    }
};

struct SerializableVector3 {
    float x = 0;
    float y = 0;
    float z = 0;
    engine::Vec3 ToVector3() const { return {x, y, z}; }
    static void DescribeFields(engine::FieldTable<SerializableVector3>& f) {
        f.Field("x", &SerializableVector3::x)
            .Field("y", &SerializableVector3::y)
            .Field("z", &SerializableVector3::z);
    }
};

}  // namespace Tarnwick::Common::Misc
