#pragma once
// A read-only box that the live tick writes ten times a second. Setting a box's text repaints it and
// runs its mask even when the text is the same, so only a text that differs from the last one is set.
// The last text is kept here, not read back: a masked box reads back its mask's literals too.

#include <QLineEdit>
#include <QString>

#include <optional>

class TReadOut {
public:
    TReadOut() = default;
    explicit TReadOut(QLineEdit* box) : box(box) {}

    void Show(const QString& text) {
        if (shown == text)
            return;
        shown = text;
        box->setText(text);
    }

private:
    QLineEdit* box = nullptr;
    std::optional<QString> shown;
};
