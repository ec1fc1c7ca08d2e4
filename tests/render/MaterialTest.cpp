/*
 * Checks that a material is a shader name plus property values: the shader decides which
 * properties exist at first and their defaults, and setters change one material only. Copies start
 * with the values of their source and then go separate ways.
 */
#include <gtest/gtest.h>

#include "engine/render/Material.h"

namespace {

using namespace engine;
using namespace engine::render;

TEST(Material, ShaderDefaultsAndOptionalProperties) {
    Material plain("Body", "Lit");
    EXPECT_TRUE(plain.HasProperty("_Color"));
    EXPECT_TRUE(plain.HasProperty("_EmissionColor"));
    EXPECT_FALSE(plain.HasProperty("_Color2")) << "the second tone exists only once set";
    EXPECT_EQ(plain.GetColor("_EmissionColor"), Color::Black());
    plain.SetColor("_Color2", {0.2f, 0.3f, 0.4f, 1});
    EXPECT_TRUE(plain.HasProperty("_Color2"));
    EXPECT_EQ(plain.GetColor("_Color2"), (Color{0.2f, 0.3f, 0.4f, 1}));

    Material crack("Rock", "Crack");
    EXPECT_FLOAT_EQ(crack.GetFloat("_Cutoff"), 1.f);
    crack.SetFloat("_Cutoff", 0.25f);
    EXPECT_FLOAT_EQ(crack.GetFloat("_Cutoff"), 0.25f);
    EXPECT_FLOAT_EQ(Material("Grey", "UI/Desaturate").GetFloat("_Desaturate"), 1.f);
    // The second argument is returned only when there is no such property of the type asked for.
    // _Cutoff exists, but as a float, so the colour lookup below falls back to red.
    EXPECT_FLOAT_EQ(crack.GetFloat("_Missing", 7), 7.f);
    EXPECT_EQ(crack.GetColor("_Cutoff", Color::Red()), Color::Red()) << "a float is not a colour";
}

TEST(Material, UnknownShaderIsNamedInTheError) {
    // A try block instead of EXPECT_THROW, because the text must name both the shader and the
    // material.
    try {
        Material m("Oops", "Lit2");
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("Lit2"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("Oops"), std::string::npos);
    }
}

TEST(Material, CopiesAreNamedAndIndependent) {
    Material shared("Enemy", "Lit");
    shared.SetColor("_Color", Color::Red());
    // Both copies are taken after the shared colour turned red, so the clone is still red at the
    // end although the instance went blue.
    Material instance = shared.MakeInstance();
    Material clone = shared.MakeClone();
    EXPECT_EQ(instance.Name(), "Enemy (Instance)");
    EXPECT_EQ(clone.Name(), "Enemy(Clone)");
    EXPECT_EQ(instance.ShaderName(), "Lit");
    instance.SetColor("_Color", Color::Blue());
    clone.SetColor("_Color2", Color::Green());
    EXPECT_EQ(shared.GetColor("_Color"), Color::Red());
    EXPECT_EQ(clone.GetColor("_Color"), Color::Red());
    EXPECT_FALSE(shared.HasProperty("_Color2"));
    // Suffixes add up, so a name tells how the copy was made.
    EXPECT_EQ(clone.MakeInstance().Name(), "Enemy(Clone) (Instance)");
}

}  // namespace
