/*
 * Supplies the default bulk append, one Add per CR LF separated line, and the guarded call of the
 * change handler.
 */
#include "conversion/LineList.h"

#include "conversion/LineBreaks.h"

namespace kerbo {

void LineList::AddLines(std::string_view lines)
{
    while (!lines.empty()) {
        const std::size_t end = lines.find(kLineBreak);
        Add(lines.substr(0, end));
        if (end == std::string_view::npos)
            break;
        // A text ending in CR LF leaves nothing here, so no empty line is added.
        lines.remove_prefix(end + kLineBreak.size());
    }
}

void LineList::NotifyChange() const
{
    if (onChange_)
        onChange_();
}

} // namespace kerbo
