#include "windowkeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QRadioButton>
#include <QShortcut>

namespace {

QString plainCaption(const QAbstractButton* b) {
    return b->text().remove(QLatin1Char('&'));
}

// The shown button of `window` captioned `caption`, enabled or not; nullptr when there is none.
// "Cancel" alone, never "Cancel Order": Escape backs out of a step, it destroys nothing.
QAbstractButton* shownButton(QWidget* window, const QLatin1String& caption) {
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (b->window() == window && b->isVisibleTo(window) && plainCaption(b) == caption)
            return b;
    return nullptr;
}

// Buttons that do not take Enter themselves (tool buttons, and push buttons that are not a
// dialog's default) let it reach their window, where it presses them.
class EnterOnButtons : public QObject {
public:
    explicit EnterOnButtons(QWidget* window) : QObject(window), window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != window_ || event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
        // A tick box or an option is set with the space bar; Enter is not meant for them.
        if (!button || button->window() != window_ || qobject_cast<QCheckBox*>(button) ||
            qobject_cast<QRadioButton*>(button) || !button->isEnabled())
            return false;
        button->click();
        return true;
    }

private:
    QWidget* window_;
};

} // namespace

void RouteWindowKeys(QWidget* window) {
    window->installEventFilter(new EnterOnButtons(window));
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    QObject::connect(escape, &QShortcut::activated, window, [window] { PressEscape(window); });
}

bool PressEscape(QWidget* window) {
    for (const QLatin1String caption : {QLatin1String("Cancel"), QLatin1String("Exit")}) {
        if (QAbstractButton* b = shownButton(window, caption)) {
            if (!b->isEnabled())
                continue;
            b->click();
            return true;
        }
    }
    if (shownButton(window, QLatin1String("Exit")))
        return false;
    return window->close();
}
