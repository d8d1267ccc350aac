/*
 * Checks text formatting with numbered placeholders and the seeded random generator, comparing
 * fixed inputs with exact results or with the limits of a range.
 */
#include "engine/core/Format.h"
#include "engine/core/Rng.h"

#include <gtest/gtest.h>

#include <string>

using engine::Format;
using engine::Rng;

TEST(Format, CompositeFormatsOfResourcePathsAndTexts) {
    struct Case {
        std::string got, want;
    };
    // D4 pads with zeros, N0 groups thousands and F1 rounds to one decimal. Doubled braces become
    // literal ones, and an index with no argument stays in the text.
    const Case cases[] = {
        {Format("Table/Output/level_{0:D4}", 7), "Table/Output/level_0007"},
        {Format("balls/ball_{0:D2}", 12), "balls/ball_12"},
        {Format("No Key_{0}", "x"), "No Key_x"},
        {Format("{1}-{0}", "a", "b"), "b-a"},
        {Format("{0:N0}", 1234567), "1,234,567"},
        {Format("{0:F1}", 2.26), "2.3"},
        {Format("{0}", 1.5f), "1.5"},
        {Format("{{{0}}}", 3), "{3}"},
        {Format("{2} stays", 1), "{2} stays"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.got, c.want);
    }
}

TEST(Rng, SeededSequencesRepeatAndRangesAreClosed) {
    Rng a(42), b(42);
    bool sawMin = false, sawMax = false;
    for (int k = 0; k < 2000; ++k) {
        int x = a.Range(0, 1);
        ASSERT_EQ(x, b.Range(0, 1));
        sawMin |= x == 0;
        sawMax |= x == 1;
        float f = a.Range(0.33f, 0.66f);
        // The result is dropped, but the draw keeps b in step with a; without it the next integers
        // would differ.
        b.Range(0.33f, 0.66f);
        ASSERT_GE(f, 0.33f);
        ASSERT_LE(f, 0.66f);
    }
    EXPECT_TRUE(sawMin && sawMax);
    EXPECT_EQ(a.Range(5, 5), 5);
    // A reversed range gives its first bound.
    EXPECT_EQ(a.Range(5, 2), 5);
    Rng c(1);
    c.Range(-2147483647 - 1, 2147483647);  // full range does not overflow
}
