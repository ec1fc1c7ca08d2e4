/*
 * Tests a central provider that calls subscribed clients in the fixed, normal and late update
 * phases. Client components subscribe themselves in Awake and write each call to a journal, so the
 * tests can compare the exact order; other tests subscribe custom callbacks directly. Further
 * cases cover a provider placed by hand, subscribing during a dispatch, a callback that throws,
 * and clients destroyed while the runtime shuts down.
 */
#include <gtest/gtest.h>

#include "core/OrvelLog.h"
#include "core/UpdateProvider.h"
#include "tests/core/World.h"

namespace {

using Tarnwick::Common::UpdateProvider;

struct Journal {
    std::vector<std::string> lines;
};

class Client final : public Tarnwick::Common::UpdatableBehaviour {
    ENGINE_TYPE(Client, Tarnwick::Common::UpdatableBehaviour)

public:
    Client(Journal& journal, std::string tag) : _journal(journal), _tag(std::move(tag)) {}
    // The base class offers one subscription per phase, and nothing is delivered for a phase that
    // was not asked for here.
    void Awake() override {
        SubscribeUpdate();
        SubscribeUpdate();  // refused as a duplicate
        SubscribeFixedUpdate();
        SubscribeLateUpdate();
    }
    void OnProviderUpdate(float) override { _journal.lines.push_back(_tag + ".U"); }
    void OnProviderFixedUpdate() override { _journal.lines.push_back(_tag + ".F"); }
    void OnProviderLateUpdate() override { _journal.lines.push_back(_tag + ".L"); }

private:
    Journal& _journal;
    std::string _tag;
};

// Members are destroyed in reverse order, so the journal goes before the world and its clients. A
// client may therefore write to it from the dispatch callbacks but not while it is being torn
// down.
struct UpdateProviderTest : ::testing::Test {
    coretest::World world;
    Journal journal;
};

TEST_F(UpdateProviderTest, ClientsAreCalledOnceEachInRegistrationOrder) {
    for (const char* tag : {"A", "B", "C"})
        world.rt.CreateObject(tag).AddComponent<Client>(journal, tag);
    UpdateProvider* provider = UpdateProvider::Instance();
    ASSERT_NE(provider, nullptr);
    EXPECT_EQ(UpdateProvider::Instance(), provider);
    EXPECT_EQ(provider->GetObject().Name(), "UpdateProvider");
    // Three clients made six calls to SubscribeUpdate, so 3 shows that the repeats were refused.
    EXPECT_EQ(provider->UpdateCount(), 3u);
    EXPECT_TRUE(UpdateProvider::IsAlive());

    world.rt.Step(1, 0.02);  // one fixed step per frame at this delta
    std::string order;
    for (const auto& l : journal.lines)
        order += l + " ";
    // Each phase runs through all clients before the next phase begins, with the fixed step first.
    EXPECT_EQ(order, "A.F B.F C.F A.U B.U C.U A.L B.L C.L ");
}

TEST_F(UpdateProviderTest, AHandPlacedProviderIsAdoptedWithAnError) {
    // The error is reported through OrvelLog, which writes nothing while its gate is closed.
    Orvel::Utils::OrvelLog::SetGateOpen(true);
    auto& placed = world.rt.CreateObject("Placed").AddComponent<UpdateProvider>();
    EXPECT_EQ(UpdateProvider::Instance(), &placed);
    // The second call finds the provider already adopted, so the error expected below appears
    // once, not twice.
    EXPECT_EQ(UpdateProvider::Instance(), &placed);
    EXPECT_EQ(world.Texts(engine::LogKind::Error),
              std::vector<std::string>{"Dont create UpdateProvider manually"});
}

TEST_F(UpdateProviderTest, ACallbackAddedOrRemovedDuringADispatchTakesEffectNextTime) {
    UpdateProvider* provider = UpdateProvider::Instance();
    int receiverA = 0, receiverB = 0, tag = 0;
    using CB = UpdateProvider::UpdateCallback;
    // Created before the callback that subscribes it, because that lambda captures it by
    // reference. Both callbacks refer to locals of this test, so they must not run after it
    // returns.
    auto late = CB::Custom(&receiverB, &tag, "late", [&](float) { journal.lines.push_back("late"); });
    auto first = CB::Custom(&receiverA, &tag, "first", [&](float) {
        journal.lines.push_back("first");
        provider->SubscribeUpdate(late);
    });
    provider->SubscribeUpdate(first);
    world.rt.Step();
    EXPECT_EQ(journal.lines, std::vector<std::string>{"first"});
    world.rt.Step();
    // The first step ran only "first", which added "late" during the dispatch. The second step
    // runs both, and subscribing "late" again from there does not make it run twice.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"first", "first", "late"}));
}

TEST_F(UpdateProviderTest, AThrowingCallbackEndsThatDispatch) {
    UpdateProvider* provider = UpdateProvider::Instance();
    int a = 0, b = 0, tag = 0;
    using CB = UpdateProvider::UpdateCallback;
    // Must be subscribed first: callbacks run in registration order, so the second one shows
    // whether the dispatch went on. The exception does not leave Step, as nothing here catches it.
    provider->SubscribeUpdate(CB::Custom(&a, &tag, "throws", [](float) { throw std::runtime_error("x"); }));
    provider->SubscribeUpdate(
        CB::Custom(&b, &tag, "after", [&](float) { journal.lines.push_back("after"); }));
    world.rt.Step();
    EXPECT_TRUE(journal.lines.empty());
}

TEST_F(UpdateProviderTest, AClientDestroyedDuringShutdownDoesNotRecreateTheProvider) {
    // A second runtime is used so that it can be shut down completely while the fixture's world
    // stays usable.
    auto* runtime = new engine::HeadlessRuntime();
    {
        // Built from this runtime's scheduler, so the block has to end before the runtime is
        // deleted.
        rx::Scheduler::CurrentScope scope(runtime->Scheduler());
        runtime->MakeCurrent();
        runtime->CreateObject("Client").AddComponent<Client>(journal, "A");
        runtime->Step();
        runtime->Quit();
        runtime->Step();
        EXPECT_TRUE(runtime->IsShutDown());
        EXPECT_FALSE(UpdateProvider::IsAlive());
        // After shutdown Instance must return null instead of creating a new provider for a client
        // that is still cleaning up.
        EXPECT_EQ(UpdateProvider::Instance(), nullptr);
    }
    delete runtime;
    // The runtime that was current has just been deleted, so the fixture's own becomes current
    // again before its teardown.
    world.rt.MakeCurrent();
}

}  // namespace
