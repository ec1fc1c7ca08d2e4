// Systems, component systems, the systems catalogue and its waits.
#include "entities/SystemsEntityDisposableExtension.h"
#include "tests/entities/EntitiesTestSupport.h"

namespace entitiestest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// No test in this suite creates one, so a requirement or a wait that names it finds nothing in the
// catalogue.
class SMissing final : public OnEntitySystem {
    ENGINE_TYPE(SMissing, RxECS::Core::OnEntitySystem)
};
class SNeedsOthers final : public OnEntitySystem {
    ENGINE_TYPE(SNeedsOthers, RxECS::Core::OnEntitySystem)

protected:
    void DeclareAttributes(SystemAttributes& a) const override {
        // SMissing is named in both calls, yet the test expects one report for it, so repeated
        // requirements must merge.
        a.RequireAnotherSystems<SAll, SMissing>().RequireAnotherSystems<SMissing>();
    }
};
class SBadAttributes final : public OnEntitySystem {
    ENGINE_TYPE(SBadAttributes, RxECS::Core::OnEntitySystem)

protected:
    // Carries three faults at once: Position on both sides of the filter, an empty tag, and two
    // execution orders, of which the first is also out of range.
    void DeclareAttributes(SystemAttributes& a) const override {
        a.OnEntitiesWithComponents<Position>()
            .OnEntitiesWithoutComponents<Position>()
            .SystemTags("")
            .SystemExecutionOrder(-80)
            .SystemExecutionOrder(3);
    }
};

// Ties something to each entity's stay from inside its hand-over, the usual place.
class SBagged final : public OnEntitySystem {
    ENGINE_TYPE(SBagged, RxECS::Core::OnEntitySystem)

protected:
    void DeclareAttributes(SystemAttributes& a) const override { a.OnEntitiesWithComponents<Velocity>(); }
    void OnEntityRegistered(Entity& e) override {
        // The name is captured as a string because the action runs when the entity leaves, long
        // after this call's reference `e` has gone out of scope.
        AddToEntityDisposable(e, rx::Disposable::FromAction([name = NameOf(e)] { Note("bag of " + name); }));
    }
};

// Polls a wait instead of awaiting it, so a test can also check that it is still pending.
bool IsDone(const rx::Task<>& task) {
    return task.IsDone();
}

TEST_F(EntitiesTest, AttributesGiveTheFilterTagsAndExecutionOrderWithoutDuplicates) {
    SMove& move = MakeSystem<SMove>();
    // Position is declared on its own and again after Velocity; merging keeps the first
    // occurrence, which gives Position, Velocity.
    EXPECT_EQ(move.RequiredComponents(), (std::vector<std::type_index>{typeid(Position), typeid(Velocity)}));
    EXPECT_EQ(move.ExcludedComponents(), (std::vector<std::type_index>{typeid(Frozen)}));
    EXPECT_THAT(move.Tags(), ElementsAre("Move", "Gameplay"));
    EXPECT_EQ(move.ExecutionOrder(), 250);  // clamp(70, -50, 50) + 200
    // Without a declared order the result is empty, not the 200 that a declared 0 would give.
    EXPECT_EQ(MakeSystem<SAll>().ExecutionOrder(), std::nullopt);
    // SPositions declares no attributes itself; the required Position comes from its
    // OnComponentSystem<Position> base.
    SPositions& positions = MakeSystem<SPositions>();
    EXPECT_EQ(positions.RequiredComponents(), (std::vector<std::type_index>{typeid(Position)}));
    EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(EntitiesTest, InvalidAttributesAreReportedNamingTheClassAtRegistration) {
    SBadAttributes& bad = MakeSystem<SBadAttributes>();
    // The errors are there as soon as the system is made, with no frame stepped. Their order is
    // tag, execution order, filter conflict, which differs from the order of the declarations.
    EXPECT_THAT(
        Errors(),
        ElementsAre(
            "[EntitySystem]: Invalid attributes! System = entitiestest.SBadAttributes; a tag is empty",
            "[EntitySystem]: Invalid attributes! System = entitiestest.SBadAttributes; "
            "SystemExecutionOrder is declared 2 times (it takes one value; the first counts)",
            "[EntitySystem]: Invalid attributes! System = entitiestest.SBadAttributes; "
            "entitiestest.Position is both required and excluded (no entity can suit)"));
    // The first value counts: clamp(-80, -50, 50) + 200 = 150. Had the second won, 3 would give
    // 203.
    EXPECT_EQ(bad.ExecutionOrder(), 150);
    // Faulty attributes are reported but do not keep the system out of the catalogue.
    EXPECT_TRUE(SystemsContainer::Instance()->CheckIfSystemCataloged(typeid(SBadAttributes)));
}

TEST_F(EntitiesTest, AMissingRequiredSystemIsReportedAtTheFirstFrame) {
    MakeSystem<SAll>();
    MakeSystem<SNeedsOthers>();
    // Creation alone reports nothing; the requirement is checked during the step below.
    EXPECT_THAT(Errors(), IsEmpty());
    world.rt.Step(1);
    EXPECT_THAT(Errors(), ElementsAre("[EntitySystem]: Messing required system! EntitySystem = "
                                      "entitiestest.SNeedsOthers; requiredSystem = entitiestest.SMissing"));
}

TEST_F(EntitiesTest, AnEntityWithAnEmptyEnabledSetReachesOnlyUnfilteredSystemsUntilItsUpdate) {
    MakeSystem<SAll>();
    MakeSystem<SMove>();
    TakeJournal();
    MakeEntity<Position, Velocity>("e");
    // Position is added before the entity, so its two lines come first. SAll has no filter and
    // gets the entity on registration, while SMove has to wait for the step.
    EXPECT_THAT(TakeJournal(), ElementsAre("create Position e", "enable Position e", "SAll+ e"));
    world.rt.Step(1);
    EXPECT_THAT(TakeJournal(), ElementsAre("SMove+ e"));  // handed over before it joins AffectedEntities
    // A further frame must not hand the same entity over again.
    world.rt.Step(1);
    EXPECT_THAT(TakeJournal(), IsEmpty());
}

TEST_F(EntitiesTest, EnablingHandsOverTheSuitedEntitiesThatAreAlreadyRegistered) {
    MakeEntity<Position, Velocity>("a");
    MakeEntity<Position, Velocity, Frozen>("frozen");
    MakeEntity<Velocity>("b");
    // Lets the entities take in their enabled components before the system exists, so the
    // hand-over below comes from the enabling and not from a later update.
    world.rt.Step(1);
    TakeJournal();
    SMove& move = MakeSystem<SMove>();
    // "frozen" has an excluded type and "b" lacks Position, so only "a" suits. The " affected"
    // suffix shows that on this path the entity is already in AffectedEntities during the call,
    // unlike the hand-over in an entity's update.
    EXPECT_THAT(TakeJournal(), ElementsAre("SMove enable", "SMove+ a affected"));
    // With no gate set the preparation finishes without suspending, so the system is initialised
    // by the time MakeSystem returns.
    EXPECT_TRUE(move.Initialized().Value());
    EXPECT_EQ(move.AffectedEntities().size(), 1u);
}

TEST_F(EntitiesTest, LosingAndRegainingARequiredComponentLeavesAndReentersWithAFreshBag) {
    SMove& move = MakeSystem<SMove>();
    Entity& entity = MakeEntity<Position, Velocity>("e");
    world.rt.Step(1);
    int firstDisposed = 0;
    int secondDisposed = 0;
    move.AddToEntityDisposable(entity, rx::Disposable::FromAction([&] { ++firstDisposed; }));
    TakeJournal();

    // Switching a component takes effect on systems at the next step, hence the step before each
    // journal check.
    entity.DisableComponent<Velocity>();
    world.rt.Step(1);
    EXPECT_THAT(TakeJournal(), ElementsAre("SMove- e"));
    EXPECT_EQ(firstDisposed, 1);
    EXPECT_FALSE(move.AffectedEntities().Contains(&entity));

    // Not handed over: neither kept nor disposed.
    bool dropped = false;
    move.AddToEntityDisposable(entity, rx::Disposable::FromAction([&] { dropped = true; }));

    entity.EnableComponent<Velocity>();
    world.rt.Step(1);
    EXPECT_THAT(TakeJournal(), ElementsAre("SMove+ e"));
    move.AddToEntityDisposable(entity, rx::Disposable::FromAction([&] { ++secondDisposed; }));
    entity.EnableComponent<Frozen>();  // an excluded type makes it leave too
    world.rt.Step(1);
    EXPECT_THAT(TakeJournal(), ElementsAre("SMove- e"));
    // Still 1: the first stay's bag was emptied when that stay ended and is not run again by the
    // second leaving.
    EXPECT_EQ(firstDisposed, 1);
    EXPECT_EQ(secondDisposed, 1);
    // The disposable offered between the two stays did not slip into the second stay's bag, which
    // has just been disposed.
    EXPECT_FALSE(dropped);
}

TEST_F(EntitiesTest, ABagFilledDuringTheHandOverIsDisposedWhenTheEntityLeaves) {
    Entity& early = MakeEntity<Velocity>("early");
    world.rt.Step(1);
    SBagged& bagged = MakeSystem<SBagged>();  // hands `early` over at its enabling
    Entity& late = MakeEntity<Velocity>("late");
    world.rt.Step(1);  // hands `late` over in the registration update
    late.DisableComponent<Velocity>();
    world.rt.Step(1);
    // SBagged and Velocity write nothing else, so the journal holds bag lines alone. "early" still
    // has its Velocity and keeps its bag.
    EXPECT_THAT(TakeJournal(), ElementsAre("bag of late"));
    // Starts a second stay for "late", whose new bag is the one disposed at the end.
    late.EnableComponent<Velocity>();
    world.rt.Step(1);
    // Disabling the entity itself empties its bag at once, without the step that a component
    // change needs.
    early.SetEnabled(false);
    EXPECT_THAT(TakeJournal(), ElementsAre("bag of early"));
    // Disabling the system disposes the bags of the entities it still holds; "early" has already
    // left, so only "late" is noted.
    bagged.SetEnabled(false);
    EXPECT_THAT(TakeJournal(), ElementsAre("bag of late"));
}

TEST_F(EntitiesTest, UnregisteringAnEntityMakesItLeaveEverySystem) {
    MakeSystem<SAll>();
    MakeSystem<SMove>();
    Entity& entity = MakeEntity<Position, Velocity>("e");
    world.rt.Step(1);
    TakeJournal();
    // Deactivating the object disables Position first and then the entity. Both systems are told
    // within this call, including the filtered SMove, so no step follows.
    entity.GetObject().SetActive(false);
    EXPECT_THAT(TakeJournal(), ElementsAre("disable Position e", "SAll- e", "SMove- e"));
}

TEST_F(EntitiesTest, DisablingDuringThePreparationLeavesTheSystemUninitialisedWithNothing) {
    rx::Subject<rx::Unit> gate;
    SMove::gate = &gate;
    // This entity already suits SMove, so only the unfinished preparation holds back its
    // hand-over.
    MakeEntity<Position, Velocity>("a");
    world.rt.Step(1);
    SMove& move = MakeSystem<SMove>();
    EXPECT_FALSE(move.Initialized().Value());
    world.rt.Step(1);
    EXPECT_EQ(move.updates, 0);  // per-frame hooks wait for the initialisation
    move.SetEnabled(false);
    // Fires the gate after the disabling: the abandoned preparation must not go on to initialise
    // the system or hand over "a".
    gate.OnNext({});
    MakeEntity<Position, Velocity>("b");
    world.rt.Step(1);
    EXPECT_FALSE(move.Initialized().Value());
    EXPECT_THAT(move.AffectedEntities(), IsEmpty());
    // The journal has not been taken since the test began, so this covers both "a" and "b" over
    // the whole run.
    EXPECT_THAT(TakeJournal(), ::testing::Not(::testing::Contains(::testing::StartsWith("SMove+"))));
    EXPECT_THAT(world.unhandled, IsEmpty());  // the cancelled initialisation is quiet

    move.SetEnabled(true);  // a new enabling, a new wait
    gate.OnNext({});
    // The initialisation completes inside OnNext, with no frame in between.
    EXPECT_TRUE(move.Initialized().Value());
    // "a" predates the system and "b" was made while it was disabled; the new enabling picks up
    // both.
    EXPECT_EQ(move.AffectedEntities().size(), 2u);
    world.rt.Step(1);
    EXPECT_EQ(move.updates, 1);
}

TEST_F(EntitiesTest, DisablingDropsEntitiesWithoutCallsAndKeepsInitialized) {
    SMove& move = MakeSystem<SMove>();
    Entity& entity = MakeEntity<Position, Velocity>("e");
    world.rt.Step(1);
    bool disposed = false;
    move.AddToEntityDisposable(entity, rx::Disposable::FromAction([&] { disposed = true; }));
    TakeJournal();

    move.SetEnabled(false);
    // There is no "SMove- e" line: disabling the system lets entities go silently, though their
    // bags are still disposed.
    EXPECT_THAT(TakeJournal(), ElementsAre("SMove disable"));
    EXPECT_TRUE(disposed);
    EXPECT_THAT(move.AffectedEntities(), IsEmpty());
    EXPECT_TRUE(move.Initialized().Value());
    // The earlier step has already counted an update, so the check compares against this snapshot
    // and not against zero.
    const int updates = move.updates;
    world.rt.Step(1);
    EXPECT_EQ(move.updates, updates);  // a disabled component gets no frame calls

    entity.DisableComponent<Velocity>();  // no subscriptions while disabled
    world.rt.Step(1);
    EXPECT_THAT(TakeJournal(), IsEmpty());

    rx::Task<> wait = ESystems::SystemInitialization<SMove>();
    EXPECT_TRUE(IsDone(wait));  // still initialised from the last enabling
}

TEST_F(EntitiesTest, AComponentSystemHoldsTheComponentBetweenItsTwoCalls) {
    SPositions& positions = MakeSystem<SPositions>();
    Entity& entity = MakeEntity<Position>("e");
    world.rt.Step(1);
    Position* position = entity.EComponent<Position>();
    EXPECT_TRUE(positions.AffectedComponents().Contains(position));
    entity.DisableComponent<Position>();
    world.rt.Step(1);
    EXPECT_FALSE(positions.AffectedComponents().Contains(position));
    // Neither SPositions line ends in " held": the component joins AffectedComponents after
    // OnComponentRegistered returns and is out again before OnComponentUnregistered runs.
    EXPECT_THAT(TakeJournal(), ElementsAre("create Position e", "enable Position e", "SPositions+ e",
                                           "disable Position e", "SPositions- e"));

    entity.EnableComponent<Position>();
    world.rt.Step(1);
    // Disabling the system while it holds a component must empty the set too.
    positions.SetEnabled(false);
    EXPECT_THAT(positions.AffectedComponents(), IsEmpty());
}

TEST_F(EntitiesTest, AComponentDestroyedWhileHandedOverLeavesWithoutACall) {
    SPositions& positions = MakeSystem<SPositions>();
    Entity& entity = MakeEntity<Position, Velocity>("e");
    world.rt.Step(1);
    TakeJournal();
    world.rt.Destroy(*entity.EComponent<Position>());
    world.rt.Step(2);
    EXPECT_THAT(positions.AffectedComponents(), IsEmpty());
    // Position notes its own disabling, but no "SPositions-" line follows, whereas a component
    // that is merely disabled does get that call.
    EXPECT_THAT(TakeJournal(), ElementsAre("disable Position e"));
}

TEST_F(EntitiesTest, TagsSwitchEachSystemOnceInCatalogueOrder) {
    SMove& move = MakeSystem<SMove>();
    SAll& all = MakeSystem<SAll>();
    auto* systems = SystemsContainer::Instance();
    TakeJournal();
    systems->DisableSystemsWithTag("Move");
    EXPECT_FALSE(move.Enabled());
    EXPECT_TRUE(all.Enabled());
    systems->EnableSystemsWithTag("move");  // case-sensitive: nothing
    EXPECT_FALSE(move.Enabled());
    ESystems::EnableSystemsWithTag("Move");
    // SMove declares "Move" twice but is switched once each way, and the call with "move" left no
    // line.
    EXPECT_THAT(TakeJournal(), ElementsAre("SMove disable", "SMove enable"));

    // Works without tags, so it also reaches SAll, which the "Move" calls left alone.
    ESystems::DisableAllRegisteredSystems();
    EXPECT_FALSE(move.Enabled());
    EXPECT_FALSE(all.Enabled());
    ESystems::EnableAllRegisteredSystems();
    EXPECT_TRUE(move.Enabled());
    EXPECT_TRUE(all.Enabled());
}

TEST_F(EntitiesTest, ASecondSystemOfOneClassIsNotCataloguedButRuns) {
    SAll& first = MakeSystem<SAll>("First");
    SAll& second = MakeSystem<SAll>("Second");
    auto* systems = SystemsContainer::Instance();
    EXPECT_THAT(Errors(),
                ElementsAre("[SystemsContainer]: Couldn't add system to catalog entitiestest.SAll -> "
                            "Second! Another instance of this system is already added."));
    // The refused second instance does not replace the first.
    EXPECT_EQ(systems->CatalogedSystem(typeid(SAll)), &first);
    TakeJournal();
    MakeEntity<Velocity>("e");
    // Being left out of the catalogue does not stop hand-overs: each instance receives the entity
    // and writes the same line.
    EXPECT_THAT(TakeJournal(), ElementsAre("SAll+ e", "SAll+ e"));

    world.rt.DestroyImmediate(second.GetObject());  // either one takes the class out
    EXPECT_FALSE(systems->CheckIfSystemCataloged(typeid(SAll)));
    // The type is valid here, so the null system is what gets rejected.
    EXPECT_THROW(systems->AddSystemToCatalog(nullptr, typeid(SAll)), std::invalid_argument);
}

TEST_F(EntitiesTest, WaitsForASystemCompleteWhenItInitialises) {
    rx::Subject<rx::Unit> gate;
    SMove::gate = &gate;
    MakeSystem<SMove>();
    MakeSystem<SAll>();
    rx::Task<> one = ESystems::SystemInitialization<SMove>();
    // Only SMove carries "Gameplay", so this wait and the one for all systems both hang on the
    // same gate.
    rx::Task<> tagged = ESystems::SystemsWithTagInitialization("Gameplay");
    rx::Task<> all = ESystems::AllSystemsInitialization();
    rx::Task<> other = ESystems::SystemInitialization<SAll>();
    // SAll has no preparation to wait for, so its wait is complete without a step.
    EXPECT_TRUE(IsDone(other));
    // Frames alone do not finish the waits while the gate is closed.
    world.rt.Step(2);
    EXPECT_FALSE(IsDone(one) || IsDone(tagged) || IsDone(all));
    gate.OnNext({});
    world.rt.Step(1);
    EXPECT_TRUE(IsDone(one) && IsDone(tagged) && IsDone(all));
    EXPECT_THAT(world.unhandled, IsEmpty());
}

TEST_F(EntitiesTest, WaitsForNothingTakeOneTickAndAnUncataloguedClassIsReported) {
    rx::Task<> tag = ESystems::SystemsWithTagInitialization("Nobody");
    rx::Task<> all = ESystems::AllSystemsInitialization();
    rx::Task<> missing = ESystems::SystemInitialization<SMissing>();
    // No system exists in this world, yet the waits stay pending until the tick instead of
    // completing on the spot.
    EXPECT_FALSE(IsDone(tag) || IsDone(all) || IsDone(missing));
    world.rt.Step(1);
    EXPECT_TRUE(IsDone(tag) && IsDone(all) && IsDone(missing));
    // The wait for a class reports what it could not find and still completes; the tag and
    // all-systems waits end silently.
    EXPECT_THAT(Errors(), ElementsAre("System entitiestest.SMissing is not cataloged."));
}

TEST_F(EntitiesTest, AWaitForASystemCreatedWithinTheTickFindsIt) {
    // Begun before SAll exists. The verdict falls only at the tick, so a system made in between is
    // found and the error of the previous test does not appear.
    rx::Task<> wait = ESystems::SystemInitialization<SAll>();
    MakeSystem<SAll>();
    world.rt.Step(1);
    EXPECT_TRUE(IsDone(wait));
    EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(EntitiesTest, TheDisposableExtensionChecksItsArgumentsInOrder) {
    using SystemsEntityDisposableExtension::AddToEntityDisposable;
    SAll& all = MakeSystem<SAll>();
    Entity& entity = MakeEntity<Velocity>("e");
    // Turns the outcome into text, so a call that fails to throw shows up as a mismatch with "no
    // error". An exception of another type passes through and fails the test.
    auto message = [](auto&& call) {
        try {
            call();
        } catch (const std::invalid_argument& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    // Both pointers are null and the message names the system, which proves it is checked before
    // the entity.
    EXPECT_EQ(message([&] { AddToEntityDisposable({}, nullptr, nullptr); }),
              "Value cannot be null. (Parameter 'system')");
    EXPECT_EQ(message([&] { AddToEntityDisposable({}, &all, nullptr); }),
              "Value cannot be null. (Parameter 'entity')");
    bool disposed = false;
    // No step is needed first: SAll is unfiltered and took the entity at its registration, so
    // there is already a stay to tie the disposable to.
    AddToEntityDisposable(rx::Disposable::FromAction([&] { disposed = true; }), &all, &entity);
    entity.SetEnabled(false);
    EXPECT_TRUE(disposed);
}

}  // namespace
}  // namespace entitiestest
