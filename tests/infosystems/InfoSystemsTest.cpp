/*
 * Checks how infos register with a shared registry and how systems learn about them. An info
 * enters the registry's list once its asynchronous preparation completes and leaves it when
 * disabled. An enabled system that has finished its own preparation is told of each active info of
 * its types, and later of additions and removals. The test systems write these calls to a journal,
 * which the tests compare as ordered text. Gates, which are subjects awaited during preparation,
 * let a test decide when a preparation ends.
 */
#include <gtest/gtest.h>

#include "infosystems/BaseInfo.h"
#include "infosystems/BaseSystem.h"
#include "reactive/Awaitables.h"
#include "reactive/Subject.h"
#include "tests/core/World.h"

namespace {

using namespace Tarnwick::Common::InfoSystems;
using SystemImplementation::InfoListView;
using SystemImplementation::Infos;

std::vector<std::string>* g_journal = nullptr;  // test-local journal, reset per test by the fixture
void Note(std::string line) {
    if (g_journal)  // the world's shutdown after the test also disables infos and systems
        g_journal->push_back(std::move(line));
}

// An info whose preparation waits for its gate when one is given.
class LevelInfo final : public BaseInfo<LevelInfo> {
    ENGINE_TYPE(LevelInfo, engine::Component)

public:
    // With a null gate the preparation completes at once. A gate has to be set before the
    // component is enabled, so the tests that use one build their object dormant.
    rx::Subject<rx::Unit>* gate = nullptr;
    rx::Task<> OnInfoEnable() override {
        if (gate)
            co_await rx::FirstValue(*gate);
    }
};

// It adds no preparation of its own and serves as a second info type, so that a system's two lists
// can be told apart.
class BallInfo final : public BaseInfo<BallInfo> {
    ENGINE_TYPE(BallInfo, engine::Component)
};

class SLevel final : public BaseSystem<LevelInfo> {
    ENGINE_TYPE(SLevel, engine::Component)

public:
    // It holds back the system's preparation in the same way as the info's gate: null means ready
    // at once, otherwise the first value lets it continue.
    rx::Subject<rx::Unit>* gate = nullptr;
    rx::Task<> OnSystemEnable() override {
        if (gate)
            co_await rx::FirstValue(*gate);
    }
    void OnInfoRegistered(LevelInfo& info) override { Note("reg " + std::string(info.Name())); }
    void OnInfoRemoved(LevelInfo& info) override { Note("rem " + std::string(info.Name())); }
};

// ISystemWithUpdate is the marker that makes the provider call OnUpdate each frame; SLevel lacks
// it and gets no such call.
class SPair final : public BaseSystem<LevelInfo, BallInfo>, public ISystemWithUpdate {
    ENGINE_TYPE(SPair, engine::Component)

public:
    void OnInfoRegistered(LevelInfo& info) override { Note("level " + std::string(info.Name())); }
    void OnInfoRegistered(BallInfo& info) override { Note("ball " + std::string(info.Name())); }
    void OnUpdate(float dt, InfoListView<LevelInfo> levels, InfoListView<BallInfo> balls) override {
        // The comparison dt > 0 is written as 1 or 0, so the expected text does not depend on the
        // length of a frame.
        Note("update " + std::to_string(dt > 0) + " " + std::to_string(levels.size()) + " " +
             std::to_string(balls.size()));
    }
};

class SDeclaresUpdate final : public BaseSystem<LevelInfo> {
    ENGINE_TYPE(SDeclaresUpdate, engine::Component)

public:
    // The empty body is enough, since declaring the method is what gets reported.
    void Update() override {}
};

struct InfoSystemsTest : ::testing::Test {
    InfoSystemsTest() { g_journal = &journal; }
    // The pointer is cleared before the members are destroyed, so notes made during the world's
    // shutdown are dropped.
    void TearDown() override { g_journal = nullptr; }

    template <class T>
    T& Add(const std::string& name, engine::SceneObject* parent = nullptr) {
        // The object is live, so the component is enabled inside AddComponent and its
        // registrations happen before Add returns. Fields set on the result come too late for the
        // enable step.
        return world.rt.CreateObject(name, parent).AddComponent<T>();
    }
    std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (auto& info : LevelInfo::GetAllInfos())
            out.push_back(std::string(info.Name()));
        return out;
    }

    // The journal is declared before the world, so it is created first and destroyed last.
    std::vector<std::string> journal;
    coretest::World world;
};

TEST_F(InfoSystemsTest, InfosAreListedInTheOrderTheirPreparationsComplete) {
    rx::Subject<rx::Unit> gateA, gateB, gateC;
    for (auto [name, gate] : {std::pair{"A", &gateA}, {"B", &gateB}, {"C", &gateC}}) {
        auto dormant = world.rt.CreateDormant(name);
        dormant->AddComponent<LevelInfo>().gate = gate;
        // Adding the dormant object to the scene enables it, and its preparation then waits at the
        // gate set above.
        world.rt.ActiveScene().AddRoot(std::move(dormant));
    }
    EXPECT_TRUE(Names().empty());
    // The infos were enabled as A, B, C but are released as B, A, C, so the list shows which of
    // the two orders counts.
    gateB.OnNext({});
    gateA.OnNext({});
    gateC.OnNext({});
    EXPECT_EQ(Names(), (std::vector<std::string>{"B", "A", "C"}));
}

TEST_F(InfoSystemsTest, DisablingBeforePreparationEndsLeavesTheInfoUnregisteredAndSilent) {
    rx::Subject<rx::Unit> gate;
    int added = 0;
    auto sub = Infos::Instance()->NewInfoAdded.Subscribe([&] { ++added; });
    auto dormant = world.rt.CreateDormant("Late");
    auto& info = dormant->AddComponent<LevelInfo>();
    info.gate = &gate;
    auto& object = world.rt.ActiveScene().AddRoot(std::move(dormant));
    // The info is switched off while its preparation still waits. The gate then opens with nobody
    // enabled behind it, so neither a registration nor an event may follow.
    object.SetActive(false);
    gate.OnNext({});
    EXPECT_FALSE(info.IsRegistered());
    EXPECT_EQ(added, 0);
    sub.Dispose();
}

TEST_F(InfoSystemsTest, ReEnablingMovesAnInfoToTheEndWithOneRemovalAndOneAddition) {
    auto& a = Add<LevelInfo>("A");
    Add<LevelInfo>("B");
    std::vector<std::string> events;
    auto s1 = Infos::Instance()->NewInfoAdded.Subscribe([&](const auto&) { events.push_back("+"); });
    auto s2 = Infos::Instance()->InfoRemoved.Subscribe([&](const auto&) { events.push_back("-"); });
    a.GetObject().SetActive(false);
    a.GetObject().SetActive(true);
    EXPECT_EQ(Names(), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(events, (std::vector<std::string>{"-", "+"}));
    // The callbacks capture a local vector that ends with the test body, while the world shuts
    // down later and disables infos, which could raise InfoRemoved. The subscriptions must
    // therefore end here.
    s1.Dispose();
    s2.Dispose();
}

TEST_F(InfoSystemsTest, GetInfosOfTypeForAnUnknownTypeIsOneStableEmptyList) {
    auto& first = Infos::Instance()->GetInfosOfType(typeid(int));
    EXPECT_TRUE(first.empty());
    // Comparing addresses shows that repeated lookups return the same list object, not a new empty
    // one each time.
    EXPECT_EQ(&Infos::Instance()->GetInfosOfType(typeid(int)), &first);
    EXPECT_EQ(Infos::Instance()->GetObject().Name(),
              "Tarnwick.Common.InfoSystems.SystemImplementation.Infos (Singleton)");
}

TEST_F(InfoSystemsTest, AfterTheRegistryIsDestroyedInstanceIsNullWithAWarning) {
    world.rt.DestroyImmediate(Infos::Instance()->GetObject());
    EXPECT_EQ(Infos::Instance(), nullptr);
    EXPECT_EQ(
        world.Texts(engine::LogKind::Warning).back(),
        "[Singleton] Instance 'Tarnwick.Common.InfoSystems.SystemImplementation.Infos' already destroyed. "
        "Returning null.");
    // Without a registry the info can still be enabled and disabled; it simply stays unregistered.
    auto& info = Add<LevelInfo>("Orphan");
    EXPECT_FALSE(info.IsRegistered());
    info.GetObject().SetActive(false);
}

TEST_F(InfoSystemsTest, ASystemReadyAtOnceGetsExistingInfosDuringItsEnableStep) {
    Add<LevelInfo>("L1");
    Add<LevelInfo>("L2");
    Add<SLevel>("System");
    // No frame has been stepped, so both registrations must have been delivered while the system
    // was being added.
    EXPECT_EQ(journal, (std::vector<std::string>{"reg L1", "reg L2"}));
    Add<LevelInfo>("L3");
    EXPECT_EQ(journal.back(), "reg L3");
}

TEST_F(InfoSystemsTest, APreparingSystemGetsExistingInfosInListOrderThenAnnouncedOnes) {
    Add<LevelInfo>("L1");
    Add<LevelInfo>("L2");
    rx::Subject<rx::Unit> contract;
    auto dormant = world.rt.CreateDormant("System");
    dormant->AddComponent<SLevel>().gate = &contract;
    world.rt.ActiveScene().AddRoot(std::move(dormant));
    // L3 and L4 register while the system is still preparing. They must be neither lost nor told
    // twice: once the gate opens, each of the four names appears once, in list order.
    Add<LevelInfo>("L3");
    Add<LevelInfo>("L4");
    EXPECT_TRUE(journal.empty());
    contract.OnNext({});
    EXPECT_EQ(journal, (std::vector<std::string>{"reg L1", "reg L2", "reg L3", "reg L4"}));
}

TEST_F(InfoSystemsTest, InactiveInfosAreNotHandedOverAndReEnablingTellsAgain) {
    auto& parent = world.rt.CreateObject("Hidden");
    auto& hidden = Add<LevelInfo>("Inside", &parent);
    // Switching off the parent also makes the child inactive, which takes it out of the list
    // although its own object was not touched.
    parent.SetActive(false);
    EXPECT_FALSE(hidden.IsRegistered());
    Add<LevelInfo>("Level");
    auto& system = Add<SLevel>("System");
    EXPECT_EQ(journal, std::vector<std::string>{"reg Level"});
    system.SetEnabled(false);
    system.SetEnabled(true);
    // Enabling the system again hands over the active infos from the start, so the same line
    // appears twice. Disabling it writes no removal line in between.
    EXPECT_EQ(journal, (std::vector<std::string>{"reg Level", "reg Level"}));
}

TEST_F(InfoSystemsTest, RemovalsReachAnEnabledSystemOnly) {
    auto& a = Add<LevelInfo>("A");
    auto& b = Add<LevelInfo>("B");
    auto& system = Add<SLevel>("System");
    // This drops the two registration lines, so that only removals are compared.
    journal.clear();
    a.GetObject().SetActive(false);
    system.SetEnabled(false);
    // B leaves after the system was disabled, so it is not reported, and the journal holds A's
    // removal alone.
    b.GetObject().SetActive(false);
    EXPECT_EQ(journal, std::vector<std::string>{"rem A"});
}

TEST_F(InfoSystemsTest, ATwoTypeSystemWithTheMarkerGetsBothListsFromTheProvider) {
    Add<LevelInfo>("L");
    Add<BallInfo>("B1");
    Add<BallInfo>("B2");
    Add<SPair>("Pair");
    EXPECT_EQ(journal, (std::vector<std::string>{"level L", "ball B1", "ball B2"}));
    journal.clear();
    Add<SLevel>("NoMarker");  // never called by the provider
    // SLevel has just noted the registration of L, and that line must not mix with the update
    // line.
    journal.clear();
    world.rt.Step();
    // One step gives one line: a positive dt, one level and two balls.
    EXPECT_EQ(journal, std::vector<std::string>{"update 1 1 2"});
}

TEST_F(InfoSystemsTest, ASystemDeclaringAFrameUpdateIsReported) {
    Add<SDeclaresUpdate>("Bad");
    EXPECT_EQ(
        world.Texts(engine::LogKind::Error),
        std::vector<std::string>{"[BaseSystem]: Prohibited method declared! BaseSystem = SDeclaresUpdate; "
                                 "methodName = Update"});
}

}  // namespace
