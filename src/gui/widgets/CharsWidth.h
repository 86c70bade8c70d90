// SPDX-License-Identifier: MIT
#pragma once
// Control widths given in characters, as the window's layout is written: "10 characters wide".

class QWidget;

namespace kinetra {

/// Width of a control that holds `chars` characters of its font ("0" as the unit), with the
/// frame and padding of its kind (button, entry, other) in its current style.
int charsWidth(const QWidget* widget, int chars);

/// Fixes the control's width to `chars` characters, and again whenever its font or style
/// changes (the theme is set after the controls are built).
void setCharsWidth(QWidget* widget, int chars);

}  // namespace kinetra
