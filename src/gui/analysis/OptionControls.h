// SPDX-License-Identifier: MIT
#pragma once
// The option controls both analysis windows build the same way: choosers over a table of option
// words, and the temperatures box's text for a project's list, so that a project's options reach
// both windows by one road.

#include <QComboBox>
#include <QString>
#include <QStringList>
#include <span>
#include <string>
#include <vector>

#include "kinetics/OptionVocabulary.h"
#include "text/NumberText.h"
#include "text/TemperatureList.h"
#include "widgets/Theme.h"

namespace kinetra {

template <class Control>
Control* themed(Control* control) {
    theme::markThemed(control);
    return control;
}

/// A chooser of the words' labels, in the table's order.
template <class E>
QComboBox* wordChooser(QWidget* parent, std::span<const OptionWord<E>> words) {
    auto* chooser = themed(new QComboBox(parent));
    for (const auto& word : words)
        chooser->addItem(QString::fromUtf8(word.label.data(), qsizetype(word.label.size())));
    return chooser;
}

template <class E>
void choose(QComboBox* chooser, std::span<const OptionWord<E>> words, E value) {
    for (std::size_t i = 0; i < words.size(); ++i)
        if (words[i].value == value) chooser->setCurrentIndex(static_cast<int>(i));
}

template <class E>
E chosen(const QComboBox* chooser, std::span<const OptionWord<E>> words) {
    return words[static_cast<std::size_t>(chooser->currentIndex())].value;
}

/// A number as typed: "300", "298.15".
inline std::string plainNumber(double value) {
    std::string text = numberText(value);
    if (text.size() > 2 && text.ends_with(".0")) text.resize(text.size() - 2);
    return text;
}

/// The temperatures box's text for a list: FROM:TO:STEP when that reads back to the same list,
/// else the list.
inline QString temperaturesText(const std::vector<double>& values) {
    if (values.size() >= 3) {
        const std::string range = plainNumber(values.front()) + ":" + plainNumber(values.back()) +
                                  ":" + plainNumber(values[1] - values[0]);
        try {
            if (parseTemperatures(range) == values) return QString::fromStdString(range);
        } catch (const TemperatureListError&) {
        }
    }
    QStringList list;
    for (const double t : values) list << QString::fromStdString(plainNumber(t));
    return list.join(u',');
}

}  // namespace kinetra
