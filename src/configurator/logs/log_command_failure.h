#pragma once
// A log command the user gave (load, save, export) that failed or was refused, with the exact message
// for the user. The page that ran the command shows it.

#include <QString>

#include <stdexcept>

class LogCommandFailure : public std::runtime_error {
public:
    explicit LogCommandFailure(const QString& text) : std::runtime_error(text.toStdString()) {}

    QString Text() const { return QString::fromUtf8(what()); }
};
