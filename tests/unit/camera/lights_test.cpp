/*
 * Checks how a set of eight light entries turns settings into device records and shader
 * parameters. The setters fill in an entry's record, and Apply copies that record and the enabled
 * flag to a separate device set. SetToEffect gathers from the entries themselves, while
 * GatherForMesh gathers from the device set, so the second shows nothing until Apply has run. The
 * attenuation function needs a record and a distance and no set-up at all.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/g2_lights.h"

namespace {

struct LightsFixture : ::testing::Test {
  // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a set that did not
  // initialize. No device is needed.
  void SetUp() override { ASSERT_EQ(lights.Initialize(nullptr), grOk); }
  TG2Lights lights;
};

void ExpectVec4Near(const TG2Vec4& a, const TG2Vec4& b, float eps = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
  EXPECT_NEAR(a.w, b.w, eps);
}

}  // namespace

TEST_F(LightsFixture, StartsAsEightDarkDisabledAmbients) {
  EXPECT_EQ(lights.LightCount(), 8);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(lights.Lights(i).Index(), i);
    EXPECT_EQ(lights.Lights(i).Kind(), lkAmbient);
    EXPECT_FALSE(lights.Lights(i).Enabled());
    EXPECT_EQ(lights.Lights(i).Record(), TG2LightRecord{});
    EXPECT_FALSE(lights.DeviceLightEnabled(i));
  }
}

TEST_F(LightsFixture, EntryRecords) {
  TG2Light& l = lights.Lights(2);
  l.SetPoint(TG2Color(255, 0, 51), 10, {1, 2, 3});
  EXPECT_EQ(l.Kind(), lkPoint);
  EXPECT_EQ(l.Record().Type, ltPoint);
  ExpectVec4Near(l.Record().Diffuse, {1, 0, 0.2f, 1});
  // The colour bytes are divided by 255, so 51 becomes 0.2.
  EXPECT_EQ(l.Record().Specular, l.Record().Diffuse);
  EXPECT_FLOAT_EQ(l.Record().Attenuation1, 0.5f);
  EXPECT_EQ(l.Record().Attenuation0, 0.0f);
  // A zero range gets a huge linear factor in place of the 0.5 seen for range 10.
  l.SetPoint(TG2Color(255, 255, 255), 0, {});
  EXPECT_FLOAT_EQ(l.Record().Attenuation1, 9999.0f);

  // The same entry is reused on purpose: the white Diffuse left by SetPoint must be gone
  // afterwards. The record's Type is ltDirectional here, so Kind is what tells an ambient entry
  // from a directional one.
  l.SetAmbient(TG2Color(0, 128, 255));
  EXPECT_EQ(l.Kind(), lkAmbient);
  EXPECT_EQ(l.Record().Type, ltDirectional);
  ExpectVec4Near(l.Record().Ambient, {0, 128 / 255.0f, 1, 1});
  EXPECT_EQ(l.Record().Diffuse, TG2Vec4{});

  l.SetSpot(TG2Color(255, 255, 255), 4, {0, 5, 0}, {0, -1, 0}, 0.5f, 0.4f, 0.8f);
  EXPECT_EQ(l.Kind(), lkSpot);
  EXPECT_FLOAT_EQ(l.Record().Falloff, 1.0f);
  EXPECT_FLOAT_EQ(l.Record().Attenuation0, 0.5f);
  // With range 4 the linear factor is 1 / 4 = 0.25.
  EXPECT_FLOAT_EQ(l.Record().Attenuation1, 0.25f);
  EXPECT_FLOAT_EQ(l.Record().Phi, 0.8f);
}

TEST_F(LightsFixture, ApplyCopiesToTheDeviceSetAndClearsSpotAttenuation0) {
  TG2Light& spot = lights.Lights(4);
  spot.SetSpot(TG2Color(255, 255, 255), 4, {0, 5, 0}, {0, -1, 0}, 0.5f, 0.4f, 0.8f);
  spot.SetEnabled(true);
  // Enabling an entry changes the entry alone; the device set follows at Apply.
  EXPECT_FALSE(lights.DeviceLightEnabled(4));
  spot.Apply();
  EXPECT_TRUE(lights.DeviceLightEnabled(4));
  EXPECT_EQ(lights.DeviceLight(4).Attenuation0, 0.0f);
  // The entry keeps its 0.5, so only the device copy has the value cleared.
  EXPECT_EQ(spot.Record().Attenuation0, 0.5f);
  EXPECT_EQ(lights.DeviceLight(4).Range, 4.0f);
  // Unlike SetEnabled, this reaches both sides at once, without an Apply.
  lights.DisableLights();
  EXPECT_FALSE(spot.Enabled());
  EXPECT_FALSE(lights.DeviceLightEnabled(4));
}

TEST(LightAttenuation, PointLightsNeverExceedFullStrength) {
  TG2Lights lights;
  TG2Light& l = lights.Lights(0);
  l.SetPoint(TG2Color(255, 255, 255), 10, {});
  struct Case {
    float d, want;
  };
  // 1 / (0.5 d), clamped to 1 within 2 units of the light, nothing past the range.
  const Case cases[] = {{0, 1}, {1, 1}, {2, 1}, {4, 0.5f}, {10, 0.2f}, {10.5f, 0}};
  for (const Case& c : cases) EXPECT_NEAR(G2LightAttenuation(l.Record(), c.d), c.want, 1e-6f) << c.d;
  // At distance 0 the formula would divide by zero, yet the result must be full strength, even
  // when the range is 0 too.
  l.SetPoint(TG2Color(255, 255, 255), 0, {});
  EXPECT_EQ(G2LightAttenuation(l.Record(), 0), 1.0f);
}

TEST_F(LightsFixture, EffectParametersFromEnabledEntries) {
  const TG2Mat view = G2MatTranslation(0, 0, 10);  // the world 10 units ahead of the eye
  lights.Lights(0).SetAmbient(TG2Color(51, 51, 51));
  lights.Lights(0).SetEnabled(true);
  lights.Lights(1).SetAmbient(TG2Color(255, 255, 255));  // disabled: no say
  lights.Lights(2).SetPoint(TG2Color(255, 0, 0), 3, {1, 2, 3});
  lights.Lights(2).SetEnabled(true);
  // The length of 2 is deliberate, as it shows that the direction is normalized as well as
  // reversed.
  lights.Lights(3).SetDirectional(TG2Color(0, 255, 0), {0, 0, 2});
  lights.Lights(3).SetEnabled(true);
  // Entry 4 stays unused, so the gathered arrays must close the gap: entry 5 becomes point light
  // 1.
  lights.Lights(5).SetPoint(TG2Color(0, 0, 255), 2, {0, 0, 0});
  lights.Lights(5).SetEnabled(true);
  lights.Lights(6).SetSpot(TG2Color(255, 255, 255), 4, {}, {0, -1, 0}, 0, 0.4f, 0.8f);
  lights.Lights(6).SetEnabled(true);

  TG2LightParams p;
  lights.SetToEffect(p, view, TG2Color(0x10, 0x20, 0x30, 0));
  // Enabled ambient entries add to the base colour: red is (16 + 51) / 255, about 0.263. The alpha
  // of 0 passed in does not carry over; w is 1.
  ExpectVec4Near(p.LightAmbient, {(0x10 + 51) / 255.0f, (0x20 + 51) / 255.0f, (0x30 + 51) / 255.0f, 1});
  ASSERT_EQ(p.LightCountPoint(), 2);
  ExpectVec4Near(p.LightPosPoint[0], {1, 2, 13, 1});  // index order, view space
  ExpectVec4Near(p.LightPosPoint[1], {0, 0, 10, 1});
  // The range is stored squared: 3 * 3 = 9.
  EXPECT_FLOAT_EQ(p.LightRangePoint[0], 9);
  ExpectVec4Near(p.LightColorPoint[1], {0, 0, 1, 1});
  ASSERT_EQ(p.LightCountDirectional(), 1);
  ExpectVec4Near(p.LightDirDirectional[0], {0, 0, -1, 1});  // towards the light, unit length
  // Entry 6 is enabled, but this path leaves spot lights out.
  EXPECT_EQ(p.LightCountSpot(), 0);
  // The counts act as base-9 digits, points times 9 plus directionals. Eight entries allow counts
  // of 0 to 8, so two different mixes cannot share an index.
  EXPECT_EQ(p.LightShaderIndex(), 2 * 9 + 1);

  // The mesh hand-over reads what was applied, spot lights included.
  TG2LightParams m;
  lights.GatherForMesh(m, view, TG2Color(0u));
  // The entries are enabled but not applied, so the device set still has nothing to gather.
  EXPECT_EQ(m.LightCountPoint(), 0);
  for (int i = 0; i < 8; ++i) lights.Lights(i).Apply();
  lights.GatherForMesh(m, view, TG2Color(0u));
  EXPECT_EQ(m.LightCountPoint(), 2);
  ASSERT_EQ(m.LightCountSpot(), 1);
  // Range 4 is squared to 16, and the cone angles 0.4 and 0.8 are halved before the cosine is
  // taken.
  ExpectVec4Near(m.LightRangeSpot[0], {0, 16, std::cos(0.2f), std::cos(0.4f)});
  // A spot direction stays as given, where a directional light's is reversed.
  ExpectVec4Near(m.LightDirSpot[0], {0, -1, 0, 1});
  // Spot lights are the third digit, worth 81 each: 81 + 2 * 9 + 1 = 100.
  EXPECT_EQ(m.LightShaderIndex(), 81 + 18 + 1);
}
