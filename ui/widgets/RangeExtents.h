#pragma once

namespace kerbo::ui {

// Makes the program itself answer a screen reader's question for the extents
// of a range of text, for every text it shows, as soon as the accessibility
// bus is up: the range is clamped into the text first, and a text area
// answers from its own lines (TextAreaAccessible::RangeRect).
//
// Why: Qt's bridge to the Linux accessibility bus answers it by asking for
// the rectangle of every character from the start to the end as sent, the
// end included. Over the whole of a large list that held the window for
// seconds to minutes, and a range from INT_MIN to INT_MAX, which a careless
// client sends, never ended. Where the system asks for a range's rectangles
// line by line itself (UI Automation on Windows), this does nothing.
//
// Once is enough; a later call takes over again where the bridge stands on
// the bus by itself.
void AnswerRangeExtents();

} // namespace kerbo::ui
