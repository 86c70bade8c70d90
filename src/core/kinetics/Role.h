// SPDX-License-Identifier: MIT
#pragma once
// The five roles of a reaction step, as the main window's rows and every finding name them.

#include <array>
#include <cstddef>
#include <string_view>

namespace kinetra {

/// The five rows of the main window, in the order the run takes them.
enum class Role { React1, React2, TransitionState, Product1, Product2 };
inline constexpr std::array<Role, 5> kRoles = {Role::React1, Role::React2, Role::TransitionState,
                                               Role::Product1, Role::Product2};
inline constexpr std::size_t roleIndex(Role role) { return static_cast<std::size_t>(role); }
/// The role as the window labels it: "React-1", "Transition state" ...
std::string_view roleLabel(Role role);

}  // namespace kinetra
