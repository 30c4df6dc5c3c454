// restart's window.
#include "restart/RestartWindow.h"

#include "restart/RestartJob.h"

#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace skedo {

RestartWindow::RestartWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Skedo"));
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    lblMsg = new QLabel(Frame1);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setMinimumWidth(300);
    lblMsg->setAlignment(Qt::AlignCenter);
    auto* frameBox = new QVBoxLayout(Frame1);
    frameBox->addWidget(lblMsg);
    auto* box = new QVBoxLayout(this);
    box->addWidget(Frame1);
}

void RestartWindow::follow(const RestartJob& job)
{
    connect(&job, &RestartJob::onTopWanted, this, [this](bool onTop) {
        const bool visible = isVisible();
        setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
        if (visible)
            show();
    });
    connect(&job, &RestartJob::busyPointerWanted, this, [this](bool busy) {
        if (busy)
            setCursor(Qt::WaitCursor);
        else
            unsetCursor();
    });
    // The event loop paints it: the work begins only after tmrLoad's delay, and none of it waits
    // on this thread.
    connect(&job, &RestartJob::messageWanted, lblMsg, &QLabel::setText);
    connect(&job, &RestartJob::closeWanted, this, &QWidget::hide);
}

} // namespace skedo
