// The command line of kerbo-rte, read by its option parser in this process:
// what each wrong one says, without a program started for each.

#include "cli/Options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kerbo::cli {
namespace {

// Each case is a command line that ParseOptions must reject with a UsageError carrying exactly
// that message; abbreviated long options such as "--fo=ja" and "--ou=" are reported under their
// full names "--force" and "--output".
TEST(ParseOptions, RefusesEachWrongCommandLineWithItsOwnMessage)
{
    // An empty arguments vector means no arguments at all, which must produce "keine DATEI
    // angegeben".
    const struct {
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {{}, "keine DATEI angegeben"},
        {{"-x", "a.txt"}, "unbekannte Option „-x“"},
        {{"--schnell", "a.txt"}, "unbekannte Option „--schnell“"},
        {{"a.txt", "-o"}, "Option „-o“ braucht ein ZIEL"},
        {{"a.txt", "--output"}, "Option „--output“ braucht ein ZIEL"},
        {{"--force=ja", "a.txt"}, "Option „--force“ erlaubt kein Argument"},
        {{"--fo=ja", "a.txt"}, "Option „--force“ erlaubt kein Argument"},
        {{"--outp=z", "a.txt", "b.txt"}, "-o/--output verlangt genau eine DATEI"},
        {{"a.txt", "--out"}, "Option „--output“ braucht ein ZIEL"},
        {{"--output=", "a.txt"}, "Option „--output“: ZIEL darf nicht leer sein"},
        {{"--ou=", "a.txt"}, "Option „--output“: ZIEL darf nicht leer sein"},
        {{"--output", "", "a.txt"}, "Option „--output“: ZIEL darf nicht leer sein"},
        {{"-o", "", "a.txt"}, "Option „-o“: ZIEL darf nicht leer sein"},
        {{"--force", "-xf", "a.txt"}, "unbekannte Option „-x“"},
        {{"--forcex", "a.txt"}, "unbekannte Option „--forcex“"},
        {{"--schnell=1", "a.txt"}, "unbekannte Option „--schnell“"},
        {{"-o", "z.rte", "a.txt", "b.txt"}, "-o/--output verlangt genau eine DATEI"},
    };
    for (const auto& c : cases) {
        // Any exception other than UsageError escapes the loop, which fails the test and skips the
        // remaining cases.
        try {
            ParseOptions(c.arguments);
            ADD_FAILURE() << "accepted; expected: " << c.message;
        } catch (const UsageError& error) {
            // Wrapping what() in std::string makes EXPECT_EQ compare the text, not the pointers.
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

TEST(ParseOptions, TakesAfterTwoDashesEverythingAsAFile)
{
    // After "--", "-f" is not taken as the force option and "-" stays a file name; both are kept
    // in order.
    const Options options = ParseOptions({"--", "-f", "-"});
    EXPECT_FALSE(options.force);
    EXPECT_EQ(options.files, (std::vector<std::string>{"-f", "-"}));
}

} // namespace
} // namespace kerbo::cli
