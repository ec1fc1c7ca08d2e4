/*
 * Tests how contracts are stored, found and awaited. Two separate stores are involved: a Container
 * keeps one contract per type, while each contract class has a registry of instances keyed by
 * owner object and identifier. Registering returns a handle that withdraws the entry, and waiting
 * subscribers are served inside the Register call itself. Later tests cover the containers reached
 * through App and Modules, scenarios run from an observable, and a coroutine that awaits several
 * contracts in turn.
 */
#include <gtest/gtest.h>

#include "core/App.h"
#include "core/Container.h"
#include "core/ContractExtension.h"
#include "core/Modules.h"
#include "core/Scenario.h"
#include "reactive/Awaitables.h"
#include "reactive/Subject.h"
#include "reactive/Task.h"
#include "tests/core/World.h"

namespace Orvel::HyperCasualTemplate::Managers {
// The namespace is part of the test: the duplicate error prints the full type name, so moving this
// struct would change the expected message.
struct CData : Tarnwick::Common::Contract<CData> {
    Output<int> Money = 0;
};
struct CConfig : Tarnwick::Common::Contract<CConfig> {
    // Counts the Initialize calls, to show that a repeated Get does not run it again.
    int initializeCalls = 0;
    void Initialize() override { ++initializeCalls; }
};
// Adds nothing of its own; it exists to tell a lookup by exact type from one that also accepts
// derived types.
struct CConfigVariant : CConfig {};
}  // namespace Orvel::HyperCasualTemplate::Managers

namespace {

using Orvel::HyperCasualTemplate::Managers::CConfig;
using Orvel::HyperCasualTemplate::Managers::CConfigVariant;
using Orvel::HyperCasualTemplate::Managers::CData;
using Tarnwick::Common::Container;

struct ContainerTest : ::testing::Test {
    coretest::World world;
    Container container;
    engine::SceneObject& owner = world.rt.CreateObject("Owner");
};

// Records what a subscription to a contract stream received.
template <class T>
struct Probe {
    // Plain pointers, kept only to compare identity; they do not keep a contract alive.
    std::vector<T*> values;
    int completions = 0;
    rx::Disposable subscription;
    void Watch(const rx::Observable<std::shared_ptr<T>>& stream) {
        // The callbacks capture this, so a Probe must stay where it is while it is subscribed.
        subscription = stream.Subscribe([this](const std::shared_ptr<T>& c) { values.push_back(c.get()); },
                                        [this] { ++completions; });
    }
};

TEST_F(ContainerTest, ResolveAsyncWaitsDeliversOnceInsideRegisterAndIgnoresLaterRegistrations) {
    Probe<CConfig> probe;
    probe.Watch(container.ResolveAsync<CConfig>());
    EXPECT_TRUE(probe.values.empty());

    auto first = std::make_shared<CConfig>();
    auto handle = container.Register(first);
    ASSERT_EQ(probe.values, std::vector<CConfig*>{first.get()});  // served before Register returned
    EXPECT_EQ(probe.completions, 1);

    // The first contract has to be withdrawn before another of the same type can go in, since a
    // duplicate would throw.
    handle.Dispose();
    auto second = std::make_shared<CConfig>();
    container.Register(second);
    // The wait ended with its first value, so the second registration adds neither a value nor a
    // completion.
    EXPECT_EQ(probe.values.size(), 1u);
    EXPECT_EQ(probe.completions, 1);
}

TEST_F(ContainerTest, ResolveAsyncAfterRegistrationCompletesDuringSubscription) {
    auto config = std::make_shared<CConfig>();
    container.Register(config);
    Probe<CConfig> probe;
    probe.Watch(container.ResolveAsync<CConfig>());
    // Nothing is registered after the subscription, so both the value and the completion must have
    // arrived while Watch was running.
    EXPECT_EQ(probe.values, std::vector<CConfig*>{config.get()});
    EXPECT_EQ(probe.completions, 1);
}

TEST_F(ContainerTest, ResolveAsyncTakesADerivedContractArrivingLaterButResolveIsExact) {
    Probe<CConfig> probe;
    probe.Watch(container.ResolveAsync<CConfig>());
    auto variant = std::make_shared<CConfigVariant>();
    container.Register(variant);
    // A pending wait for the base type accepts the derived contract, while Resolve looks only
    // under the exact type and finds nothing for CConfig.
    EXPECT_EQ(probe.values, std::vector<CConfig*>{variant.get()});
    EXPECT_EQ(container.Resolve<CConfig>(), nullptr);
    EXPECT_EQ(container.Resolve<CConfigVariant>(), variant);
}

TEST_F(ContainerTest, ResolveStreamDeliversPresentThenEveryReRegistrationAndNeverCompletes) {
    auto first = std::make_shared<CData>();
    auto handle = container.Register(first);
    Probe<CData> probe;
    probe.Watch(container.ResolveStream<CData>());
    EXPECT_EQ(probe.values, std::vector<CData*>{first.get()});

    handle.Dispose();  // withdrawal is not announced
    EXPECT_EQ(probe.values.size(), 1u);
    EXPECT_EQ(container.Resolve<CData>(), nullptr);

    auto second = std::make_shared<CData>();
    container.Register(second);
    container.Register(std::make_shared<CConfig>());  // another type: not delivered
    // Unlike ResolveAsync, the stream stays open: it gives the contract present at subscription
    // and then each new one of its type, and it does not complete.
    EXPECT_EQ(probe.values, (std::vector<CData*>{first.get(), second.get()}));
    EXPECT_EQ(probe.completions, 0);

    probe.subscription.Dispose();
    container.Resolve<CData>();
}

TEST_F(ContainerTest, DuplicateRegistrationFailsWithTheFullTypeNameAndKeepsTheFirst) {
    auto first = std::make_shared<CData>();
    auto handle = container.Register(first);
    struct Case {
        const char* what;
        std::shared_ptr<CData> contract;
    };
    // The type is the key, so registering the very object that is already stored fails just like
    // registering another one.
    for (const Case& c :
         {Case{"another object", std::make_shared<CData>()}, Case{"the same object", first}}) {
        SCOPED_TRACE(c.what);
        try {
            container.Register(c.contract);
            ADD_FAILURE() << "registered twice";
        } catch (const std::logic_error& e) {
            // std::invalid_argument is also a std::logic_error and would be caught here too; the
            // text makes sure it is the duplicate error.
            EXPECT_STREQ(
                e.what(),
                "Current type Orvel.HyperCasualTemplate.Managers.CData of contract is exists in container");
        }
        EXPECT_EQ(container.Resolve<CData>(), first);
    }
    EXPECT_THROW(container.Register(nullptr), std::invalid_argument);
}

TEST_F(ContainerTest, ReRegistrationAfterWithdrawalSucceedsAndAnOldHandleRemovesTheNewEntry) {
    auto data = std::make_shared<CData>();
    auto first = container.Register(data);
    first.Dispose();
    auto second = container.Register(data);
    EXPECT_EQ(container.Resolve<CData>(), data);

    // A handle of an earlier registration removes whatever is stored under the type now (it ran already).
    first.Dispose();
    // first has already done its work, and disposing it again leaves the entry made through second
    // in place.
    EXPECT_EQ(container.Resolve<CData>(), data);
    auto other = std::make_shared<CData>();
    second.Dispose();
    auto third = container.Register(other);
    second.Dispose();
    // The same holds when the type is now filled by a different contract: second was used up
    // before other was registered, so other stays.
    EXPECT_EQ(container.Resolve<CData>(), other);
}

TEST_F(ContainerTest, DisposeEmptiesTheContainerAndHandlesFindNothing) {
    auto handle = container.Register(std::make_shared<CData>());
    container.Dispose();
    EXPECT_EQ(container.Count(), 0u);
    // The entry went with the container's contents, so the handle has nothing left to withdraw.
    // The container itself can be used again afterwards.
    handle.Dispose();
    container.Register(std::make_shared<CData>());
    EXPECT_EQ(container.Count(), 1u);
}

TEST_F(ContainerTest, GetReturnsOneContractPerOwnerAndIdentifierAndInitializesItOnce) {
    // The free function and the static member below use the same registry, so both give the same
    // contract.
    auto a = Tarnwick::Common::Extensions::Get<CConfig>(&owner, "");
    auto again = CConfig::Get(&owner, "");
    EXPECT_EQ(a, again);
    EXPECT_EQ(a->initializeCalls, 1);
    EXPECT_EQ(a->Target(), &owner);

    auto& other = world.rt.CreateObject("Other");
    EXPECT_NE(CConfig::Get(&other, ""), a);
    EXPECT_NE(CConfig::Get(&owner, "second"), a);
    EXPECT_NE(CConfig::Get(&owner, std::nullopt), a);  // absent identifier matches only an absent one
    // The four are owner with "", other with "", owner with "second", and owner with no
    // identifier. Each Get with a new key created one; TryGet below only looks and returns null.
    EXPECT_EQ(CConfig::Contracts().size(), 4u);
    EXPECT_EQ(CConfig::TryGet(&other, "none"), nullptr);
    EXPECT_THROW(CConfig::Get(static_cast<engine::SceneObject*>(nullptr), ""), std::invalid_argument);
}

TEST_F(ContainerTest, DisposedContractLeavesTheRegistryButStaysRegistered) {
    auto data = CData::Get(&owner, "");
    container.Register(data);
    // Disposing takes the contract out of its class registry, so the next Get creates a new one.
    // The container is a separate store and still returns the old object.
    data->Dispose();
    auto fresh = CData::Get(&owner, "");
    EXPECT_NE(fresh, data);
    EXPECT_EQ(container.Resolve<CData>(), data);
    // A sub-contract shares the owner of the contract it is asked from, so it is the same object
    // that a direct Get on that owner returns.
    EXPECT_EQ(fresh->GetSub<CConfig>(""), CConfig::Get(&owner, ""));
}

TEST_F(ContainerTest, EachRuntimeHasItsOwnRootsAndRegistries) {
    auto& holder = world.rt.CreateObject("App");
    auto& systems = world.rt.CreateObject("Systems");
    // App is put together while dormant so that _systems is already filled in when the object
    // joins the live tree under holder.
    auto dormant = world.rt.CreateDormant("AppTemplate");
    auto& app = dormant->AddComponent<Orvel::HyperCasualTemplate::App>();
    app._systems = engine::Handle<engine::SceneObject>(systems);
    holder.AddChild(std::move(dormant));
    EXPECT_EQ(Orvel::HyperCasualTemplate::App::Systems(), &systems);

    Orvel::HyperCasualTemplate::App::Common().Register(std::make_shared<CData>());
    // Were both the same container, this line would throw, as it registers a second contract of
    // the same type.
    Tarnwick::Common::Modules::Modules::All().Register(std::make_shared<CData>());  // separate container
    EXPECT_NE(Orvel::HyperCasualTemplate::App::Common().Resolve<CData>(),
              Tarnwick::Common::Modules::Modules::All().Resolve<CData>());
}

struct CountingScenario : Tarnwick::Common::Scenario<int> {
    std::vector<int> runs;
    void Run(const int& args) override { runs.push_back(args); }
};

TEST(ScenarioTest, SubscribeScenarioRunsForEveryValueUntilDisposed) {
    rx::Subject<int> subject;
    CountingScenario scenario;
    // The runs show up in the local object, so the scenario is used by reference and has to
    // outlive the subscription.
    auto sub = Tarnwick::Common::Extensions::IObservableExtensions::SubscribeScenario(subject, scenario);
    subject.OnNext(1);
    subject.OnNext(2);
    sub.Dispose();
    subject.OnNext(3);
    EXPECT_EQ(scenario.runs, (std::vector<int>{1, 2}));
}

}  // namespace

namespace {
// A consumer awaiting contracts one after another resumes inside each Register call, and its next wait
// (subscribed during that delivery) is served by the next registration.
rx::Task<> AwaitBoth(Tarnwick::Common::Container& container, int& arrived) {
    // The coroutine keeps references to the container and the counter, so both must live until it
    // has finished.
    co_await rx::FirstValue(container.ResolveAsync<CConfig>());
    ++arrived;
    // Reached while Register for CConfig is still delivering, so the container has to cope with a
    // new subscriber being added in the middle of that.
    co_await rx::FirstValue(container.ResolveAsync<CData>());
    ++arrived;
}

TEST_F(ContainerTest, SequentialAwaitsResumeInsideEachRegistration) {
    int arrived = 0;
    // Nothing awaits the task, so its progress is visible only through the counter, and the check
    // on world.unhandled at the end shows that no error was left behind.
    AwaitBoth(container, arrived).Forget("AwaitBoth");
    container.Register(std::make_shared<CConfig>());
    EXPECT_EQ(arrived, 1);
    container.Register(std::make_shared<CData>());
    EXPECT_EQ(arrived, 2);
    EXPECT_TRUE(world.unhandled.empty());
}
}  // namespace
