/*
 * Pins down when calls scheduled by method name reach a component. A small component registers two
 * methods and records the scene time of each call; the tests schedule them, advance the engine
 * with Frames and read back what was recorded. A frame lasts 1/60 s, so a delay of 0.5 s falls due
 * on the 30th frame and one of 0.1 s on the 6th.
 */
#include "TestEngine.h"

#include "platform/reflect/Reflector.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Scheduler.h"

#include <vector>

namespace {

class Ticker : public sf::Component {
    SF_COMPONENT(Ticker)
public:
    std::vector<double> ticks, pings;
    bool cancelPingOnTick = false;
    // Invoke finds methods by these strings, not by their C++ names; a name not registered here
    // fails as "Tock" does below.
    void Reflect(sf::Reflector& r) override {
        r.Method("Tick", &Ticker::Tick);
        r.Method("Ping", &Ticker::Ping);
    }
    void Tick() {
        ticks.push_back(sf::Time::SceneTime());
        // Cancels from inside a running call, while Ping may already be due in the same step.
        if (cancelPingOnTick) CancelInvoke("Ping");
    }
    void Ping() { pings.push_back(sf::Time::SceneTime()); }
};
SF_REGISTER_COMPONENT(Ticker);

class SchedulerTest : public sftest::EngineTest {
protected:
    Ticker* Make() { return sf::SceneManager::CreateGameObject("T")->AddComponent<Ticker>(); }
};

TEST_F(SchedulerTest, InvokeRunsOnceWhenDue) {
    auto* t = Make();
    ASSERT_TRUE(t->Invoke("Tick", 0.5f));
    EXPECT_TRUE(t->IsInvoking("Tick"));
    Frames(29);  // 0.483 s
    EXPECT_TRUE(t->ticks.empty());
    Frames(1);
    ASSERT_EQ(t->ticks.size(), 1u);
    EXPECT_NEAR(t->ticks[0], 0.5, 1e-6);
    EXPECT_FALSE(t->IsInvoking("Tick"));
    Frames(60);
    EXPECT_EQ(t->ticks.size(), 1u);
}

TEST_F(SchedulerTest, InvokeStandsStillAtTimeScaleZero) {
    auto* t = Make();
    t->Invoke("Tick", 0.1f);
    sf::Time::SetTimeScale(0.f);
    Frames(600);
    EXPECT_TRUE(t->ticks.empty());
    EXPECT_TRUE(t->IsInvoking("Tick"));
    sf::Time::SetTimeScale(1.f);
    // Six frames make up the whole 0.1 s delay, so the 600 frames at scale zero counted for
    // nothing.
    Frames(6);
    EXPECT_EQ(t->ticks.size(), 1u);
}

TEST_F(SchedulerTest, RepeatingCallsKeepTheirPeriod) {
    auto* t = Make();
    // A period that is no multiple of the frame: the calls must not drift.
    t->InvokeRepeating("Tick", 0.25f, 0.35f);
    Frames(60 * 10);
    // Call 27 (from 0) is due at 0.25 + 27 * 0.35 = 9.70 s, so 28 calls fit into the 10 s; the
    // bound leaves one to spare.
    ASSERT_GE(t->ticks.size(), 27u);
    for (size_t i = 0; i < t->ticks.size(); ++i) {
        double due = 0.25 + 0.35 * double(i);
        EXPECT_GE(t->ticks[i] + 1e-6, due) << "call " << i;
        EXPECT_LT(t->ticks[i], due + 1.0 / 60.0 + 1e-6) << "call " << i << " drifted";
    }
}

TEST_F(SchedulerTest, CancelStopsOneMethodOrAll) {
    auto* t = Make();
    t->InvokeRepeating("Tick", 0.1f, 0.1f);
    t->InvokeRepeating("Ping", 0.1f, 0.1f);
    Frames(7);
    t->CancelInvoke("Tick");
    EXPECT_FALSE(t->IsInvoking("Tick"));
    EXPECT_TRUE(t->IsInvoking("Ping"));
    size_t ticks = t->ticks.size();
    Frames(30);
    EXPECT_EQ(t->ticks.size(), ticks);
    // By now 37 frames (0.617 s) have run, enough for pings due at 0.1 to 0.6 s: cancelling Tick
    // left them alone.
    EXPECT_GT(t->pings.size(), 3u);
    t->CancelInvoke();
    EXPECT_FALSE(t->IsInvoking());
}

TEST_F(SchedulerTest, ACallCanCancelALaterCallOfTheSameStep) {
    auto* t = Make();
    t->cancelPingOnTick = true;
    t->Invoke("Tick", 0.1f);
    t->Invoke("Ping", 0.1f);  // same due time, scheduled later: runs after Tick, which cancels it
    Frames(10);
    EXPECT_EQ(t->ticks.size(), 1u);
    EXPECT_TRUE(t->pings.empty());
}

TEST_F(SchedulerTest, CallsOrderByDueTimeThenScheduling) {
    auto* t = Make();
    // Ping is scheduled first but due later, so running in scheduling order would fail the last
    // check.
    t->Invoke("Ping", 0.2f);
    t->Invoke("Tick", 0.1f);
    Frames(30);
    ASSERT_EQ(t->ticks.size(), 1u);
    ASSERT_EQ(t->pings.size(), 1u);
    EXPECT_LT(t->ticks[0], t->pings[0]);
}

TEST_F(SchedulerTest, DisabledComponentsStillGetCallsDestroyedOnesDoNot) {
    auto* a = Make();
    auto* b = Make();
    a->Invoke("Tick", 0.1f);
    b->Invoke("Tick", 0.1f);
    a->SetEnabled(false);
    sf::SceneManager::Destroy(b);
    Frames(10);
    EXPECT_EQ(a->ticks.size(), 1u);
    // The call of a has run by now, so a count of zero also shows that the call of the destroyed b
    // was dropped.
    EXPECT_EQ(sf::Scheduler::PendingCount(), 0u);
}

TEST_F(SchedulerTest, UnknownMethodFailsLoudly) {
    auto* t = Make();
    sf::LogCapture log;
    EXPECT_FALSE(t->Invoke("Tock", 0.1f));
    EXPECT_FALSE(t->InvokeRepeating("Tock", 0.1f, 1.f));
    EXPECT_FALSE(t->CallMethod("Tock"));
    EXPECT_TRUE(log.Contains("Ticker.Invoke(\"Tock\"): no such method registered"));
    // The refused calls must leave nothing queued.
    EXPECT_FALSE(t->IsInvoking());
}

}  // namespace
