// Drives the modal New Task wizard pages the way a user does, one scripted step per page shown.
#pragma once

#include "ui/wizard/NewTaskWizard.h"
#include "ui/wizard/WizardPage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <vector>

namespace skedo::test {

// One step: when the page named `page` is the modal window on screen, `act` runs on it.
struct WizardStep {
    QString page;
    std::function<void(WizardPage&)> act;
};

template <typename W> W* control(QWidget& page, const char* name)
{
    W* w = page.findChild<W*>(QString::fromLatin1(name));
    if (!w)
        qWarning("no control named %s on %s", name, qPrintable(page.objectName()));
    return w;
}

inline void click(QWidget& page, const char* name)
{
    if (auto* b = control<QAbstractButton>(page, name))
        b->click();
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
    page.cmdNext->click();
}
inline void back(WizardPage& page)
{
    page.cmdBack->click();
}
inline void cancel(WizardPage& page)
{
    page.cmdCancel->click();
}

// Runs `start` (which opens the wizard and returns when it ends) while the steps act on the pages
// as they appear. Returns the number of steps that ran; a page that never appears ends the wizard.
inline int driveWizard(const std::function<void()>& start, std::vector<WizardStep> steps, int timeoutMs = 10000)
{
    size_t done = 0;
    QTimer timer;
    timer.setInterval(5);
    QElapsedTimer sinceLastStep;
    sinceLastStep.start();
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* page = qobject_cast<WizardPage*>(QApplication::activeModalWidget());
        if (done >= steps.size()) {
            if (page && sinceLastStep.elapsed() > timeoutMs) {
                qWarning("the wizard is still open on %s after the last step", qPrintable(page->objectName()));
                cancelNewTaskWizard();
                page->done(QDialog::Rejected);
            }
            return;
        }
        if (page && page->isVisible() && page->objectName() == steps[done].page) {
            WizardStep step = steps[done++];
            sinceLastStep.restart();
            step.act(*page);
            return;
        }
        if (sinceLastStep.elapsed() > timeoutMs) {
            qWarning("page %s never appeared (on screen: %s)", qPrintable(steps[done].page),
                     page ? qPrintable(page->objectName()) : "none");
            done = steps.size() + 1;
            if (page) {
                cancelNewTaskWizard();
                page->done(QDialog::Rejected);
            }
        }
    });
    timer.start();
    start();
    timer.stop();
    return static_cast<int>(std::min(done, steps.size() + 1));
}

} // namespace skedo::test
