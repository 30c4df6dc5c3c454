// Drives the modal New Task wizard pages the way a user does, one scripted step per page shown.
#pragma once

#include "ui/wizard/NewTaskWizard.h"
#include "ui/wizard/WizardPage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <vector>

namespace skedo::test {

// One step: when the page named `page` is the modal window on screen, `act` runs on it. A step for
// another modal window (the machine browser, a prompt) names it and gives `onDialog` instead.
struct WizardStep {
    QString page;
    std::function<void(WizardPage&)> act;
    std::function<void(QDialog&)> onDialog = {};
};

inline WizardStep onDialog(const char* name, std::function<void(QDialog&)> act)
{
    return {QString::fromLatin1(name), {}, std::move(act)};
}

template <typename W> W* control(QWidget& page, const char* name)
{
    W* w = page.findChild<W*>(QString::fromLatin1(name));
    if (!w)
        qWarning("no control named %s on %s", name, qPrintable(page.objectName()));
    return w;
}

// A click as the mouse gives it: the control takes the focus first.
inline void click(QWidget& page, const char* name)
{
    if (auto* b = control<QAbstractButton>(page, name)) {
        if (b->focusPolicy() & Qt::ClickFocus)
            b->setFocus(Qt::MouseFocusReason);
        b->click();
    }
}
inline void type(QWidget& page, const char* name, const QString& text)
{
    if (auto* line = page.findChild<QLineEdit*>(QString::fromLatin1(name))) {
        line->setFocus();
        line->selectAll();
        QTest::keyClicks(line, text);
    } else if (auto* box = control<QPlainTextEdit>(page, name)) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
    }
}
inline QString textOf(QWidget& page, const char* name)
{
    if (auto* line = page.findChild<QLineEdit*>(QString::fromLatin1(name)))
        return line->text();
    if (auto* box = page.findChild<QPlainTextEdit*>(QString::fromLatin1(name)))
        return box->toPlainText();
    if (auto* list = page.findChild<QComboBox*>(QString::fromLatin1(name)))
        return list->currentText();
    if (auto* label = page.findChild<QLabel*>(QString::fromLatin1(name)))
        return label->text();
    if (auto* button = control<QAbstractButton>(page, name))
        return button->text();
    return {};
}
inline bool ticked(QWidget& page, const char* name)
{
    auto* b = control<QAbstractButton>(page, name);
    return b && b->isChecked();
}
inline void next(WizardPage& page)
{
    click(page, "cmdNext");
}
inline void back(WizardPage& page)
{
    click(page, "cmdBack");
}
inline void cancel(WizardPage& page)
{
    click(page, "cmdCancel");
}

// Runs `start` (which opens the wizard and returns when it ends) while the steps act on the pages
// as they appear. Returns the number of steps that ran; a page that never appears ends the wizard.
inline int driveWizard(const std::function<void()>& start, std::vector<WizardStep> steps, int timeoutMs = 10000)
{
    size_t done = 0;
    bool scheduled = false;
    QTimer timer;
    timer.setInterval(5);
    QElapsedTimer sinceLastStep;
    sinceLastStep.start();
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* page = qobject_cast<WizardPage*>(QApplication::activeModalWidget());
        if (done >= steps.size()) {
            auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (modal && sinceLastStep.elapsed() > timeoutMs) {
                qWarning("%s is still open after the last step", qPrintable(modal->objectName()));
                sinceLastStep.restart();
                if (page)
                    closeNewTaskWizard();
                else
                    modal->done(QDialog::Rejected);
            }
            return;
        }
        auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!scheduled && modal && modal->isVisible() && modal->objectName() == steps[done].page) {
            // The step runs from its own timer, so that a window it opens modally is driven too.
            scheduled = true;
            WizardStep step = steps[done++];
            sinceLastStep.restart();
            QTimer::singleShot(0, modal, [&scheduled, step, page = QPointer<WizardPage>(page), modal] {
                scheduled = false;
                if (step.act && page)
                    step.act(*page);
                else if (step.onDialog)
                    step.onDialog(*modal);
            });
            return;
        }
        if (sinceLastStep.elapsed() > timeoutMs) {
            qWarning("page %s never appeared (on screen: %s)", qPrintable(steps[done].page),
                     modal ? qPrintable(modal->objectName()) : "none");
            done = steps.size() + 1;
            // Whatever window holds the screen goes, so that the test ends instead of hanging.
            if (modal && !page)
                modal->done(QDialog::Rejected);
            closeNewTaskWizard();
        }
    });
    timer.start();
    start();
    timer.stop();
    return static_cast<int>(std::min(done, steps.size() + 1));
}

} // namespace skedo::test
