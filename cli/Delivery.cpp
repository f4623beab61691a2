/*
 * Commit stops holding first, so held bytes passed back reach the target.
 */
#include "cli/Delivery.h"

namespace kerbo::cli {

void Delivery::Commit()
{
    if (hold_) {
        hold_ = false;
        Pass(held_, *this);
        held_.Clear();
    }
    if (out_ != nullptr)
        out_->Commit();
}

} // namespace kerbo::cli
