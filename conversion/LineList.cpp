#include "conversion/LineList.h"

namespace kerbo {

void LineList::NotifyChange() const
{
    if (onChange_)
        onChange_();
}

} // namespace kerbo
