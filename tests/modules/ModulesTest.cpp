/*
 * Drives the vibration, offline bonus, network and analytics modules through their contracts on a
 * headless runtime. Each fixture adds one manager component and resolves the contract it
 * registered while being added, then tests execute commands and read the fake device services, the
 * captured log or a local HTTP server. Time is under test control: frames advance game time, and
 * the offline bonus reads a boot clock backed by a plain variable.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/Modules.h"
#include "core/OrvelLog.h"
#include "core/World.h"
#include "engine/services/DeviceServices.h"
#include "engine_services/TinyHttpServer.h"
#include "modules/analytics/LevelAnalytics.h"
#include "modules/networking/NetworkManager.h"
#include "modules/offlinebonus/OfflineBonusX.h"
#include "modules/vibrations/VibrationsManager.h"

namespace {
using namespace Tarnwick::Common::Modules;
using Orvel::Utils::OrvelLog;

struct ModulesWorld : coretest::World {
    ModulesWorld() { OrvelLog::SetGateOpen(true); }
    // Bound to the runtime in the base class, which is fully built before this member is
    // initialised.
    engine::DeviceServices& services = engine::DeviceServices::Of(rt);
    std::vector<std::string> Warnings() const { return Texts(engine::LogKind::Warning); }
};

// --- vibrations
// ---------------------------------------------------------------------------------------------

struct VibrationsTest : ::testing::Test {
    VibrationsTest() {
        auto config = std::make_shared<Vibrations::VibrationsConfig>();
        config->Vibrations = {{"buttons", 0, Vibrations::HapticTypes::LightImpact},
                              {"hits", 1, Vibrations::HapticTypes::MediumImpact}};
        auto& obj = w.rt.CreateObject("Vibrations");
        manager = &obj.AddComponent<Vibrations::VibrationsManager>();
        // The contract is already registered by now, so the manager has to read this config when a
        // command arrives and not at start-up.
        manager->_config =
            engine::AssetRef<Vibrations::VibrationsConfig>("records/VibrationsConfig.json", config);
        contract = Modules::All().Resolve<Vibrations::CVibrationsManager>();
    }
    // A running total, so tests compare absolute counts from the start of the world.
    std::uint64_t Pulses() const { return w.services.GetHaptics().TotalPulses(); }
    ModulesWorld w;
    Vibrations::VibrationsManager* manager = nullptr;
    std::shared_ptr<Vibrations::CVibrationsManager> contract;
};

TEST_F(VibrationsTest, RegistersEnabledAndPulsesTenMillisecondsAtAmplitudeTen) {
    ASSERT_TRUE(contract);
    EXPECT_TRUE(contract->VibrationsEnabled.Value());
    contract->PlayVibration.Execute(1);
    ASSERT_EQ(Pulses(), 1u);
    EXPECT_EQ(w.services.GetHaptics().Pulses()[0].durationMs, 10);
    EXPECT_EQ(w.services.GetHaptics().Pulses()[0].amplitude, 10);
}

TEST_F(VibrationsTest, SpacingCountsFromEveryRequestNotOnlyFromPulses) {
    // With 5 ms frames the requests fall at 20, 25, 30 and 50 ms. The one at 30 is refused
    // although 10 ms have passed since the pulse, and the one at 50 comes 20 ms after the last
    // request. A caller that asks too often therefore holds off its own next pulse.
    w.rt.SetFrameDelta(0.005);
    w.rt.Step(4);
    contract->PlayVibration.Execute(0);  // pulses
    w.rt.Step(1);
    contract->PlayVibration.Execute(0);  // 5 ms later: swallowed
    w.rt.Step(1);
    contract->PlayVibration.Execute(0);  // 5 ms after the swallowed one: swallowed again
    EXPECT_EQ(Pulses(), 1u);
    w.rt.Step(4);
    contract->PlayVibration.Execute(0);  // 20 ms later: pulses
    EXPECT_EQ(Pulses(), 2u);
}

TEST_F(VibrationsTest, UnknownIdWarnsAndGatesSilenceEverything) {
    contract->PlayVibration.Execute(7);
    EXPECT_EQ(Pulses(), 0u);
    ASSERT_EQ(w.Warnings().size(), 1u);
    EXPECT_EQ(w.Warnings()[0], "There is no config data for #id = 7# vibration.");

    // With the switch off even the unknown id gives no second warning, so the gate is checked
    // before the config lookup. CanVibrate is a separate gate that blocks pulses while
    // VibrationsEnabled is on.
    contract->VibrationsEnabled.Set(false);
    contract->PlayVibration.Execute(7);
    contract->PlayVibration.Execute(1);
    contract->PlayVibrate.Execute();
    contract->VibrationsEnabled.Set(true);
    contract->CanVibrate.Set(false);
    contract->PlayVibration.Execute(1);
    EXPECT_EQ(Pulses(), 0u);
    EXPECT_EQ(w.Warnings().size(), 1u);
}

TEST_F(VibrationsTest, DisableStopsServingAndReEnableKeepsTheRegistration) {
    manager->SetEnabled(false);
    contract->PlayVibration.Execute(1);
    EXPECT_EQ(Pulses(), 0u);
    manager->SetEnabled(true);
    // Registering the same contract twice would show up as an error here, so re-enabling has to
    // reuse the registration.
    EXPECT_TRUE(w.unhandled.empty());
    EXPECT_TRUE(w.Texts(engine::LogKind::Exception).empty());
    // PlayVibrate takes no id and so needs no matching config entry.
    contract->PlayVibrate.Execute();
    EXPECT_EQ(Pulses(), 1u);
    EXPECT_EQ(Modules::All().Resolve<Vibrations::CVibrationsManager>(), contract);
}

// --- offline bonus
// --------------------------------------------------------------------------------------------

struct OfflineBonusTest : ::testing::Test {
    OfflineBonusTest() {
        // The clock reads nowMs through the fixture on each call, so a test moves time by
        // assigning the variable.
        w.services.SetBootClock(engine::BootClock([this] { return nowMs; }));
        bonus = &w.rt.CreateObject("Bonus").AddComponent<OfflineBonus::OfflineBonusX>();
        contract = Modules::All().Resolve<OfflineBonus::COfflineBonusX>();
    }
    float Earned(float lastPlay, float rate) {
        // Starts at -1 so that a callback that did not run differs from a bonus of 0. The callback
        // has to run inside Execute, because it writes to this local variable.
        float result = -1;
        contract->GenerateBonus.Execute({lastPlay, rate, [&](float amount) { result = amount; }});
        return result;
    }
    ModulesWorld w;
    // Long enough that ten days ago is still a positive time: 1,000,000 s minus 864,000 s is
    // 136,000 s. A last-play value of 0 stands for never played. Whole seconds of this size are
    // exact in a float, so the tests can compare with equality.
    std::int64_t nowMs = 1'000'000'000;  // ~11.6 days since boot
    OfflineBonus::OfflineBonusX* bonus = nullptr;
    std::shared_ptr<OfflineBonus::COfflineBonusX> contract;
};

TEST_F(OfflineBonusTest, PassedTimeEarnsAtTheRateWithinTheCaps) {
    const float now = OfflineBonus::COfflineBonusX::GetCurrentTime();
    EXPECT_EQ(now, 1'000'000.f);
    struct Case {
        const char* name;
        float lastPlay;
        float rate;
        float expected;
    };
    // The bonus needs more than 300 s of absence: 300 s earns nothing, while 301 s at 0.5 gives
    // 150.5, delivered as 150. A last play in the future earns 0 rather than a negative amount,
    // and long absences are capped at three days, or 259,200 s.
    const Case cases[] = {
        {"never played", 0, 100, 0},
        {"exactly the threshold", now - 300, 1, 0},
        {"just over the threshold", now - 301, 0.5f, 150},
        {"clock went back", now + 5000, 1, 0},
        {"ten days count as three", now - 10 * 86400, 1, 3 * 86400},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Earned(c.lastPlay, c.rate), c.expected) << c.name;
}

TEST_F(OfflineBonusTest, AmountCapDoubleRequestsAndRoundingOfTheClock) {
    auto config = std::make_shared<OfflineBonus::OfflineBonusConfig>();
    config->limitMaxBonusAmount = true;
    config->maxBonusAmount = 100;
    bonus->_config = engine::AssetRef<OfflineBonus::OfflineBonusConfig>("records/x.json", config);
    const float now = OfflineBonus::COfflineBonusX::GetCurrentTime();
    // 1000 s at rate 1 would earn 1000, so the cap brings it down to 100.
    EXPECT_EQ(Earned(now - 1000, 1), 100);
    double result = -1;
    // 1000 s at 0.05 earns 50, below the cap, so the amount passes unchanged.
    contract->GenerateBonusDouble.Execute({now - 1000, 0.05, [&](double amount) { result = amount; }});
    EXPECT_EQ(result, 50.0);
    nowMs = 2500;  // 2.5 s: halves go to the even neighbour
    EXPECT_EQ(OfflineBonus::COfflineBonusX::GetCurrentTime(), 2.f);
    nowMs = 3500;
    EXPECT_EQ(OfflineBonus::COfflineBonusX::GetCurrentTime(), 4.f);
}

TEST_F(OfflineBonusTest, ARequestWithoutCallbackIsRefused) {
    // The empty braces are an empty callback, which is rejected with an exception to the caller.
    EXPECT_THROW(contract->GenerateBonus.Execute({1, 1, {}}), std::invalid_argument);
}

// --- network
// --------------------------------------------------------------------------------------------------

struct NetworkTest : ::testing::Test {
    NetworkTest() {
        manager = &w.rt.CreateObject("Network").AddComponent<Networking::NetworkManager>();
        // Both values are in seconds of game time: 60 frames for the time-out and 120 for the
        // delay before an automatic re-check.
        manager->_timeout = 1;
        manager->_autoCheckDelay = 2;
        SetAddress(server.Url("/ok"));
        contract = Modules::All().Resolve<Networking::CNetworkManager>();
    }
    // Installs a new config record, and requests made afterwards use its address. This is how a
    // test switches the server from failing to answering.
    void SetAddress(std::string address) {
        auto config = std::make_shared<Networking::NetworkConfig>();
        config->testAddress = std::move(address);
        manager->_config = engine::AssetRef<Networking::NetworkConfig>("records/NetworkConfig.json", config);
    }
    // Frames in which the test decides when answers arrive: before each frame, a request in flight is
    // waited for (in real time, no game time passing) until its answer is posted, so it is delivered in
    // that frame however loaded the machine is. Game time, and with it every time-out of the manager, runs
    // only by frames.
    void StepReal(int frames) {
        engine::WebRequestService& web = engine::DeviceServices::Of(w.rt).Web();
        for (int i = 0; i < frames; ++i) {
            // Bounds the wait in real time, so an answer that does not arrive cannot hang the test
            // run.
            const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            // Requests in flight are compared with tasks queued for the main thread. While there
            // are more requests than tasks, some answer has not been posted yet, and stepping now
            // would advance game time without it.
            while (web.Pending() > w.rt.MainThread().PendingCount() &&
                   std::chrono::steady_clock::now() < limit)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            w.rt.Step(1);
        }
    }
    Networking::InternetStatus Status() const { return contract->InternetStatus->Value(); }
    ModulesWorld w;
    // Failed attempts are retried every frame: allow many connections.
    testing_support::TinyHttpServer server{std::chrono::seconds(30), 1000};
    Networking::NetworkManager* manager = nullptr;
    std::shared_ptr<Networking::CNetworkManager> contract;
};

TEST_F(NetworkTest, ASuccessfulCheckConnectsAndSchedulesNoRecheck) {
    ASSERT_TRUE(contract);
    // Registering does not start a check by itself, so the status is still None before the first
    // command.
    EXPECT_EQ(Status(), Networking::InternetStatus::None);
    contract->UpdateConnectionStatus.Execute();
    // 200 frames are about 3.3 s, more than the time-out and the delay together. A single
    // connection then proves that success schedules nothing.
    StepReal(200);  // well past the 1 s time-out and the 2 s re-check delay
    EXPECT_EQ(Status(), Networking::InternetStatus::Connected);
    EXPECT_EQ(server.Connections(), 1);
}

TEST_F(NetworkTest, AFailingCheckRetriesUntilTheTimeoutThenRechecksByItself) {
    SetAddress(server.Url("/missing"));
    contract->UpdateConnectionStatus.Execute();
    StepReal(30);  // 0.5 s: still checking, the status keeps its value
    EXPECT_EQ(Status(), Networking::InternetStatus::None);
    EXPECT_GT(server.Connections(), 1);  // failed attempts are retried at once
    // 70 frames in total are about 1.17 s, just past the 1 s time-out.
    StepReal(40);
    EXPECT_EQ(Status(), Networking::InternetStatus::NotReachable);
    SetAddress(server.Url("/ok"));  // the network comes back: the automatic re-check finds it
    // The re-check is due 2 s after the time-out, around 3 s into the test, and these frames run
    // to 4.5 s. No command is sent, so the change of status comes from the manager.
    StepReal(200);
    EXPECT_EQ(Status(), Networking::InternetStatus::Connected);
}

TEST_F(NetworkTest, AlwaysConnectedSkipsTheRequestAndWarnsEachTime) {
    manager->_stateAlwaysConnected = true;
    contract->UpdateConnectionStatus.Execute();
    contract->UpdateConnectionStatus.Execute();
    EXPECT_EQ(Status(), Networking::InternetStatus::Connected);
    EXPECT_EQ(w.Warnings().size(), 2u);
    EXPECT_EQ(server.Connections(), 0);
}

TEST_F(NetworkTest, DisableWithdrawsAndEnableAgainRegistersAFreshBinding) {
    manager->SetEnabled(false);
    // Unlike the vibrations manager, this one removes its registration when disabled, so lookups
    // return null until it is enabled again. The contract object itself is kept, and pointers held
    // from before work again.
    EXPECT_EQ(Modules::All().Resolve<Networking::CNetworkManager>(), nullptr);
    manager->SetEnabled(true);
    EXPECT_EQ(Modules::All().Resolve<Networking::CNetworkManager>(), contract);
    contract->UpdateConnectionStatus.Execute();
    StepReal(100);
    EXPECT_EQ(Status(), Networking::InternetStatus::Connected);
}

// --- analytics
// ------------------------------------------------------------------------------------------------

TEST(LevelAnalytics, EventsCarryTheShownLevelNumber) {
    ModulesWorld w;
    using Track = Analytics::LevelAnalytics::Track;
    // Levels are passed counted from 0 and sent counted from 1, so 0 becomes 1 and 3 becomes 4.
    Track::LevelStart(0);
    Track::LevelWin(0);
    Track::LevelFail(3);
    // Turned on after three events, so just the player-level event is echoed to the log, and it
    // appears there as an error message.
    Track::SetLogToConsole(true);
    Track::PlayerLevel(1);
    // This is a reference to the live list, so the event sent at the end of the test is visible
    // through it too.
    const auto& events = w.services.Analytics().Events();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].event, "Level_start");
    EXPECT_EQ(events[0].parameters["level"], 1);
    EXPECT_EQ(events[1].event, "Level_win");
    EXPECT_EQ(events[2].parameters["level"], 4);
    EXPECT_EQ(events[3].event, engine::AnalyticsSink::kLevelUpEvent);
    EXPECT_EQ(events[3].parameters["level"], 2);
    EXPECT_EQ(w.Texts(engine::LogKind::Error), std::vector<std::string>{"[Analytics] Player level 2"});
    // The largest level number is sent as the largest int, not wrapped negative.
    Track::LevelWin(2147483647);
    // Adding 1 would overflow an int here, so the number stays at its maximum.
    EXPECT_EQ(events.back().parameters["level"], 2147483647);
}

}  // namespace
