// SPDX-License-Identifier: MIT
#include "widgets/Theme.h"

#include <QApplication>

namespace kinetra::theme {

namespace {

// The combobox field background is the one setting that changes while the program runs (the
// diffusion toggle), so it is kept here and the whole sheet is rebuilt around it.
QString comboFieldBackground = QStringLiteral("#f0f0f0");

// "winxpblue": light blue-grey gradient buttons with rounded blue-grey borders, an orange rim
// on hover, a darker gradient when pressed; frames and labels flat on the default background.
// Every rule selects on the themed property, so unmarked controls keep Qt's own look.
constexpr const char* kWinXpBlue = R"(
*[kinetraThemed="true"] {
    background-color: #f0f0f0;
    font-family: "calibri";
    font-size: 9pt;
    color: black;
}
QPushButton[kinetraThemed="true"] {
    border: 1px solid #7a8ea8;
    border-radius: 3px;
    padding: 2px 6px;
    min-height: 16px;
    background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1,
        stop:0 #ffffff, stop:0.45 #edf1f7, stop:1 #cfd9e6);
}
QPushButton[kinetraThemed="true"]:hover {
    border: 1px solid #e7a13a;
    background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1,
        stop:0 #ffffff, stop:0.45 #f3f6fb, stop:1 #dbe4ef);
}
QPushButton[kinetraThemed="true"]:pressed {
    border: 1px solid #5d7391;
    background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1,
        stop:0 #c3cfdf, stop:1 #e6ecf4);
}
QPushButton[kinetraThemed="true"]:focus {
    border: 1px solid #4d6f9c;
}
QPushButton[kinetraThemed="true"]:disabled {
    color: #9aa3ad;
    border: 1px solid #c2ccd8;
    background-color: #f4f6f9;
}
QRadioButton[kinetraThemed="true"]:disabled {
    color: #9aa3ad;
}
QComboBox[kinetraThemed="true"] {
    border: 1px solid #7a8ea8;
    border-radius: 2px;
    padding: 1px 2px 1px 3px;
    background-color: %1;
}
QComboBox[kinetraThemed="true"]:disabled {
    color: #8a929c;
}
)";

void setSheet() { qApp->setStyleSheet(QString::fromLatin1(kWinXpBlue).arg(comboFieldBackground)); }

}  // namespace

void apply() {
    comboFieldBackground = QStringLiteral("#f0f0f0");
    setSheet();
}

void setComboFieldBackground(const QString& colour) {
    comboFieldBackground = colour;
    setSheet();
}

}  // namespace kinetra::theme
