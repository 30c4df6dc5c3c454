// The wait window dlgMsg.
#include "ui/WaitWindow.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace skedo {

dlgMsg::dlgMsg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgMsg"));
    setModal(false);
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    lblMsg = new QLabel(Frame1);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setWordWrap(true);
    lblMsg->setMinimumWidth(280);
    auto* frameBox = new QVBoxLayout(Frame1);
    frameBox->addWidget(lblMsg);
    auto* box = new QVBoxLayout(this);
    box->addWidget(Frame1);
}

dlgMsg& waitWindow()
{
    static QPointer<dlgMsg> window;
    if (!window)
        window = new dlgMsg(QApplication::activeWindow());
    return *window;
}

void showWaitWindow(const QString& caption, const QString& text, bool busyPointer)
{
    dlgMsg& window = waitWindow();
    window.setWindowTitle(caption);
    window.lblMsg->setText(text);
    if (busyPointer)
        window.setCursor(Qt::WaitCursor);
    else
        window.unsetCursor();
    window.show();
    window.raise();
}

void closeWaitWindow()
{
    if (waitWindowVisible())
        waitWindow().close();
}

bool waitWindowVisible()
{
    return waitWindow().isVisible();
}

} // namespace skedo
