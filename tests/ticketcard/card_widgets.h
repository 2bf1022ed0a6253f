#pragma once
// The ticket card's widgets as its tests find them in a real Qt window.
#include <QPushButton>
#include <QWidget>

namespace card_test {

// The green button left of a field of the card that opens it for typing (the button whose row
// holds the field's middle); nullptr when there is none.
inline QPushButton* opening_button(QWidget* card, const QWidget* field)
{
    QPushButton* opens = nullptr;
    for (QPushButton* b : card->findChildren<QPushButton*>())
        if (b->isVisible() && b->x() + b->width() <= field->x() &&
            b->geometry().contains(b->x() + 1, field->y() + field->height() / 2))
            opens = b;
    return opens;
}

} // namespace card_test
