/*
 * Checks that an observable string collection announces each change with the right event, index
 * and value, and only after the change is made. A recorder subscribes to all the event streams and
 * writes each event as a line of text, so a test can compare a whole sequence, order included. It
 * must be attached before the changes it should see. Failed operations are expected to throw a
 * precise message, leave the contents alone and announce nothing.
 */
#include "reactive/ObservableCollection.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace rx {
namespace {

// The subscriptions hold the recorder's this pointer, so a recorder must stay where it was built
// and not be copied or moved while the collection still announces to it.
struct Recorder {
    std::vector<std::string> log;
    std::vector<Disposable> subs;

    explicit Recorder(const ObservableCollection<std::string>& c) {
        subs.push_back(c.ObserveAdd().Subscribe([this](const CollectionAddEvent<std::string>& e) {
            log.push_back("add " + std::to_string(e.index) + " " + e.value);
        }));
        subs.push_back(c.ObserveRemove().Subscribe([this](const CollectionRemoveEvent<std::string>& e) {
            log.push_back("remove " + std::to_string(e.index) + " " + e.value);
        }));
        subs.push_back(c.ObserveReplace().Subscribe([this](const CollectionReplaceEvent<std::string>& e) {
            log.push_back("replace " + std::to_string(e.index) + " " + e.oldValue + "->" + e.newValue);
        }));
        subs.push_back(c.ObserveMove().Subscribe([this](const CollectionMoveEvent<std::string>& e) {
            log.push_back("move " + std::to_string(e.oldIndex) + "->" + std::to_string(e.newIndex) + " " +
                          e.value);
        }));
        subs.push_back(c.ObserveReset().Subscribe([this] { log.push_back("reset"); }));
        // The count has its own stream, so the log also shows whether it speaks after the add,
        // remove or reset it belongs to.
        subs.push_back(c.ObserveCountChanged().Subscribe(
            [this](std::size_t n) { log.push_back("count " + std::to_string(n)); }));
    }
};

std::vector<std::string> Items(const ObservableCollection<std::string>& c) {
    return {c.begin(), c.end()};
}

TEST(ObservableCollection, AnnouncesEveryChangeAfterMakingIt) {
    ObservableCollection<std::string> c;
    Recorder r(c);
    c.Add("a");
    c.Add("b");
    c.Insert(0, "z");
    EXPECT_EQ(Items(c), (std::vector<std::string>{"z", "a", "b"}));
    c.Replace(1, "A");
    // The new index is the place in the finished list: "z" leaves [z, A, b] and ends at index 2,
    // giving [A, b, z].
    c.Move(0, 2);
    EXPECT_EQ(Items(c), (std::vector<std::string>{"A", "b", "z"}));
    c.RemoveAt(1);
    // Removal by value is announced with the index found: after RemoveAt(1) the list is [A, z],
    // hence "remove 1 z". A value that is not there returns false and logs nothing.
    EXPECT_TRUE(c.Remove("z"));
    EXPECT_FALSE(c.Remove("nope"));
    c.Clear();
    // The second Clear still announces a reset but no count, because the count was 0 already.
    c.Clear();
    EXPECT_EQ(c.Count(), 0u);
    // Replace and Move have no count line, since they leave the number of items unchanged.
    EXPECT_EQ(r.log,
              (std::vector<std::string>{"add 0 a", "count 1", "add 1 b", "count 2", "add 0 z", "count 3",
                                        "replace 1 a->A", "move 0->2 z", "remove 1 b", "count 2",
                                        "remove 1 z", "count 1", "reset", "count 0", "reset"}));
}

TEST(ObservableCollection, SubscriberSeesTheNewContents) {
    ObservableCollection<std::string> c;
    // Starts at a value the collection cannot reach here, so a subscriber that is not called shows
    // up as 99 rather than as a plausible count.
    std::size_t countSeen = 99;
    c.ObserveAdd().Subscribe([&] { countSeen = c.Count(); });
    c.Add("x");
    EXPECT_EQ(countSeen, 1u);
}

TEST(ObservableCollection, BadIndexFailsWithAClearErrorAndChangesNothing) {
    ObservableCollection<std::string> c(std::vector<std::string>{"a", "b"});
    Recorder r(c);
    struct Case {
        const char* name;
        std::function<void()> op;
        // Compared as a whole, so the operation's name, the bad index and the count are all part
        // of what the collection promises.
        std::string message;
    };
    // All the cases work on the same c. Each message says "count 2", so a failing call that
    // changed the contents would also break the cases after it.
    const Case cases[] = {
        {"index", [&] { (void)c[2]; }, "ObservableCollection::operator[]: index 2 is out of range (count 2)"},
        {"insert", [&] { c.Insert(3, "x"); },
         "ObservableCollection::Insert: index 3 is out of range (count 2)"},
        {"remove", [&] { c.RemoveAt(2); },
         "ObservableCollection::RemoveAt: index 2 is out of range (count 2)"},
        {"replace", [&] { c.Replace(5, "x"); },
         "ObservableCollection::Replace: index 5 is out of range (count 2)"},
        {"move", [&] { c.Move(0, 2); }, "ObservableCollection::Move: index 2 is out of range (count 2)"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        try {
            k.op();
            ADD_FAILURE() << "no error";
        } catch (const std::out_of_range& e) {
            EXPECT_EQ(e.what(), k.message);
        }
    }
    // Insert accepts one index more than the other operations: 2 is valid here, while RemoveAt(2)
    // above fails.
    c.Insert(2, "end");  // inserting at Count appends
    EXPECT_EQ(Items(c), (std::vector<std::string>{"a", "b", "end"}));
    // The only lines come from the successful insert, so none of the failed calls announced
    // anything.
    EXPECT_EQ(r.log, (std::vector<std::string>{"add 2 end", "count 3"}));
}

}  // namespace
}  // namespace rx
