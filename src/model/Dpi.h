// Lengths designed at 96 DPI, at the window's DPI. No GUI library here.
#pragma once

namespace quorvale::model {

// A length designed at 96 DPI, at `dpi`, rounded to the nearest pixel.
constexpr int ScaleToDpi(int value, int dpi) { return (value * dpi + 48) / 96; }

// A margin of `pixels` at 96 DPI, at `dpi`: DPI x pixels div 96, truncated (8 is 10 at 120 DPI, 12 at 144).
constexpr int Margin(int pixels, int dpi) { return dpi * pixels / 96; }

}  // namespace quorvale::model
