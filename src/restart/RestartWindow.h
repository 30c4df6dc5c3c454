// restart's small always-on-top window frmMain: a frame with the wait message lblMsg.
#pragma once

#include <QWidget>

class QGroupBox;
class QLabel;

namespace skedo {

class RestartJob;

class RestartWindow final : public QWidget {
    Q_OBJECT
public:
    explicit RestartWindow(QWidget* parent = nullptr);
    // Shows what the job asks for, for as long as both exist.
    void follow(const RestartJob& job);

    QGroupBox* Frame1 = nullptr;
    QLabel* lblMsg = nullptr;
};

} // namespace skedo
