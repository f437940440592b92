// The one way the game writes an amount of cash: a dollar sign and thousands apart ("$12,500").
#pragma once

#include <string>

namespace state {

std::string money(long long amount);
// The balance as every screen labels it: "Cash $12,500".
std::string cashLabel(long long balance);

}  // namespace state
