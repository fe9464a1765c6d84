/*
 * Exercises the haptics request list and the social SDK's start-up with the services module
 * running in a headless world. Both services keep their state behind static calls, so the fixtures
 * start the module first and then reset the service, which keeps requests and counts of one test
 * out of the next. The haptics tests play patterns and read the recorded list back; the SDK tests
 * step frames, because a completion arrives only when a frame runs.
 */
#include <gtest/gtest.h>

#include "engine/core/debug.h"
#include "engine/services/haptics.h"
#include "engine/services/social_sdk.h"
#include "tests/engine/services/services_fixture.h"

namespace engine::test {
namespace {

class HapticsTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    Haptics::Reset();
  }
};

TEST_F(HapticsTest, EveryRequestIsRecordedAndTheSwitchDecidesWhetherItIsFelt) {
  world.Frames(3);
  Haptics::Play(HapticPattern::Success);
  Haptics::SetEnabled(false);
  EXPECT_FALSE(Haptics::IsEnabled());
  Haptics::Play(HapticPattern::MediumImpact);
  Haptics::Play(HapticPattern::Failure);
  Haptics::SetEnabled(true);
  Haptics::Play(HapticPattern::RigidImpact);

  const auto& r = Haptics::Requests();
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[0].pattern, HapticPattern::Success);
  EXPECT_TRUE(r[0].felt);
  // Whether a request is felt is settled when Play is called: switching haptics on again later
  // leaves these two entries unfelt.
  EXPECT_EQ(r[1].pattern, HapticPattern::MediumImpact);
  EXPECT_FALSE(r[1].felt);
  EXPECT_FALSE(r[2].felt);
  EXPECT_FALSE(r[2].onDevice);
  EXPECT_TRUE(r[3].felt);
  // No frame runs between the first Play and this check, so the real-time clock has not moved and
  // an exact comparison holds.
  EXPECT_DOUBLE_EQ(r[0].time, world.engine().realTime());
  EXPECT_FALSE(Haptics::HasDevice());  // headless: no device is opened
  EXPECT_FALSE(r[0].onDevice);
}

TEST_F(HapticsTest, OnIOSNothingIsFeltOutsideInitializeAndRelease) {
  EXPECT_FALSE(Haptics::IsIOS());
  Haptics::SetIOSForTesting(true);
  EXPECT_TRUE(Haptics::IsIOS());
  // Played before Initialize, so it is recorded but not felt; the Warning after Release fares the
  // same.
  Haptics::Play(HapticPattern::Selection);
  Haptics::Initialize();
  Haptics::Play(HapticPattern::Warning);
  Haptics::Release();
  Haptics::Play(HapticPattern::Warning);
  const auto& r = Haptics::Requests();
  ASSERT_EQ(r.size(), 3u);
  EXPECT_FALSE(r[0].felt);
  EXPECT_TRUE(r[1].felt);
  EXPECT_FALSE(r[2].felt);
  EXPECT_EQ(Haptics::InitializeCount(), 1);
  EXPECT_EQ(Haptics::ReleaseCount(), 1);
}

class SocialSdkTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    SocialSdk::Reset();
  }
};

TEST_F(SocialSdkTest, InitialisationCompletesAtTheNextFrame) {
  int completions = 0;
  EXPECT_FALSE(SocialSdk::IsInitialized());
  SocialSdk::Initialize([&] {
    ++completions;
    SocialSdk::ActivateApp();
  });
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(SocialSdk::IsInitialized());
  world.Frames(1);
  EXPECT_TRUE(SocialSdk::IsInitialized());
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(SocialSdk::Activations(), 1);
  EXPECT_EQ(Debug::CountCaptured("social: app activated"), 1);
  // Further frames must not deliver the same completion a second time.
  world.Frames(3);
  EXPECT_EQ(completions, 1);
}

TEST_F(SocialSdkTest, RequestsWhileInitialisingAllComplete) {
  int completions = 0;
  SocialSdk::Initialize([&] { ++completions; });
  SocialSdk::Initialize([&] { ++completions; });
  world.Frames(1);
  EXPECT_EQ(completions, 2);
  // Once initialised the SDK still answers on a later frame, never inside the call.
  SocialSdk::Initialize([&] { ++completions; });
  EXPECT_EQ(completions, 2);
  world.Frames(1);
  EXPECT_EQ(completions, 3);
  EXPECT_EQ(SocialSdk::InitializeCalls(), 3);
}

}  // namespace
}  // namespace engine::test
