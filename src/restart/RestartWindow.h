// restart's small always-on-top window frmMain: a frame with the wait message lblMsg.
#pragma once

#include <QWidget>

class QGroupBox;
class QLabel;

namespace skedo {

struct RestartView;

class RestartWindow final : public QWidget {
    Q_OBJECT
public:
    explicit RestartWindow(QWidget* parent = nullptr);
    RestartView view();

    QGroupBox* Frame1 = nullptr;
    QLabel* lblMsg = nullptr;
};

} // namespace skedo
