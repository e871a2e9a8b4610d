/*
 * Exercises the link between a handler list and the tokens it hands out. Adding a handler returns
 * a Connection, and the handler stays attached while a live token holds it. Invoking runs the
 * attached handlers in order, and the later tests change the list from inside that run or let one
 * side die before the other.
 */
#include "platform/ads/handler_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rl::ads {
namespace {

TEST(HandlerList, CallsHandlersInAttachOrderWithTheEventArguments) {
    HandlerList<const std::string&, double> list;
    std::vector<std::string> calls;
    auto recorder = [&](const char* name) {
        return [&calls, name](const std::string& s, double d) {
            // The brackets matter: a literal cannot be added to a const char*, so " " + s has to
            // become a std::string first. The cast turns 3.0 into "3" where to_string would give
            // "3.000000".
            calls.push_back(name + (" " + s) + std::to_string(static_cast<int>(d)));
        };
    };
    Connection a = list.add(recorder("a"));
    Connection b = list.add(recorder("b"));
    list.invoke("x", 3.0);
    EXPECT_EQ(calls, (std::vector<std::string>{"a x3", "b x3"}));
    EXPECT_TRUE(a.connected());
}

TEST(HandlerList, EveryWayOfLettingGoOfTheTokenDetachesOnlyItsHandler) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing. The
        // optional lets a case end the token's life while the list is still alive.
        void (*letGo)(std::optional<Connection>&);
    };
    const Case cases[] = {
        {"disconnect", [](std::optional<Connection>& c) { c->disconnect(); }},
        {"destroy", [](std::optional<Connection>& c) { c.reset(); }},
        {"overwrite by move", [](std::optional<Connection>& c) { *c = Connection(); }},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        HandlerList<> list;
        int first = 0, second = 0;
        std::optional<Connection> token(list.add([&] { ++first; }));
        Connection other = list.add([&] { ++second; });
        test.letGo(token);
        list.invoke();
        EXPECT_EQ(first, 0);
        EXPECT_EQ(second, 1);
        EXPECT_EQ(list.size(), 1u);
    }
}

TEST(HandlerList, AMovedTokenKeepsTheHandlerAttachedUntilTheNewOwnerLetsGo) {
    HandlerList<> list;
    int calls = 0;
    Connection original = list.add([&] { ++calls; });
    std::optional<Connection> moved(std::move(original));
    original.disconnect();  // the moved-from token holds nothing
    list.invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(original.connected());
    moved.reset();
    list.invoke();
    EXPECT_EQ(calls, 1);
}

TEST(HandlerList, AHandlerDetachedByAnEarlierOneInTheSameEventIsNotCalled) {
    HandlerList<> list;
    std::vector<std::string> calls;
    // Declared ahead of the first handler, which captures it by reference, and filled in only once
    // the second handler is attached.
    Connection second;
    Connection first = list.add([&] {
        calls.push_back("first");
        second.disconnect();  // its owner is going away
    });
    second = list.add([&] { calls.push_back("second"); });
    list.invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
}

TEST(HandlerList, AHandlerAttachedDuringAnEventWaitsForTheNextOne) {
    HandlerList<> list;
    int late = 0;
    // Keeps the new token past the handler's return; a local one would detach the handler at once.
    // The empty check limits the adding to the first event.
    std::vector<Connection> added;
    Connection adder = list.add([&] {
        if (added.empty()) added.push_back(list.add([&] { ++late; }));
    });
    list.invoke();
    EXPECT_EQ(late, 0);
    list.invoke();
    EXPECT_EQ(late, 1);
}

TEST(HandlerList, AHandlerThatDestroysTheListItIsCalledFromIsSafe) {
    auto list = std::make_unique<HandlerList<>>();
    int after = 0;
    // The running handler belongs to the list it destroys, so invoke cannot rely on the list
    // object once a handler has returned.
    Connection destroyer = list->add([&] { list.reset(); });
    Connection next = list->add([&] { ++after; });
    list->invoke();
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(after, 1);  // the event was already on its way to it
    EXPECT_FALSE(next.connected());
}

TEST(HandlerList, ATokenThatOutlivesItsListDoesNothing) {
    Connection token;
    {
        HandlerList<> list;
        token = list.add([] {});
        EXPECT_TRUE(token.connected());
    }
    EXPECT_FALSE(token.connected());
    token.disconnect();
}

TEST(HandlerList, AnEmptyHandlerIsRefusedAtOnce) {
    HandlerList<int> list;
    // A null handler throws on being added, long before any event could call it, and the size
    // check shows that nothing was left behind.
    EXPECT_THROW((void)list.add(nullptr), std::invalid_argument);
    EXPECT_EQ(list.size(), 0u);
}

}  // namespace
}  // namespace rl::ads
