#pragma once

// The look of a document row, shared by the list of the device's documents and the list of
// the server's: a rounded card with a light vertical gradient and a soft shadow (a green
// outline while selected), the bold name and a date line at the left, tappable bold labels
// at the right.

#include "platform/Graphics.h"

#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QString>

#include <string>

namespace control::card {

constexpr int ROW_HEIGHT = 70;

void paint(platform::Graphics& g, double width, double height, bool selected);
// The row's name (bold, 14 points) and its date line.
QLabel* nameLabel(const std::string& text, QWidget* parent);
QLabel* dateLabel(const std::string& text, QWidget* parent);
// A tappable bold label such as "Open"; it takes no keyboard focus.
QPushButton* linkButton(const QString& text, QWidget* parent);
// "5 Mar, 2013": the day without a leading zero, the month's short name, the year.
std::string dateText(const QDate& d);

}  // namespace control::card
