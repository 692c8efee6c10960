/*
 * Checks that a Material reaches its properties by name: known names write straight to fields,
 * other names are stored and read back. Each test works on local materials and needs no scene. The
 * last one checks that a copy has an identity of its own.
 */
#include "platform/render/Material.h"

#include <gtest/gtest.h>

namespace rs {
namespace {

TEST(MaterialTest, NamedColourPropertiesReachTheirFields) {
  struct Case {
    const char* property;
    // A pointer to member lets the loop look at the field itself; a read through GetColor alone
    // would also pass if the value had been stored under its name.
    ColorRGBA Material::*field;
  };
  const Case cases[] = {{"_Color", &Material::color},
                        {"_BaseColor", &Material::color},
                        {"_EmissionColor", &Material::emissionColor},
                        {"_ShadeColor", &Material::shadeColor}};
  for (const Case& c : cases) {
    Material m;
    const ColorRGBA value{0.1f, 0.2f, 0.3f, 0.4f};
    m.SetColor(c.property, value);
    EXPECT_EQ(m.*c.field, value) << c.property;
    EXPECT_EQ(m.GetColor(c.property), value) << c.property;
    EXPECT_TRUE(m.HasProperty(c.property));
  }
}

TEST(MaterialTest, UnknownPropertiesAreKeptNotLost) {
  Material m;
  EXPECT_FALSE(m.HasProperty("_OutlineColor"));
  EXPECT_EQ(m.GetColor("_OutlineColor"), ColorRGBA::Black());
  m.SetColor("_OutlineColor", {1, 0, 1, 1});
  // The second write replaces the first under the same name.
  m.SetColor("_OutlineColor", {0, 1, 1, 1});
  EXPECT_EQ(m.GetColor("_OutlineColor"), (ColorRGBA{0, 1, 1, 1}));
  m.SetFloat("_Smoothness", 0.9f);
  m.SetFloat("_Wobble", 2.0f);
  EXPECT_FLOAT_EQ(m.smoothness, 0.9f);
  EXPECT_FLOAT_EQ(m.GetFloat("_Wobble"), 2.0f);
}

TEST(MaterialTest, CopyIsADifferentObject) {
  Material a;
  Material b = a;
  EXPECT_NE(a.Id(), b.Id()) << "tweens on one instance must not find the other";
}

}  // namespace
}  // namespace rs
