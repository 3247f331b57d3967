#pragma once
// Form layout sizes are in twips: 15 twips = 1 pixel at 96 dpi.
namespace audit {
constexpr int Px(int twips) { return twips / 15; }
}  // namespace audit
