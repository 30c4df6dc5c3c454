// The machine browser frmNetworkMachines: lists the machines of the local network, takes a typed name
// or address, has the chosen one checked and hands it to the editor.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <optional>

#include "remote/SshMachines.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTimer;

namespace skedo {

class MachineSearch;
class TaskEditor;

// What the browser shares with its openers; it outlives each opening, so the wizard can read the
// machine after the window has closed.
struct MachineChoice {
    QString chosenHost;         // the machine chosen; empty when none
    bool hostValidated = false; // chosenHost has passed the connection check
};
MachineChoice& machineChoice();

class frmNetworkMachines final : public QDialog {
    Q_OBJECT
public:
    frmNetworkMachines(TaskEditor* editor, QWidget* parent = nullptr);
    ~frmNetworkMachines() override;

    // Fills lstHosts from a new search, which runs on a worker thread.
    void getMachineNames();
    // Starts the connection check of chosenHost unless it has already passed.
    void validateRemoteTask();
    // A passed check: hostValidated, the normal pointer, and the close that hands the machine over.
    void takeValidatedHost();
    void restorePointer();
    bool searching() const;

    // Every way of closing comes here: nothing chosen closes; a checked machine is handed over and
    // closes; an unchecked one is checked first and the window stays open.
    void done(int result) override;

    // The longest wait for the network search.
    static int& searchTimeLimitMs();
    // The user left with Cancel or Escape.
    bool cancelled() const { return cancelled_; }

    QGroupBox* fraHosts = nullptr;
    QLabel* lblHostName = nullptr;
    QLineEdit* txtHostName = nullptr; // a machine typed by name or address
    QCheckBox* chkSsh = nullptr;      // the machine is reached with ssh, not the agent
    QLabel* lblSshUser = nullptr;
    QLineEdit* txtSshUser = nullptr;
    QLabel* lblSshPort = nullptr;
    QLineEdit* txtSshPort = nullptr;
    QListWidget* lstHosts = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QTimer* tmrLoad = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void onLoadTick();
    void onSearchFinished(const QString& machineList);
    void onOk();
    void onCancel();
    void onDoubleClick(QListWidgetItem* item);
    void setBusy(bool busy);
    void showSshChoiceOf(const QString& host);
    void enableSshBoxes();
    bool sshPortAccepted();
    void takeSshChoice(const QString& host);
    void restoreSshChoice();

    QPointer<TaskEditor> editor_;
    MachineSearch* search_ = nullptr;
    QStringList sshConfigHosts_;
    // The SSH entry of the machine before this window changed it, put back by Cancel.
    QString sshChangedHost_;
    std::optional<SshMachine> sshEntryBefore_;
    bool cancelled_ = false;
};

// Clears hostValidated and shows the browser modally. True when it closed with a machine handed
// over; false after Cancel or a close without one.
bool showMachineBrowser(TaskEditor* editor, QWidget* parent);
// The browser while one is open; nullptr otherwise.
frmNetworkMachines* openMachineBrowser();

} // namespace skedo
