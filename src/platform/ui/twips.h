#pragma once
// Form designs measure in twips; at 96 dpi 15 twips make one pixel.
namespace ui {

constexpr int Twips(int twips) { return (twips + 7) / 15; }

}  // namespace ui
