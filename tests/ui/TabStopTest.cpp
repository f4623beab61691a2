// Typical lat values end before the first tab stop of InBox, so the lon
// column starts at one place on every line.
#include "Fixture.h"

#include "ui/widgets/TextArea.h"
#include "ui/widgets/TextAreaLineList.h"

#include <set>
#include <string>

namespace kerbo::ui::test {
namespace {

TEST_F(MainFormTest, TheLonColumnOfTypicalListsLinesUp)
{
    const std::string lines[] = {
        "lat\tlon",
        "48,1234567\t11,7654321",
        "-33,8688197\t151,2092955",
        "5,1\t-0,12",
        "-122,4194155\t37,7749295",
        "0\t0",
        "89,9999999\t-179,9999999",
    };
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    form->InBoxLines->SetText(text);

    TextArea& area = *form->InBox;
    std::set<long> lonStarts;
    for (int line = 0; line < static_cast<int>(std::size(lines)); ++line) {
        const long start = area.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
        const long tab = start + static_cast<long>(lines[line].find('\t'));
        lonStarts.insert(area.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, tab + 1));
    }
    EXPECT_EQ(lonStarts.size(), 1u) << "lon starts at " << lonStarts.size() << " places";
}

} // namespace
} // namespace kerbo::ui::test
