/*
 * Typed tests that hold any LineList to one behaviour: how SetText and TakeText normalise breaks
 * and cut at a NUL, how Count, Get and GetText read the stored lines, how Add and AddLines append,
 * and when the change handler runs. Each test reaches the list through the provider, and for
 * notification checks installs a handler with Watch that records Count at each call. A test can
 * then see both how many notifications came and whether the change was already in place when each
 * came.
 */
#pragma once

// The behaviour every LineList shows, whatever stands behind it. Instantiate
// it with a provider type that owns a list and hands it out:
//
//   struct Provider { LineList& List(); };
//   INSTANTIATE_TYPED_TEST_SUITE_P(Name, LineListContract, ::testing::Types<Provider>);

#include "conversion/LineList.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace kerbo::testing {

// Google Test builds a new fixture, and so a new Provider, for every test; rows within one test
// share the list, which is why each row resets it with SetText or Clear first.
template <typename Provider>
class LineListContract : public ::testing::Test {
protected:
    // Counts notifications and records Count as the handler saw it.
    void Watch()
    {
        // The handler reads Count when it runs, so a recorded 2 after SetText("a\nb") shows the
        // text was stored before the notification. Watch never touches countsSeen; tests that call
        // it again clear the vector themselves.
        list().SetOnChange([this] { countsSeen.push_back(list().Count()); });
    }

    LineList& list() { return provider.List(); }

    Provider provider;
    std::vector<std::size_t> countsSeen;
};

TYPED_TEST_SUITE_P(LineListContract);

// storedLines is what Get gives at each index, one entry longer than count when the text ends in a
// break: the empty piece after the last CR LF is stored but not counted, so "abc\r\n" holds
// {"abc", ""} with count 1.
struct StoredText {
    const char* name;
    std::string text;
    std::vector<std::string> storedLines;
    std::size_t count;
};

inline const std::vector<StoredText>& StoredTexts()
{
    static const std::vector<StoredText> table = {
        {"empty", "", {""}, 0},
        {"one line", "abc", {"abc"}, 1},
        {"one line with break", "abc\r\n", {"abc", ""}, 1},
        {"two lines", "abc\r\ndef", {"abc", "def"}, 2},
        {"two lines with break", "abc\r\ndef\r\n", {"abc", "def", ""}, 2},
        {"two breaks at the end", "abc\r\n\r\n", {"abc", "", ""}, 2},
        {"only a break", "\r\n", {"", ""}, 1},
    };
    return table;
}

TYPED_TEST_P(LineListContract, StoredAndCountedLines)
{
    for (const StoredText& row : StoredTexts()) {
        SCOPED_TRACE(row.name);
        this->list().SetText(row.text);
        EXPECT_EQ(this->list().GetText(), row.text);
        EXPECT_EQ(this->list().Count(), row.count);
        for (std::size_t i = 0; i < row.storedLines.size(); ++i)
            EXPECT_EQ(this->list().Get(i), row.storedLines[i]) << "line " << i;
        // Past the counted lines Get gives an empty string: at count, at the end of storedLines
        // and far beyond.
        EXPECT_EQ(this->list().Get(row.count), "");
        EXPECT_EQ(this->list().Get(row.storedLines.size()), "");
        EXPECT_EQ(this->list().Get(1000), "");
    }
}

struct Normalisation {
    const char* name;
    std::string given;
    std::string stored;
};

TYPED_TEST_P(LineListContract, SetTextNormalisesLineBreaksAndCutsAtNul)
{
    using namespace std::string_literals;
    // Bare LF and bare CR each become CR LF, and a CR directly before an LF joins it, so
    // "a\r\r\nb" is a lone CR and then a CR LF, two breaks. Everything from the first NUL on is
    // dropped; every other byte is kept. The literals are split so that letters such as B are not
    // read as more hex digits.
    const std::vector<Normalisation> table = {
        {"CR LF stays", "a\r\nb\r\n", "a\r\nb\r\n"},
        {"LF alone", "a\nb\n", "a\r\nb\r\n"},
        {"CR alone", "a\rb\r", "a\r\nb\r\n"},
        {"LF CR is two breaks", "a\n\rb", "a\r\n\r\nb"},
        {"CR CR LF is two breaks", "a\r\r\nb", "a\r\n\r\nb"},
        {"lone CR at the end", "a\r", "a\r\n"},
        {"LF at the start", "\nx", "\r\nx"},
        {"NUL ends the text", "ab\0cd\r\nef"s, "ab"},
        {"NUL after a lone LF", "a\nb\0c"s, "a\r\nb"},
        {"NUL first", "\0abc"s, ""},
        {"bytes above 127 and a byte-order mark",
         "\xEF\xBB\xBF"
         "Breite\t\xC4nge\r\n",
         "\xEF\xBB\xBF"
         "Breite\t\xC4nge\r\n"},
        {"other control characters", "\x01\t\x0B\x0C\x1F\x7F", "\x01\t\x0B\x0C\x1F\x7F"},
    };
    for (const Normalisation& row : table) {
        SCOPED_TRACE(row.name);
        // Each row starts from an empty list, so its result does not depend on what the previous
        // row left.
        this->list().Clear();
        this->list().SetText(row.given);
        EXPECT_EQ(this->list().GetText(), row.stored);

        this->list().Clear();
        // TakeText gets a fresh copy as an rvalue and must store the same normalised text as
        // SetText.
        this->list().TakeText(std::string(row.given));
        EXPECT_EQ(this->list().GetText(), row.stored) << "taken over";
    }
}

TYPED_TEST_P(LineListContract, SetTextNotifiesOnlyWhenTheTextChanges)
{
    using namespace std::string_literals;
    this->Watch();

    // No handler runs when the normalised text equals what is stored, and an empty list holds
    // empty text.
    this->list().SetText("");
    EXPECT_TRUE(this->countsSeen.empty()) << "empty text on an empty list";

    this->list().SetText("a\nb");
    ASSERT_EQ(this->countsSeen.size(), 1u);
    EXPECT_EQ(this->countsSeen[0], 2u) << "the handler runs after the text is in";

    // Both normalise to the same text as "a\nb", so neither is a change.
    this->list().SetText("a\r\nb");
    this->list().SetText("a\rb");
    EXPECT_EQ(this->countsSeen.size(), 1u) << "the same text once normalised";

    // Both cut to "x": the first changes "a\r\nb" and notifies, the second stores the same "x" and
    // stays silent.
    this->list().SetText("x\0y"s);
    this->list().SetText("x\0z"s);
    EXPECT_EQ(this->countsSeen.size(), 2u) << "what follows a NUL is no change";
    EXPECT_EQ(this->list().GetText(), "x");

    this->list().TakeText("x");
    EXPECT_EQ(this->countsSeen.size(), 2u) << "taking over the same text";
    this->list().TakeText("y\n");
    EXPECT_EQ(this->countsSeen.size(), 3u);
    EXPECT_EQ(this->list().GetText(), "y\r\n");
}

// Clear changes the text yet runs no handler; Watch comes after SetText so that call's
// notification is not recorded.
TYPED_TEST_P(LineListContract, ClearEmptiesWithoutNotification)
{
    this->list().SetText("a\r\nb\r\n");
    this->Watch();
    this->list().Clear();
    EXPECT_TRUE(this->countsSeen.empty());
    EXPECT_EQ(this->list().GetText(), "");
    EXPECT_EQ(this->list().Count(), 0u);
}

// For Add, index is what Add returns; for AddLines, line stays empty and index is the Count
// expected afterwards.
struct Append {
    const char* name;
    std::string before;
    std::string line;
    std::string after;
    std::size_t index;
};

// Add keeps the text's ending: after a final break the new line gets its own CR LF, without one it
// is joined by a break and left without. Empty text counts as ending in a break, and "\r\n" is one
// empty line, so adding x there gives index 1.
TYPED_TEST_P(LineListContract, AddAppendsOneCountedLine)
{
    const std::vector<Append> table = {
        {"to an empty list", "", "x", "x\r\n", 0},
        {"after a final break", "a\r\n", "x", "a\r\nx\r\n", 1},
        {"to a text without a final break", "a", "x", "a\r\nx", 1},
        {"after two final breaks", "a\r\n\r\n", "x", "a\r\n\r\nx\r\n", 2},
        {"to a text that is one break", "\r\n", "x", "\r\nx\r\n", 1},
        {"an empty line", "a\r\n", "", "a\r\n\r\n", 1},
    };
    for (const Append& row : table) {
        SCOPED_TRACE(row.name);
        this->list().SetText(row.before);
        this->Watch();
        // Drops the entries of the previous row's Add.
        this->countsSeen.clear();
        EXPECT_EQ(this->list().Add(row.line), row.index);
        EXPECT_EQ(this->list().GetText(), row.after);
        EXPECT_EQ(this->list().Count(), row.index + 1);
        EXPECT_EQ(this->list().Get(row.index), row.line);
        ASSERT_EQ(this->countsSeen.size(), 1u) << "one notification, inside Add";
        EXPECT_EQ(this->countsSeen[0], row.index + 1);
        // Removed so the next row's SetText is not recorded.
        this->list().SetOnChange({});
    }
}

// After Clear each Add behaves as on empty text, so every line gets its own CR LF and each
// notification sees the Count that Add produced.
TYPED_TEST_P(LineListContract, AddAfterClearBuildsTheLinesEachWithItsBreak)
{
    this->list().SetText("old\r\ntext");
    this->list().Clear();
    this->Watch();
    for (const char* line : {"eins", "zwei", "drei"})
        this->list().Add(line);
    EXPECT_EQ(this->list().GetText(), "eins\r\nzwei\r\ndrei\r\n");
    EXPECT_EQ(this->countsSeen, (std::vector<std::size_t>{1, 2, 3}));
}

TYPED_TEST_P(LineListContract, AddLinesLeavesWhatAddsWouldLeave)
{
    // The same endings as the Add table with x and y added at once: "a" stays without a final
    // break and ends at Count 3.
    const std::vector<Append> table = {
        {"to an empty list", "", "", "x\r\ny\r\n", 2},
        {"after a final break", "a\r\n", "", "a\r\nx\r\ny\r\n", 3},
        {"to a text without a final break", "a", "", "a\r\nx\r\ny", 3},
        {"after two final breaks", "a\r\n\r\n", "", "a\r\n\r\nx\r\ny\r\n", 4},
    };
    for (const Append& row : table) {
        SCOPED_TRACE(row.name);
        this->list().SetText(row.before);
        this->Watch();
        this->countsSeen.clear();
        this->list().AddLines("x\r\ny\r\n");
        EXPECT_EQ(this->list().GetText(), row.after);
        EXPECT_EQ(this->list().Count(), row.index);
        EXPECT_EQ(this->list().Get(row.index - 1), "y");
        // AddLines may notify more than once; only the last call must see the final Count.
        ASSERT_FALSE(this->countsSeen.empty()) << "notified, inside AddLines";
        EXPECT_EQ(this->countsSeen.back(), row.index);
        this->countsSeen.clear();
        // An empty text adds no line and must not notify.
        this->list().AddLines("");
        EXPECT_TRUE(this->countsSeen.empty()) << "nothing added, nothing changed";
        this->list().SetOnChange({});
    }
}

TYPED_TEST_P(LineListContract, GetCutsLongLinesAndGetTextKeepsThem)
{
    const std::string longLine = std::string(5000, 'x') + "y";
    this->list().SetText("kurz\r\n" + longLine + "\r\nende");
    // Get returns only the first kMaxLineLength characters, so the final y never appears, while
    // GetText keeps the whole line.
    EXPECT_EQ(this->list().Get(1), std::string(LineList::kMaxLineLength, 'x'));
    EXPECT_EQ(this->list().Get(2), "ende");
    EXPECT_EQ(this->list().GetText(), "kurz\r\n" + longLine + "\r\nende");

    // A line of exactly kMaxLineLength characters comes back whole: the cut applies only above the
    // limit.
    const std::string exact(LineList::kMaxLineLength, 'z');
    this->list().SetText(exact);
    EXPECT_EQ(this->list().Get(0), exact);
}

// TextView and TextInPieces give the text GetText gives, whatever its bytes
// and however long its runs of plain ASCII, also after lines were added.
TYPED_TEST_P(LineListContract, TextViewAndPiecesGiveTheWholeText)
{
    const std::string run(1000, '7');
    const std::vector<std::string> texts = {
        "",
        "abc",
        "Breite\tL\xE4nge\r\n" + run + "\r\n" + run,
        "\x80\x81\x9F\xFF\r\n" + run + "\xE4\r\n\xE4" + run + "\r\n",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 20));
        this->list().SetText(text);
        // The first pass checks the text as set; the second adds a line with a byte above 127, so
        // text grown by Add is covered too. The literal is split so the e is not read into the hex
        // escape.
        for (const char* added : {"",
                                  "Stra\xDF"
                                  "e"}) {
            if (*added != '\0')
                this->list().Add(added);
            const std::string whole = this->list().GetText();
            std::string buffer;
            EXPECT_EQ(this->list().TextView(buffer), whole);
            std::string joined;
            // The pieces, appended in the order they arrive, must rebuild exactly what GetText
            // gives.
            this->list().TextInPieces([&joined](std::string_view piece) { joined.append(piece); });
            EXPECT_EQ(joined, whole);
        }
    }
}

// Every test of the suite must be named here; one left out runs for no provider.
REGISTER_TYPED_TEST_SUITE_P(LineListContract, StoredAndCountedLines, SetTextNormalisesLineBreaksAndCutsAtNul,
                            SetTextNotifiesOnlyWhenTheTextChanges, ClearEmptiesWithoutNotification,
                            AddAppendsOneCountedLine, AddAfterClearBuildsTheLinesEachWithItsBreak,
                            AddLinesLeavesWhatAddsWouldLeave, GetCutsLongLinesAndGetTextKeepsThem,
                            TextViewAndPiecesGiveTheWholeText);

} // namespace kerbo::testing
