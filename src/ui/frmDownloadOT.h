// The agent prompt frmDownloadOT: what Ostrel is and where to get it, in its design form or filled to
// say that a machine cannot be reached.
#pragma once

#include <QDialog>
#include <QUrl>
#include <functional>

class QLabel;
class QPushButton;

namespace skedo {

class frmDownloadOT final : public QDialog {
    Q_OBJECT
public:
    explicit frmDownloadOT(QWidget* parent = nullptr);

    // The form that says host cannot be reached: the long explanation until the agent has been
    // reached once from this computer (ot.dat), then the short one in a window of compactHeight twips.
    void fillUnreachablePrompt(const QString& host, int compactHeight);
    // Opens the help page's section on installing the agent; the window stays open.
    void openDownloadPage();

    bool compactForm() const { return compact_; }

    // The download page: the help page's section on installing and running Ostrel.
    static QUrl downloadPageAddress();
    // Opens an address with the desktop; tests put a recorder here.
    static std::function<bool(const QUrl&)>& addressOpener();

    QLabel* imgOstrel = nullptr;
    QLabel* lblMsg = nullptr;
    QLabel* lblMsg2 = nullptr;
    QLabel* lblMsg3 = nullptr;
    QLabel* lblDownLink = nullptr;
    QLabel* lblMsg4 = nullptr;
    QPushButton* cmdYes = nullptr;
    QPushButton* cmdNo = nullptr;

private:
    bool compact_ = false;
};

// The agent prompt offered by the network options (the editor's and the wizard's link), modal over parent.
void showAddOnPrompt(QWidget* parent);

} // namespace skedo
