// SPDX-License-Identifier: MIT
#pragma once
// The program's look: themed controls follow the "winxpblue" style sheet; plain controls keep
// Qt's default look. A widget is themed by marking it, so one application style sheet serves all.

#include <QString>
#include <QVariant>
#include <QWidget>

namespace kinetra::theme {

inline constexpr const char* kThemedProperty = "kinetraThemed";

/// Marks a control as themed: the application style sheet selects it by this property.
inline void markThemed(QWidget* widget) { widget->setProperty(kThemedProperty, true); }

/// Sets the "winxpblue" theme with the default style (background "#f0f0f0", font "calibri" 9)
/// and the combobox field background "#f0f0f0" on the application.
void apply();

/// Changes the field background shared by every themed combobox ("white" or "#f0f0f0").
void setComboFieldBackground(const QString& colour);

}  // namespace kinetra::theme
