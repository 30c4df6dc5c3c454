// Which input controls of a window a screen reader could not name.
#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTextEdit>
#include <QWidget>

namespace skedo::test {

// The object names of the visible-or-hidden input controls under root that have neither an
// accessible name nor a label pointing at them; buttons are named by their caption.
inline QStringList unnamedInputs(const QWidget* root)
{
    QStringList buddied;
    for (const QLabel* label : root->findChildren<QLabel*>())
        if (label->buddy())
            buddied << label->buddy()->objectName();
    QStringList unnamed;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        const bool input = qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
                           qobject_cast<QTextEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                           qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QAbstractItemView*>(w) ||
                           qobject_cast<QAbstractButton*>(w);
        if (!input || !w->accessibleName().isEmpty() || buddied.contains(w->objectName()))
            continue;
        // Parts of a compound control (a combo box's list, a spin box's editor, a view's headers)
        // and Qt's own extension buttons take the name of what they belong to.
        bool part = w->objectName().startsWith(QLatin1String("qt_"));
        for (const QWidget* up = w->parentWidget(); up && up != root && !part; up = up->parentWidget())
            part = qobject_cast<const QComboBox*>(up) || qobject_cast<const QAbstractSpinBox*>(up) ||
                   qobject_cast<const QAbstractItemView*>(up);
        if (part || w->inherits("QComboBoxListView"))
            continue;
        if (auto* button = qobject_cast<QAbstractButton*>(w);
            button && !button->text().remove(QLatin1Char('&')).trimmed().isEmpty())
            continue;
        unnamed << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
    }
    return unnamed;
}

} // namespace skedo::test
