// Cash amounts as text.
#include "state/money.h"

namespace state {

// Builds cash text digit by digit, putting a minus sign before the dollar sign.
std::string money(long long amount) {
    std::string digits = std::to_string(amount < 0 ? -amount : amount);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // For 12500, three digits remain at i = 2, giving 12,500.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return (amount < 0 ? "-$" : "$") + out;
}

std::string cashLabel(long long balance) {
    return "Cash " + money(balance);
}

}  // namespace state
