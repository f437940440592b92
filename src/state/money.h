// Cash as the screens write it: each screen's own fixed prefix, then the amount in plain decimal
// ("Total Cash 12500"), no separators and no currency sign.
#pragma once

#include <string>
#include <string_view>

namespace state::cash_text {

inline constexpr std::string_view kTotalCash = "Total Cash ";           // the menu and the mission's total
inline constexpr std::string_view kTotalScore = "Total Score ";         // the mission's running balance
inline constexpr std::string_view kTotalCashColon = "Total Cash : ";    // the grid's cash label
inline constexpr std::string_view kTotalScoreColon = "Total Score : ";  // the gun shop's balance
inline constexpr std::string_view kCashWin = "Cash Win : ";             // this mission's kill cash

// The prefix followed by the amount in decimal; with no prefix, the plain number.
std::string labelled(std::string_view prefix, long long amount);

}  // namespace state::cash_text
