#include "cli/Delivery.h"

#include <memory>

namespace kerbo::cli {

void Pass(Spool& spool, Delivery& delivery)
{
    constexpr std::size_t kSize = std::size_t{128} << 10;
    const std::unique_ptr<char[]> buffer(new char[kSize]);
    for (std::size_t size; (size = spool.Read(buffer.get(), kSize)) != 0;)
        delivery.Write(std::string_view(buffer.get(), size));
}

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
