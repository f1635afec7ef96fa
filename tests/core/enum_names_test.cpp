/*
 * Converts a two-value enum to and from text: parsing accepts registered names only, in exact case
 * and never digits, while naming an unregistered value gives its number.
 */
#include <gtest/gtest.h>

#include "core/enum_names.h"

namespace boltsquad {
enum class Colour { red = 0, green = 2 };
}
BOLTSQUAD_ENUM_NAMES(boltsquad::Colour, {boltsquad::Colour::red, "red"}, {boltsquad::Colour::green, "green"});

namespace boltsquad {
TEST(EnumNames, ParsesExactNamesOnly) {
    EXPECT_EQ(ParseEnum<Colour>("green"), Colour::green);
    EXPECT_FALSE(ParseEnum<Colour>("Green"));
    EXPECT_FALSE(ParseEnum<Colour>("2"));
    EXPECT_FALSE(ParseEnum<Colour>(""));
    EXPECT_EQ(EnumName(Colour::red), "red");
    EXPECT_EQ(EnumName(static_cast<Colour>(7)), "7");
}
}  // namespace boltsquad
