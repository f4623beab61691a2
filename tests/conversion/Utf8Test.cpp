/*
 * Runs each entry of kUtf8Sequences through DecodeUtf8, checking its length and code, also with an
 * "x" appended, and through Utf8ToCp1252, both alone and inside AmidText's surrounding text.
 */
#include "conversion/Cp1252.h"
#include "conversion/Utf8.h"

#include "Utf8Sequences.h"

#include <gtest/gtest.h>

#include <string>

namespace kerbo {
namespace {

TEST(Utf8, EachSequenceAsTheDecoderReadsItAndTheTextAreasStoreIt)
{
    for (const Utf8Sequence& s : kUtf8Sequences) {
        const std::string shown(s.bytes);
        const Utf8Character c = DecodeUtf8(s.bytes);
        EXPECT_EQ(c.length, s.length) << shown;
        EXPECT_EQ(c.code, s.code) << shown;
        // What follows a character changes nothing of it.
        const Utf8Character followed = DecodeUtf8(shown + "x");
        EXPECT_EQ(followed.length, s.length) << shown;
        EXPECT_EQ(followed.code, s.code) << shown;
        EXPECT_EQ(Utf8ToCp1252(s.bytes), s.stored) << shown;
        EXPECT_EQ(Utf8ToCp1252(AmidText(s.bytes)), AmidText(s.stored)) << shown;
    }
    // Empty input decodes to a zero length rather than reading past the end.
    EXPECT_EQ(DecodeUtf8("").length, 0u);
}

} // namespace
} // namespace kerbo
