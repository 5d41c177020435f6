// Named squares for tables and rules, so that a row or a test of a square
// reads like chess text rather than like arithmetic.
#pragma once

#include <cstdint>

namespace square_names {

// clang-format off
enum SquareName : uint8_t {
    A1, B1, C1, D1, E1, F1, G1, H1,
    A2, B2, C2, D2, E2, F2, G2, H2,
    A3, B3, C3, D3, E3, F3, G3, H3,
    A4, B4, C4, D4, E4, F4, G4, H4,
    A5, B5, C5, D5, E5, F5, G5, H5,
    A6, B6, C6, D6, E6, F6, G6, H6,
    A7, B7, C7, D7, E7, F7, G7, H7,
    A8, B8, C8, D8, E8, F8, G8, H8,
};
// clang-format on

static_assert(H1 == 7 && A2 == 8 && H8 == 63, "squares count a1 = 0 up to h8 = 63");

}  // namespace square_names
