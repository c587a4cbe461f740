/*
 * Checks that screenshots are numbered, allowed only in development runs and kept at least 0.1 s
 * apart, with a fixture that resets the shared device and model state around each test.
 */
#include "TestEngine.h"

#include "core/GameModel.h"
#include "platform/device/Device.h"
#include "platform/scene/SceneManager.h"
#include "world/ScreenShotMaker.h"

namespace {

class ScreenShotMakerTest : public sftest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameModel::ResetStaticState();
        sf::Device::SetPersistentDataPath("/data");
        sf::Device::TakeScreenshotRequest();
    }
    void TearDown() override {
        sf::Device::SetDevelopmentRun(false);
        sf::Device::SetPersistentDataPath("");
        sf::Device::TakeScreenshotRequest();
        GameModel::ResetStaticState();
        EngineTest::TearDown();
    }
};

TEST_F(ScreenShotMakerTest, NumberedShotsInDevelopmentRunsAtMostOnePerTenthOfASecond) {
    sf::SceneManager::LoadSceneNow("Empty");
    // Twelve frames at 60 per second make 0.2 s, so the empty result below can't be put down to
    // the 0.1 s limit.
    Frames(12);
    EXPECT_EQ(ScreenShotMaker::CaptureScreenshot(), "") << "not a development run";
    EXPECT_EQ(sf::Device::TakeScreenshotRequest(), "");

    sf::Device::SetDevelopmentRun(true);
    EXPECT_EQ(ScreenShotMaker::CaptureScreenshot(), "/data/Screens0.png");
    EXPECT_EQ(sf::Device::TakeScreenshotRequest(), "/data/Screens0.png");
    Frames(3);
    EXPECT_EQ(ScreenShotMaker::CaptureScreenshot(), "") << "within 0.1 s of the last";
    // 3 + 4 = 7 frames, about 0.117 s after the first shot. The refused call neither restarted the
    // wait nor used up a number.
    Frames(4);
    EXPECT_EQ(ScreenShotMaker::CaptureScreenshot(), "/data/Screens1.png");
    EXPECT_EQ(ScreenShotMaker::counter, 2);
}

}  // namespace
