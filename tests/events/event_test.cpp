// Tests of the event objects (identity of callbacks, duplicates, call order and changes during a call),
// the registry's names and payloads, and the configuration-asset registry.
#include "events/event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events/events.h"
#include "events/scriptable_manager.h"
#include "platform/engine/log.h"

namespace {

// The log line is this text followed by the event's name, so a test can count the warnings of one
// event alone.
const std::string kDuplicatePrefix = "Event duplicate subscription detected: ";

// The events in the registry are static and outlive each test, while the listeners are locals of
// the test bodies. Clearing the subscribers on both sides keeps a later call from reaching a
// listener that no longer exists, and clearing the log lets each test count only its own lines.
class EventTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setEcho(false);
        engine::Log::clear();
        Events::clearAllSubscribers();
    }
    void TearDown() override {
        Events::clearAllSubscribers();
        engine::Log::setEcho(true);
    }
};

// Records its calls into a shared journal under its own label.
struct Listener {
    std::string label;
    // Not owned. Several listeners write to the same journal, which is what makes the order of
    // calls between them visible.
    std::vector<std::string>* journal;
    void onCall() { journal->push_back(label); }
    // A second method of the same shape, so that a test can change the method while the object
    // stays the same.
    void other() { journal->push_back(label + "-other"); }
};

// A duplicate is reported but still added: the first subscribe is silent, the second logs one
// line, and a single call then reaches the listener twice.
TEST_F(EventTest, DuplicateSubscriptionIsLoggedOnceAndCalledTwice) {
    std::vector<std::string> journal;
    Listener a{"A", &journal};
    Events::GamePaused.subscribe(&a, &Listener::onCall);
    Events::GamePaused.subscribe(&a, &Listener::onCall);

    EXPECT_EQ(engine::Log::count(kDuplicatePrefix + "GamePaused"), 1);
    Events::GamePaused.call();
    EXPECT_EQ(journal, (std::vector<std::string>{"A", "A"}));
}

// A callback is identified by object and method together. The pairs a/onCall, a/other and b/onCall
// differ in at least one part, so all three are kept without a warning.
TEST_F(EventTest, SameObjectWithAnotherMethodOrSameMethodOnAnotherObjectIsNoDuplicate) {
    std::vector<std::string> journal;
    Listener a{"A", &journal};
    Listener b{"B", &journal};
    Events::GamePaused.subscribe(&a, &Listener::onCall).subscribe(&a, &Listener::other);
    Events::GamePaused.subscribe(&b, &Listener::onCall);
    EXPECT_EQ(engine::Log::count(kDuplicatePrefix + "GamePaused"), 0);
    EXPECT_EQ(Events::GamePaused.subscriberCount(), 3u);
}

TEST_F(EventTest, CallsLatestSubscriberFirst) {
    std::vector<std::string> journal;
    Listener a{"A", &journal}, b{"B", &journal}, c{"C", &journal};
    // A local event is not part of the registry, so it needs no clearing and goes away with the
    // test.
    Event event("Test");
    event.subscribe(&a, &Listener::onCall).subscribe(&b, &Listener::onCall).subscribe(&c, &Listener::onCall);
    event.call();
    EXPECT_EQ(journal, (std::vector<std::string>{"C", "B", "A"}));
}

// The callback passed to unsubscribe is built anew and is not the object that was subscribed. It
// still matches, because equality rests on the target object and method, so callers need not keep
// the original.
TEST_F(EventTest, FreshCallbackForSameObjectAndMethodUnsubscribes) {
    std::vector<std::string> journal;
    Listener a{"A", &journal}, b{"B", &journal};
    Event event("Test");
    event.subscribe(Callback::of(&a, &Listener::onCall)).subscribe(&b, &Listener::onCall);

    Event& same = event.unsubscribe(Callback::of(&a, &Listener::onCall));
    // The returned reference must be the event itself, not a copy, or chained calls would change
    // the wrong object.
    EXPECT_EQ(&same, &event);
    event.call();
    EXPECT_EQ(journal, (std::vector<std::string>{"B"}));

    // Removing what is not subscribed changes nothing and says nothing.
    engine::Log::clear();
    // Neither matches: a has already been removed, and b is subscribed with onCall, not with
    // other. The count therefore stays at 1.
    event.unsubscribe(&a, &Listener::onCall).unsubscribe(&b, &Listener::other);
    EXPECT_EQ(event.subscriberCount(), 1u);
    EXPECT_TRUE(engine::Log::lines().empty());
}

// One unsubscribe undoes one subscribe: of two equal entries one remains, and the next call writes
// a single A.
TEST_F(EventTest, UnsubscribeRemovesOnlyTheFirstOfDuplicates) {
    std::vector<std::string> journal;
    Listener a{"A", &journal};
    Event event("Test");
    event.subscribe(&a, &Listener::onCall).subscribe(&a, &Listener::onCall);
    event.unsubscribe(&a, &Listener::onCall);
    event.call();
    EXPECT_EQ(journal, (std::vector<std::string>{"A"}));
}

// Unsubscribes itself from the event that calls it, then uses its own state.
struct SelfRemover {
    // The event this object is subscribed to, not owned; it must be set before the first call.
    Event* event;
    int calls = 0;
    void onCall() {
        event->unsubscribe(this, &SelfRemover::onCall);
        // Counted after the removal, so the count also shows that the method ran on to its end
        // once its subscription was gone.
        ++calls;
    }
};

// The calls run from the latest subscriber back: c, then the remover, then a. The removal thus
// happens in the middle of the walk, with a still to come, and must neither skip a nor repeat c.
// The second call finds only c and a, so the remover's count stays at 1.
TEST_F(EventTest, SubscriberRemovingItselfDuringCallDoesNotDisturbTheRest) {
    std::vector<std::string> journal;
    Listener a{"A", &journal}, c{"C", &journal};
    Event event("Test");
    SelfRemover remover{&event};
    event.subscribe(&a, &Listener::onCall)
        .subscribe(&remover, &SelfRemover::onCall)
        .subscribe(&c, &Listener::onCall);

    event.call();
    EXPECT_EQ(journal, (std::vector<std::string>{"C", "A"}));
    EXPECT_EQ(remover.calls, 1);

    event.call();
    EXPECT_EQ(journal, (std::vector<std::string>{"C", "A", "C", "A"}));
    EXPECT_EQ(remover.calls, 1);
}

// Removing the subscription could destroy the stored lambda while it is still running. The body
// reads label after the removal, so the event has to keep the callable alive until it returns;
// otherwise the read would touch freed memory.
TEST_F(EventTest, LambdaRemovingItselfKeepsItsCapturesAliveUntilItReturns) {
    Event event("Test");
    std::vector<std::string> journal;
    std::string label(64, 'x');  // long enough to live on the heap inside the capture
    // Lambdas cannot be compared with each other, so the subscription is known by an owner address
    // and a tag, and the same pair removes it.
    event.subscribe(&journal, "self", [&event, &journal, label] {
        event.unsubscribe(&journal, "self");
        journal.push_back(label);
    });
    event.call();
    EXPECT_EQ(journal, (std::vector<std::string>{label}));
    EXPECT_EQ(event.subscriberCount(), 0u);
}

// The first call must reach only the subscribers present when it began, so the journal holds just
// the adder. The second reaches the 20 additions and the adder, 21 entries in all, with the adder
// last because it subscribed first.
TEST_F(EventTest, SubscriberAddedDuringCallIsCalledFromTheNextCallOn) {
    Event event("Test");
    std::vector<std::string> journal;
    Listener late{"late", &journal};
    // Does two jobs: its address is the owner of the tagged callback, and its value limits the
    // additions to the first call.
    int adds = 0;
    event.subscribe(&adds, "adder", [&] {
        journal.push_back("adder");
        // Enough additions to force the subscriber list to grow while it is being walked.
        if (adds++ == 0)
            for (int i = 0; i < 20; ++i) event.subscribe(&late, &Listener::onCall);
    });
    event.call();
    EXPECT_EQ(journal, (std::vector<std::string>{"adder"}));
    journal.clear();
    event.call();
    EXPECT_EQ(journal.size(), 21u);
    EXPECT_EQ(journal.back(), "adder");
}

// Two different lambdas under the same owner and tag count as duplicates: one warning, both
// called. The one tagged "other" is separate, and removing it leaves the pair alone. The total is
// therefore 2; had it stayed, the total would be 102.
TEST_F(EventTest, TaggedCallbacksAreIdentifiedByOwnerAndTag) {
    Event event("Tagged");
    int owner = 0;
    int calls = 0;
    event.subscribe(&owner, "count", [&] { ++calls; });
    event.subscribe(&owner, "count", [&] { ++calls; });
    EXPECT_EQ(engine::Log::count(kDuplicatePrefix + "Tagged"), 1);
    event.subscribe(&owner, "other", [&] { calls += 100; });
    event.unsubscribe(&owner, "other");
    event.call();
    EXPECT_EQ(calls, 2);
}

// Receives weapon slot numbers.
struct SlotListener {
    std::vector<int> slots;
    void onSwap(int slot) { slots.push_back(slot); }
};

// Method subscribers and a tagged lambda share one event, and each must get the same value, 3,
// exactly once.
TEST_F(EventTest, PayloadReachesEverySubscriber) {
    SlotListener first, second;
    std::vector<int> fromLambda;
    Events::SwapWeaponRequested.subscribe(&first, &SlotListener::onSwap)
        .subscribe(&second, &SlotListener::onSwap)
        .subscribe(&fromLambda, "swap", [&](int slot) { fromLambda.push_back(slot); });
    Events::SwapWeaponRequested.call(3);
    EXPECT_EQ(first.slots, std::vector<int>{3});
    EXPECT_EQ(second.slots, std::vector<int>{3});
    EXPECT_EQ(fromLambda, std::vector<int>{3});
}

TEST_F(EventTest, CallWithoutSubscribersDoesNothing) {
    Events::PlayerDied.call();
    // A null payload does no harm here, since nobody is subscribed to receive it.
    Events::EnemyKilled.call(nullptr);
    EXPECT_TRUE(engine::Log::lines().empty());
}

// Compares the whole list, so adding, removing, renaming or moving an event in the registry needs
// the same change here. The names must match letter for letter, odd spellings included.
TEST(EventsRegistryTest, HoldsTheFiftyNineEventsInOrderNamedAfterTheirFields) {
    const std::vector<std::string> expected = {"ApplicationPaused",
                                               "ApplicationResumed",
                                               "SceneLoaded",
                                               "EnemyCreated",
                                               "EnemyKilled",
                                               "EnemyHeadshot",
                                               "GamePaused",
                                               "GameResumed",
                                               "GameFinished",
                                               "GameReplay",
                                               "GameLoadHomeScene",
                                               "SceneUnload",
                                               "JumpRequested",
                                               "CrouchRequested",
                                               "FireRequested",
                                               "ReloadRequested",
                                               "AimActivateRequested",
                                               "WeaponChooseStartRequest",
                                               "WeaponChooseFinishRequest",
                                               "SwapWeaponRequested",
                                               "DropWeaponRequested",
                                               "UseVehicleRequested",
                                               "GrenadeStartThrowRequest",
                                               "GrenadeFinishThrowRequest",
                                               "GamePauseRequested",
                                               "GameResumeRequested",
                                               "GameReplayRequested",
                                               "GameLoadHomeSceneRequested",
                                               "GameCompleteRequested",
                                               "RequestMenu",
                                               "RequestMenuSettings",
                                               "RequestMenuWeapon",
                                               "RequestMenuLocation",
                                               "RequestMenuDownloading",
                                               "MenuClickSound",
                                               "PlayerAimActivated",
                                               "PlayerAimDeactivated",
                                               "PlayerStartGrenadeThrow",
                                               "PlayerFinishGreandeThrow",
                                               "PlayerPickedUpWeapon",
                                               "PlayerDropWeapon",
                                               "PlayerHideWeapon",
                                               "PlayerShowWeapon",
                                               "PlayerChangedWeapon",
                                               "PlayerReloaded",
                                               "PlayerStand",
                                               "PlayerCrouch",
                                               "PlayerFire",
                                               "PlayerDied",
                                               "PlayerDetectVehicle",
                                               "PlayerUndetectVehicle",
                                               "PlayerGetInVehicle",
                                               "PlayerGetOutVehicle",
                                               "PlayerChangedHP",
                                               "PlayerBulletHit",
                                               "PlayerZombieHit",
                                               "ZombieCreated",
                                               "ZobmieKilled",
                                               "ZombieHeadshot"};
    std::vector<std::string> names;
    for (const IEvent* event : Events::all()) names.push_back(event->name);
    EXPECT_EQ(names, expected);

    // Spot checks that the list entries are the fields of the same name.
    EXPECT_EQ(Events::all()[0], &Events::ApplicationPaused);
    // Positions count from 0, so index 38 is the 39th name and 58 is the last of the 59. The
    // comparison above covers only the names; these compare addresses, which shows that the list
    // points at the fields themselves and not at other events with the same name.
    EXPECT_EQ(Events::all()[38], &Events::PlayerFinishGreandeThrow);
    EXPECT_EQ(Events::all()[57], &Events::ZobmieKilled);
    EXPECT_EQ(Events::all()[58], &Events::ZombieHeadshot);
    EXPECT_EQ(Events::PlayerDied.name, "PlayerDied");
}

// The payload types are checked while compiling, so a changed type stops the build instead of
// failing at run time. The count at the end guards the other direction: an event that gains a
// payload without being listed here brings it to 12.
TEST(EventsRegistryTest, PayloadTypesOfTheElevenPayloadEvents) {
    static_assert(std::is_same_v<decltype(Events::EnemyCreated), EventT<kit::EnemyController*>>);
    static_assert(std::is_same_v<decltype(Events::EnemyKilled), EventT<kit::EnemyController*>>);
    static_assert(std::is_same_v<decltype(Events::SwapWeaponRequested), EventT<int>>);
    static_assert(std::is_same_v<decltype(Events::DropWeaponRequested), EventT<int>>);
    static_assert(std::is_same_v<decltype(Events::RequestMenuDownloading), EventT<int>>);
    static_assert(std::is_same_v<decltype(Events::PlayerPickedUpWeapon), EventT<kit::PlayerWeapon*>>);
    static_assert(std::is_same_v<decltype(Events::PlayerDropWeapon), EventT<kit::PlayerWeapon*>>);
    static_assert(std::is_same_v<decltype(Events::PlayerBulletHit), EventT<kit::EnemyBullet*>>);
    static_assert(std::is_same_v<decltype(Events::PlayerZombieHit), EventT<kit::ZombieController*>>);
    static_assert(std::is_same_v<decltype(Events::ZombieCreated), EventT<kit::ZombieController*>>);
    static_assert(std::is_same_v<decltype(Events::ZobmieKilled), EventT<kit::ZombieController*>>);
    int payloadEvents = 0;
    // An event with a payload is recognised by not being a plain Event. Of the 59 entries 11 fail
    // the cast, which leaves 48 without a payload.
    for (const IEvent* event : Events::all())
        if (dynamic_cast<const Event*>(event) == nullptr) ++payloadEvents;
    EXPECT_EQ(payloadEvents, 11);
}

// The field lets a test tell the asset it loaded from a default one, whose volume is 0.
struct SoundConfig : AutoLoadableScriptable {
    int volume = 0;
};
// Adds nothing of its own: its type alone sets it apart from SoundConfig in the registry.
struct AdConfig : AutoLoadableScriptable {};

// The registry of assets is static, so whatever one test loads would still be there for the next.
// The log is emptied before each test because the tests count its lines.
class ScriptableManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setEcho(false);
        engine::Log::clear();
    }
    void TearDown() override {
        // An empty initialisation replaces whatever the test registered.
        ScriptableManager::initialize({});
        engine::Log::setEcho(true);
    }
};

// The assets are handed over as pointers to their base class, yet are found by their concrete
// type. The volume of 7 shows that the lookup gives back the very asset that was filled in, and a
// successful run logs nothing.
TEST_F(ScriptableManagerTest, FindsEachAssetUnderItsConcreteType) {
    std::vector<std::unique_ptr<AutoLoadableScriptable>> loaded;
    auto sound = std::make_unique<SoundConfig>();
    sound->volume = 7;
    // The volume is set before this line because sound is null once it has been moved from.
    loaded.push_back(std::move(sound));
    loaded.push_back(std::make_unique<AdConfig>());
    ASSERT_TRUE(ScriptableManager::initialize(std::move(loaded)));

    ASSERT_NE(ScriptableManager::GetScriptableObject<SoundConfig>(), nullptr);
    EXPECT_EQ(ScriptableManager::GetScriptableObject<SoundConfig>()->volume, 7);
    EXPECT_NE(ScriptableManager::GetScriptableObject<AdConfig>(), nullptr);
    EXPECT_TRUE(engine::Log::lines().empty());
}

// Initialising with no assets is a success, not an error. Asking for a type that is absent gives
// null, and the two steps together leave exactly one log line.
TEST_F(ScriptableManagerTest, MissingTypeIsLoggedAndGivesNothing) {
    ASSERT_TRUE(ScriptableManager::initialize({}));
    EXPECT_TRUE(ScriptableManager::scriptables.empty());
    EXPECT_EQ(ScriptableManager::GetScriptableObject<SoundConfig>(), nullptr);
    EXPECT_EQ(engine::Log::lines().size(), 1u);
}

// Assets are registered in order until one repeats a type. The first SoundConfig is kept, the
// second makes initialize return false with one log line, and the AdConfig after it is not
// registered, so the size is 1. A failure does not undo what was registered before it.
TEST_F(ScriptableManagerTest, SecondAssetOfATypeStopsInitialisation) {
    std::vector<std::unique_ptr<AutoLoadableScriptable>> loaded;
    loaded.push_back(std::make_unique<SoundConfig>());
    loaded.push_back(std::make_unique<SoundConfig>());
    loaded.push_back(std::make_unique<AdConfig>());
    EXPECT_FALSE(ScriptableManager::initialize(std::move(loaded)));
    EXPECT_EQ(engine::Log::lines().size(), 1u);
    EXPECT_EQ(ScriptableManager::scriptables.size(), 1u);
    EXPECT_NE(ScriptableManager::GetScriptableObject<SoundConfig>(), nullptr);

    // A new initialisation starts from an empty registry.
    ASSERT_TRUE(ScriptableManager::initialize({}));
    EXPECT_TRUE(ScriptableManager::scriptables.empty());
}

}  // namespace
