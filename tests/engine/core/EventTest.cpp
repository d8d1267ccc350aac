/*
 * Checks that an event's callback list may change while it fires and that a token removes one
 * registration, not every copy of a callback.
 */
#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <string>

using engine::Event;

TEST(Event, RemovesExactlyOneCallbackAndIsSafeToChangeWhileFiring) {
    Event e;
    std::string log;
    // Declared ahead so that the second callback can capture both tokens by reference; they are
    // filled in before Fire.
    Event::Token self = 0;
    Event::Token later = 0;
    e.Add([&] { log += "a"; });
    self = e.Add([&] {
        log += "b";
        e.Remove(self);              // removes itself while firing
        e.Remove(later);             // and one whose turn has not come
        e.Add([&] { log += "n"; });  // waits for the next fire
    });
    later = e.Add([&] { log += "c"; });
    e.Add([&] { log += "d"; });
    e.Fire();
    EXPECT_EQ(log, "abd");
    // Four added, two removed and one added during the fire.
    EXPECT_EQ(e.Count(), 3);
    log.clear();
    e.Fire();
    EXPECT_EQ(log, "adn");
    EXPECT_FALSE(e.Remove(self));
}

TEST(Event, SameCallbackAddedTwiceIsRemovedOnce) {
    Event e;
    int calls = 0;
    auto f = [&] { ++calls; };
    Event::Token t1 = e.Add(f);
    e.Add(f);
    e.Remove(t1);
    e.Fire();
    EXPECT_EQ(calls, 1);
}
