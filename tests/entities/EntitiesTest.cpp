// Entities, entity components and the entity container.
#include "tests/entities/EntitiesTestSupport.h"

namespace entitiestest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The library refuses per-frame handlers on components at compile time; the check itself:
class DeclaresUpdate final : public EntityComponent<DeclaresUpdate> {
    // These two probe classes exist for the compile-time checks below; each overrides exactly one
    // handler, so each handler is detected on its own.
    ENGINE_TYPE(DeclaresUpdate, RxECS::Core::EntityComponent<>)

public:
    void Update() override {}
};
class DeclaresLateUpdate final : public EntityComponent<DeclaresLateUpdate> {
    ENGINE_TYPE(DeclaresLateUpdate, RxECS::Core::EntityComponent<>)

public:
    void LateUpdate() override {}
};
static_assert(DeclaresProhibitedHandlers<DeclaresUpdate>());
static_assert(DeclaresProhibitedHandlers<DeclaresLateUpdate>());
// The negative case guards against a check that answers true for every component.
static_assert(!DeclaresProhibitedHandlers<Position>());

// Gives EXPECT_EQ one argument of a definite type. A bare braced list would be split by the macro
// at its commas.
std::vector<std::type_index> Types(std::initializer_list<std::type_index> types) {
    return types;
}

TEST_F(EntitiesTest, SetUpMapsTheObjectsComponentsByExactTypeAndRegisters) {
    Entity& entity = MakeEntity<FancyPosition, Velocity>("e");
    EXPECT_TRUE(entity.HasComponent<FancyPosition>());
    EXPECT_TRUE(entity.HasComponent<Velocity>());
    EXPECT_FALSE(entity.HasComponent<Position>());  // a subclass is mapped under its own type
    EXPECT_EQ(entity.EComponent<Position>(), nullptr);
    EXPECT_EQ(entity.EComponent<Frozen>(), nullptr);
    EXPECT_NE(entity.EComponent<FancyPosition>(), nullptr);

    auto* container = EntitiesContainer::Instance();
    ASSERT_NE(container, nullptr);
    EXPECT_TRUE(container->RegisteredEntities().Contains(&entity));
    EXPECT_THAT(entity.EnabledComponents(), IsEmpty());  // until the late update after the first frame

    // Mapping and registration are complete right after set-up, but the enabled set is filled only
    // during this step.
    world.rt.Step(1);
    EXPECT_EQ(entity.EnabledComponents(), Types({typeid(FancyPosition), typeid(Velocity)}));
    EXPECT_EQ(entity.EComponent<Velocity>()->GetEntity(), &entity);
}

TEST_F(EntitiesTest, ASecondComponentOfOneTypeFailsTheSetUpWithADuplicateKeyError) {
    engine::SceneObject& object = world.rt.CreateObject("twice");
    object.AddComponent<Velocity>();
    object.AddComponent<Velocity>();
    // The set-up error does not escape from AddComponent; it arrives in the log as an exception.
    // The reference therefore remains usable, and the last check can show that the half-built
    // entity was not registered.
    Entity& entity = object.AddComponent<Entity>();
    const auto exceptions = world.Texts(engine::LogKind::Exception);
    ASSERT_EQ(exceptions.size(), 1u);
    EXPECT_NE(
        exceptions[0].find("An item with the same key has already been added. Key: entitiestest.Velocity"),
        std::string::npos)
        << exceptions[0];
    EXPECT_FALSE(EntitiesContainer::Instance()->RegisteredEntities().Contains(&entity));
}

TEST_F(EntitiesTest, AddEComponentReturnsTheMappedOneOrAddsAndMapsANewOne) {
    Entity& entity = MakeEntity<Position>("e");
    Position& existing = *entity.EComponent<Position>();
    // Addresses are compared, because an equal but newly added component would also be wrong.
    EXPECT_EQ(&entity.AddEComponent<Position>(), &existing);
    Velocity& added = entity.AddEComponent<Velocity>();
    EXPECT_EQ(entity.EComponent<Velocity>(), &added);
    // Counts on the scene object itself, which shows that the new component was really attached
    // there, and only once.
    EXPECT_EQ(entity.GetObject().GetComponents<Velocity>().size(), 1u);

    entity.EnableComponent<Frozen>();  // adds it, enabled
    EXPECT_TRUE(entity.HasComponent<Frozen>());
    world.rt.Step(1);
    EXPECT_EQ(entity.EnabledComponents(), Types({typeid(Position), typeid(Velocity), typeid(Frozen)}));
}

TEST_F(EntitiesTest, ADisabledComponentStaysMappedButLeavesTheEnabledSet) {
    Entity& entity = MakeEntity<Position, Velocity>("e");
    world.rt.Step(1);
    entity.DisableComponent<Position>();
    entity.DisableComponent<Frozen>();  // absent: nothing happens
    world.rt.Step(1);
    // Being mapped and being enabled are separate states: HasComponent answers for the first,
    // EnabledComponents for the second.
    EXPECT_TRUE(entity.HasComponent<Position>());
    EXPECT_EQ(entity.EnabledComponents(), Types({typeid(Velocity)}));
    EXPECT_FALSE(entity.EComponent<Position>()->Enabled());
    entity.EnableComponent<Position>();
    world.rt.Step(1);
    // Position is again listed before Velocity although it was enabled later, so the list does not
    // follow the order of enabling.
    EXPECT_EQ(entity.EnabledComponents(), Types({typeid(Position), typeid(Velocity)}));
}

TEST_F(EntitiesTest, ChangesWithinOneFrameGiveOneRegistrationUpdateAtItsEnd) {
    Entity& entity = MakeEntity<Position, Velocity>("e");
    auto* container = EntitiesContainer::Instance();
    int updates = 0;
    // Subscribed after set-up but before the first step, so the update of the first frame is
    // counted.
    auto subscription = container->EntityRegistrationUpdated.Subscribe([&](Entity*) { ++updates; });
    world.rt.Step(1);
    EXPECT_EQ(updates, 1);  // the components' first frame

    // Three changes, of which the first two cancel out. They only raise the flag; the count stays
    // at 1 until the step, which sends one update and lowers the flag again.
    entity.DisableComponent<Position>();
    entity.EnableComponent<Position>();
    entity.DisableComponent<Velocity>();
    EXPECT_TRUE(entity.NeedToUpdateRegistration);
    EXPECT_EQ(updates, 1);
    world.rt.Step(1);
    EXPECT_EQ(updates, 2);
    EXPECT_FALSE(entity.NeedToUpdateRegistration);
    world.rt.Step(1);
    EXPECT_EQ(updates, 2);  // nothing changed
    // The handler refers to the local counter, so it is detached before that goes out of scope.
    subscription.Dispose();
}

TEST_F(EntitiesTest, TheContainerAnnouncesEachRegistrationOnceAndOnlyForRegisteredEntities) {
    Entity& entity = MakeEntity<Position>("e");
    auto* container = EntitiesContainer::Instance();
    std::vector<std::string> heard;
    rx::SubscriptionBag bag;
    bag.Add(container->EntityRegistered.Subscribe([&](Entity* e) { heard.push_back("reg " + NameOf(*e)); }));
    bag.Add(
        container->EntityUnregistered.Subscribe([&](Entity* e) { heard.push_back("unreg " + NameOf(*e)); }));
    bag.Add(container->EntityRegistrationUpdated.Subscribe(
        [&](Entity* e) { heard.push_back("update " + NameOf(*e)); }));

    // Six calls lead to two announcements. Registering again is silent, disabling gives "unreg e",
    // unregistering and updating an unregistered entity are silent, enabling gives "reg e", and
    // the final registration is again a repeat.
    container->RegisterEntity(entity);  // registered at its set-up already
    entity.SetEnabled(false);
    container->UnregisterEntity(entity);
    container->UpdateEntityRegistration(entity);
    entity.SetEnabled(true);
    container->RegisterEntity(entity);
    EXPECT_THAT(heard, ElementsAre("unreg e", "reg e"));
}

TEST_F(EntitiesTest, AnInactiveObjectsEntityRegistersWhenActivatedAndUpdatesOnlyWhileActive) {
    engine::SceneObject& object = world.rt.CreateObject("e");
    // Switched off before anything is added, so adding the entity cannot register it; activation
    // does that later.
    object.SetActive(false);
    object.AddComponent<Position>();
    Entity& entity = object.AddComponent<Entity>();
    auto* container = EntitiesContainer::Instance();
    EXPECT_FALSE(container->RegisteredEntities().Contains(&entity));
    object.SetActive(true);
    EXPECT_TRUE(container->RegisteredEntities().Contains(&entity));
    world.rt.Step(1);
    EXPECT_EQ(entity.EnabledComponents(), Types({typeid(Position)}));

    object.SetActive(false);
    EXPECT_FALSE(container->RegisteredEntities().Contains(&entity));
    entity.UpdateRegistration();  // not while the object is inactive
    // The list from the last active frame is kept, not emptied, when the object goes inactive.
    EXPECT_EQ(entity.EnabledComponents(), Types({typeid(Position)}));
}

TEST_F(EntitiesTest, AComponentFindsOrAddsItsEntityAtItsFirstFrame) {
    engine::SceneObject& object = world.rt.CreateObject("bare");
    // Here the component comes first and nothing has added an entity, so GetEntity has nothing to
    // return until a frame has run.
    Position& position = object.AddComponent<Position>();
    EXPECT_EQ(position.GetEntity(), nullptr);
    world.rt.Step(2);  // first frame adds the entity; its registration update follows once it runs
    Entity* entity = object.GetComponent<Entity>();
    ASSERT_NE(entity, nullptr);
    EXPECT_EQ(position.GetEntity(), entity);
    EXPECT_EQ(entity->EnabledComponents(), Types({typeid(Position)}));
    // One create and one enable: gaining an entity later must not run the component's hooks again.
    EXPECT_THAT(TakeJournal(), ElementsAre("create Position bare", "enable Position bare"));
}

TEST_F(EntitiesTest, AComponentAddedDirectlyAfterTheEntityIsMappedAtItsFirstFrame) {
    Entity& entity = MakeEntity<Position>("e");
    // Goes around AddEComponent, which would have mapped the component immediately. The entity
    // learns of this one only when the component reaches its first frame.
    entity.GetObject().AddComponent<Velocity>();
    EXPECT_FALSE(entity.HasComponent<Velocity>());
    world.rt.Step(1);
    EXPECT_TRUE(entity.HasComponent<Velocity>());
    EXPECT_EQ(entity.EnabledComponents(), Types({typeid(Position), typeid(Velocity)}));
}

TEST_F(EntitiesTest, ADestroyedComponentCountsAsAbsent) {
    Entity& entity = MakeEntity<Position, Velocity>("e");
    world.rt.Step(1);
    world.rt.Destroy(*entity.EComponent<Velocity>());
    world.rt.Step(2);
    EXPECT_FALSE(entity.HasComponent<Velocity>());
    EXPECT_EQ(entity.EnabledComponents(), Types({typeid(Position)}));
    // The map must not hand back the destroyed component; a new one is added and takes its place
    // under the same type.
    Velocity& again = entity.AddEComponent<Velocity>();
    EXPECT_EQ(entity.EComponent<Velocity>(), &again);
}

TEST_F(EntitiesTest, ADestroyedEntityIsUnregisteredAndItsComponentsForgetIt) {
    Entity& entity = MakeEntity<Position, Velocity>("e");
    world.rt.Step(1);
    // Fetched while the entity still exists, since the entity cannot be asked for it afterwards.
    Position& position = *entity.EComponent<Position>();
    EXPECT_EQ(position.GetEntity(), &entity);
    // Destroys only the entity component, not the scene object, so Position lives on and can be
    // checked for a dangling pointer.
    world.rt.DestroyImmediate(entity);
    EXPECT_EQ(position.GetEntity(), nullptr);
    EXPECT_THAT(EntitiesContainer::Instance()->RegisteredEntities(), IsEmpty());
    // Toggling would normally mark the entity for an update. With the entity gone, these calls and
    // the following step must get by without one.
    position.Disable();  // marks nobody
    position.Enable();
    world.rt.Step(1);
}

TEST_F(EntitiesTest, GetAllEntitiesListsTheRegisteredEntitiesWithTheTypeEnabled) {
    Entity& a = MakeEntity<Position, Velocity>("a");
    Entity& b = MakeEntity<Position>("b");
    MakeEntity<Velocity>("c");
    world.rt.Step(1);
    EXPECT_THAT(Position::GetAllEntities(), ElementsAre(&a, &b));
    // Two ways to drop out of the result: b stays registered but no longer has Position enabled,
    // while a keeps its components but is not registered. For Velocity that leaves only c, hence
    // the size of 1.
    b.DisableComponent<Position>();
    a.SetEnabled(false);  // unregistered
    world.rt.Step(1);
    EXPECT_THAT(Position::GetAllEntities(), IsEmpty());
    EXPECT_EQ(Velocity::GetAllEntities().size(), 1u);
}

TEST_F(EntitiesTest, ComponentHooksRunAndTheBagIsClearedOnDisable) {
    Entity& entity = MakeEntity<Position>("e");
    Position& position = *entity.EComponent<Position>();
    bool disposed = false;
    // Tied to the component's enabled period: the action must run at the disable, not first at
    // destruction.
    position.LifetimeDisposables.Add(rx::Disposable::FromAction([&] { disposed = true; }));
    position.Disable();
    // The journal below holds a single disable line, which shows that the repeated call did not
    // run the hook again.
    position.Disable();  // already off: nothing
    EXPECT_TRUE(disposed);
    position.Enable();
    EXPECT_THAT(TakeJournal(), ElementsAre("create Position e", "enable Position e", "disable Position e",
                                           "enable Position e"));
}

TEST_F(EntitiesTest, TheContainersAreOneInstanceEachOnObjectsThatSurviveSceneChanges) {
    auto* container = EntitiesContainer::Instance();
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(EntitiesContainer::Instance(), container);
    EXPECT_EQ(container->GetObject().Name(), "EntitiesContainer");
    EXPECT_EQ(container->GetObject().GetScene(), &world.rt.PersistentScene());

    // Once the container's object is destroyed, asking for the instance must not build a second
    // one; it answers null and logs a warning. The exact match also shows that the earlier calls
    // logged none.
    world.rt.DestroyImmediate(container->GetObject());
    EXPECT_EQ(EntitiesContainer::Instance(), nullptr);
    EXPECT_THAT(
        world.Texts(engine::LogKind::Warning),
        ElementsAre("[Singleton] Instance 'RxECS.Core.EntitiesContainer' already destroyed. Returning "
                    "null."));
}

TEST(EntitiesExtensions, ContainsAllAndAnyItems) {
    using namespace RxECS::Core::IEnumerableExtension;
    const std::vector<int> source{1, 2, 3};
    struct Case {
        std::vector<int> target;
        bool all;
        bool any;
    };
    // An empty target holds vacuously for "all" but has no member for "any". With {1, 4} the 1 is
    // found and the 4 is not, so "any" is true and "all" is false.
    for (const Case& c : {Case{{}, true, false}, Case{{2}, true, true}, Case{{3, 1}, true, true},
                          Case{{1, 4}, false, true}, Case{{4}, false, false}}) {
        EXPECT_EQ(ContainsAllItems(source, c.target), c.all) << c.target.size();
        EXPECT_EQ(ContainsAnyItems(source, c.target), c.any) << c.target.size();
    }
    // The reverse of the empty-target case: an empty source cannot contain the 1.
    EXPECT_FALSE(ContainsAllItems(std::vector<int>{}, std::vector<int>{1}));
}

TEST_F(EntitiesTest, GetRandomElementDrawsAnElementAndRefusesAnEmptySequence) {
    using namespace RxECS::Core::IEnumerableExtension;
    // Checks only that each draw belongs to the list, not how evenly the elements come up, so it
    // holds for any seed.
    const std::vector<int> values{4, 5, 6};
    for (int i = 0; i < 20; ++i)
        EXPECT_NE(std::find(values.begin(), values.end(), GetRandomElement(values)), values.end());
    EXPECT_THROW(GetRandomElement(std::vector<int>{}), std::out_of_range);
    // The refusal is both thrown and logged, and the twenty successful draws before it must have
    // logged no error.
    EXPECT_THAT(Errors(), ElementsAre("Couldn't get random element. Source IEnumerable is empty."));
}

}  // namespace
}  // namespace entitiestest
