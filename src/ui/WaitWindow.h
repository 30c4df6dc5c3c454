// The wait window dlgMsg: a small window with a caption and one line, shown while work goes on.
#pragma once

#include <QDialog>

class QGroupBox;
class QLabel;

namespace skedo {

class dlgMsg final : public QDialog {
    Q_OBJECT
public:
    explicit dlgMsg(QWidget* parent = nullptr);
    QGroupBox* Frame1 = nullptr;
    QLabel* lblMsg = nullptr;
};

// Shows the one wait window, not modally, with the caption, the text and the pointer.
void showWaitWindow(const QString& caption, const QString& text, bool busyPointer);
// Closes it when it is shown.
void closeWaitWindow();
bool waitWindowVisible();
// The window itself (created on first use).
dlgMsg& waitWindow();

} // namespace skedo
