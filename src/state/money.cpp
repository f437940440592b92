// Cash amounts as text.
#include "state/money.h"

namespace state::cash_text {

std::string labelled(std::string_view prefix, long long amount) {
    return std::string(prefix) + std::to_string(amount);
}

}  // namespace state::cash_text
