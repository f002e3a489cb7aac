#include "platform/files/cp1252.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp1252, EveryByteSurvivesTheRoundTrip) {
    for (int b = 0; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        const std::string utf8 = cp1252::toUtf8(one);
        EXPECT_EQ(cp1252::fromUtf8(utf8), one) << "byte " << b;
        EXPECT_EQ(cp1252::fromUtf8Exact(utf8), one) << "byte " << b;
    }
}

// Each row: the code page's byte and the UTF-8 of its character.
TEST(Cp1252, BytesMapToTheirCharacters) {
    struct Case { const char* cp1252; const char* utf8; };
    const Case cases[] = {
        {"L\xE4nge", "L\xC3\xA4nge"},              // a umlaut
        {"Gr\xFCn.kpr", "Gr\xC3\xBCn.kpr"},        // u umlaut in a file name
        {"\x80", "\xE2\x82\xAC"},                  // euro sign
        {"\x9F", "\xC5\xB8"},                      // Y diaeresis
        {"\xB0", "\xC2\xB0"},                      // degree sign
        {"\x81", "\xC2\x81"},                      // undefined: its own C1 code point
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cp1252::toUtf8(c.cp1252), c.utf8);
        EXPECT_EQ(cp1252::fromUtf8(c.utf8), c.cp1252);
    }
}

// Each row: UTF-8 the code page cannot hold, or that is malformed, and the
// lossy answer; the exact conversion refuses each.
TEST(Cp1252, WhatTheCodePageCannotHoldBecomesAQuestionMark) {
    struct Case { const char* utf8; const char* lossy; };
    const Case cases[] = {
        {"a\xE2\x88\x9E" "b", "a?b"},              // infinity sign
        {"\xF0\x9F\x98\x80", "?"},                 // a character beyond the BMP
        {"\xC2\x80", "?"},                         // U+0080 has no byte
        {"x\xC3", "x?"},                           // truncated sequence
        {"\xC0\xAF", "??"},                        // overlong slash
        {"\xED\xA0\x80", "???"},                   // surrogate
        {"\xFF", "?"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cp1252::fromUtf8(c.utf8), c.lossy) << c.utf8;
        EXPECT_FALSE(cp1252::fromUtf8Exact(c.utf8).has_value()) << c.utf8;
    }
}

TEST(Cp1252, TheUndefinedFive) {
    int count = 0;
    for (int b = 0; b < 256; ++b) count += cp1252::isUndefined(static_cast<unsigned char>(b));
    EXPECT_EQ(count, 5);
    EXPECT_TRUE(cp1252::isUndefined(0x8D));
    EXPECT_FALSE(cp1252::isUndefined(0x8E));
    EXPECT_EQ(cp1252::codePoint(0x8E), U'\x017D');
}

}  // namespace
