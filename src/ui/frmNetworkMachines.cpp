// The machine browser: the search, the choice of a machine, its check and the hand-over to the editor.
#include "ui/frmNetworkMachines.h"

#include "core/AppState.h"
#include "core/Prompt.h"
#include "core/WindowHooks.h"
#include "remote/RemoteCheck.h"
#include "remote/RemoteProtocol.h"
#include "remote/SlurmClusters.h"
#include "remote/SshMachines.h"
#include "ui/EditorState.h"
#include "ui/MachineSearch.h"
#include "ui/RemoteCheckWatch.h"
#include "ui/TaskEditor.h"
#include "ui/wizard/NewTaskWizard.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace skedo {
namespace {

QPointer<frmNetworkMachines>& openBrowser()
{
    static QPointer<frmNetworkMachines> browser;
    return browser;
}

} // namespace

MachineChoice& machineChoice()
{
    static MachineChoice choice;
    return choice;
}

int& frmNetworkMachines::searchTimeLimitMs()
{
    static int limit = 10000;
    return limit;
}

frmNetworkMachines::frmNetworkMachines(TaskEditor* editor, QWidget* parent) : QDialog(parent), editor_(editor)
{
    setObjectName(QStringLiteral("frmNetworkMachines"));
    setWindowTitle(tr("Network"));
    setModal(true);

    fraHosts = new QGroupBox(tr("Available Hosts"), this);
    fraHosts->setObjectName(QStringLiteral("fraHosts"));
    lblHostName = new QLabel(tr("Computer &name or address:"), fraHosts);
    lblHostName->setObjectName(QStringLiteral("lblHostName"));
    txtHostName = new QLineEdit(fraHosts);
    txtHostName->setObjectName(QStringLiteral("txtHostName"));
    txtHostName->setToolTip(tr("Type the name or address of a machine that the search does not list."));
    lblHostName->setBuddy(txtHostName);
    chkSsh = new QCheckBox(tr("Connect with &SSH (no agent needed)"), fraHosts);
    chkSsh->setObjectName(QStringLiteral("chkSsh"));
    chkSsh->setToolTip(tr("Run tasks on this machine with the system's ssh client and your SSH keys."));
    lblSshUser = new QLabel(tr("&User:"), fraHosts);
    lblSshUser->setObjectName(QStringLiteral("lblSshUser"));
    txtSshUser = new QLineEdit(fraHosts);
    txtSshUser->setObjectName(QStringLiteral("txtSshUser"));
    txtSshUser->setPlaceholderText(tr("as ssh chooses"));
    lblSshUser->setBuddy(txtSshUser);
    lblSshPort = new QLabel(tr("P&ort:"), fraHosts);
    lblSshPort->setObjectName(QStringLiteral("lblSshPort"));
    txtSshPort = new QLineEdit(fraHosts);
    txtSshPort->setObjectName(QStringLiteral("txtSshPort"));
    txtSshPort->setPlaceholderText(tr("as ssh chooses"));
    txtSshPort->setValidator(new QIntValidator(1, 65535, txtSshPort));
    lblSshPort->setBuddy(txtSshPort);
    auto* sshBox = new QGridLayout;
    sshBox->addWidget(chkSsh, 0, 0, 1, 4);
    sshBox->addWidget(lblSshUser, 1, 0);
    sshBox->addWidget(txtSshUser, 1, 1);
    sshBox->addWidget(lblSshPort, 1, 2);
    sshBox->addWidget(txtSshPort, 1, 3);
    sshBox->setColumnStretch(1, 2);
    sshBox->setColumnStretch(3, 1);
    lstHosts = new QListWidget(fraHosts);
    lstHosts->setObjectName(QStringLiteral("lstHosts"));
    lstHosts->setAccessibleName(tr("Available Hosts"));
    auto* hostsBox = new QVBoxLayout(fraHosts);
    hostsBox->addWidget(lblHostName);
    hostsBox->addWidget(txtHostName);
    hostsBox->addLayout(sshBox);
    hostsBox->addWidget(lstHosts, 1);

    cmdOK = new QPushButton(tr("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(tr("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* box = new QVBoxLayout(this);
    box->addWidget(fraHosts, 1);
    box->addLayout(buttons);
    resize(360, 400);

    tmrLoad = new QTimer(this);
    tmrLoad->setObjectName(QStringLiteral("tmrLoad"));
    tmrLoad->setInterval(100);
    connect(tmrLoad, &QTimer::timeout, this, &frmNetworkMachines::onLoadTick);
    connect(cmdOK, &QPushButton::clicked, this, &frmNetworkMachines::onOk);
    connect(cmdCancel, &QPushButton::clicked, this, &frmNetworkMachines::onCancel);
    connect(lstHosts, &QListWidget::itemDoubleClicked, this, &frmNetworkMachines::onDoubleClick);
    connect(txtHostName, &QLineEdit::textChanged, this, &frmNetworkMachines::showSshChoiceOf);
    connect(chkSsh, &QCheckBox::toggled, this, &frmNetworkMachines::enableSshBoxes);
    enableSshBoxes();
    connect(lstHosts, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (item && (item->flags() & Qt::ItemIsSelectable))
            txtHostName->setText(item->text());
    });

    // Loading starts the timer, so the window is on screen before the search begins.
    tmrLoad->start();
}

frmNetworkMachines::~frmNetworkMachines()
{
    if (search_)
        setBusy(false);
    delete search_;
}

void frmNetworkMachines::onLoadTick()
{
    tmrLoad->stop();
    machineChoice().chosenHost.clear();
    getMachineNames();
}

void frmNetworkMachines::setBusy(bool busy)
{
    emit hooks().setBusyCursor(busy);
    if (busy)
        setCursor(Qt::BusyCursor); // the window still answers: Cancel ends the search
    else
        unsetCursor();
}

bool frmNetworkMachines::searching() const
{
    return search_ != nullptr;
}

void frmNetworkMachines::getMachineNames()
{
    if (search_)
        return;
    auto* searchingEntry = new QListWidgetItem(tr("Searching network..."), lstHosts);
    searchingEntry->setFlags(Qt::ItemIsEnabled); // a notice, not a machine: it cannot be chosen
    setBusy(true);
    search_ = new MachineSearch(searchTimeLimitMs());
    connect(search_, &MachineSearch::finished, this, &frmNetworkMachines::onSearchFinished);
    search_->start();
}

void frmNetworkMachines::onSearchFinished(const QString& machineList)
{
    search_->deleteLater();
    search_ = nullptr;
    lstHosts->clear();
    setBusy(false);
    QStringList names = machineList.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // The machines of the ssh configuration and those already marked for SSH are offered too.
    sshConfigHosts_ = sshConfigHosts(browsedSshConfigFile());
    QStringList sshNames = sshConfigHosts_;
    for (const SshMachine& m : sshMachines())
        sshNames.append(m.name);
    for (const QString& name : sshNames)
        if (!names.contains(name, Qt::CaseInsensitive))
            names.append(name);
    showSshChoiceOf(txtHostName->text());
    if (processFlags().formReady && names.isEmpty()) {
        tell(PromptIcon::Information, kProgramTitle,
             tr("In order to execute tasks on a remote machine Skedo must have access to that machine and there "
                "are currently no other computers on your network that are accessible from this machine. Please "
                "verify that you are connected to your network and that you have the appropriate system "
                "privileges to view the other computers on your network and that those computers are connected "
                "to the network."));
        // The search does not see every machine: the window stays open for a typed name or address.
        txtHostName->setFocus();
        return;
    }
    lstHosts->addItems(names);
}

void frmNetworkMachines::onOk()
{
    QString host = txtHostName->text().trimmed();
    if (host.isEmpty() && lstHosts->currentItem() && (lstHosts->currentItem()->flags() & Qt::ItemIsSelectable))
        host = lstHosts->currentItem()->text().trimmed();
    if (!host.isEmpty() && !sshPortAccepted())
        return;
    machineChoice().chosenHost = host;
    if (host.isEmpty()) {
        tell(PromptIcon::Information, kProgramTitle,
             tr("No host selected. Please select a valid host or press the \"Cancel\" button if you do not wish "
                "to schedule this task remotely."));
        return;
    }
    close();
}

void frmNetworkMachines::onDoubleClick(QListWidgetItem* item)
{
    if (!item || !(item->flags() & Qt::ItemIsSelectable))
        return;
    if (!sshPortAccepted())
        return;
    machineChoice().chosenHost = item->text().trimmed();
    close();
}

void frmNetworkMachines::onCancel()
{
    MachineChoice& choice = machineChoice();
    cancelled_ = true;
    choice.chosenHost.clear();
    // A check of this window's machine that still runs has nobody left to answer to.
    abandonCheck();
    restoreSshChoice();
    restorePointer();
    if (wizardLocationPageVisible()) {
        // The wizard's page unticks its remote box when the browser returns (showMachineBrowser).
        editorState().settingsChanged = false;
    } else if (editor_) {
        editor_->cancelRemoteBrowse();
    } else {
        editorState().settingsChanged = false;
    }
    close();
}

void frmNetworkMachines::keyPressEvent(QKeyEvent* event)
{
    // Escape is the Cancel button, not the close box: it never starts a check.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        onCancel();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmNetworkMachines::done(int result)
{
    MachineChoice& choice = machineChoice();
    if (choice.chosenHost.isEmpty()) {
        QDialog::done(result);
        return;
    }
    if (choice.hostValidated) {
        if (editor_)
            editor_->takeRemoteHost(choice.chosenHost);
        QDialog::done(QDialog::Accepted);
        return;
    }
    // A check already runs: the window waits for its answer.
    if (remoteState().validatingRemote)
        return;
    validateRemoteTask();
}

void frmNetworkMachines::validateRemoteTask()
{
    MachineChoice& choice = machineChoice();
    if (choice.hostValidated)
        return;
    // The check goes the way the machine's tasks will: its transport is chosen before it starts.
    takeSshChoice(choice.chosenHost);
    // The cluster of this computer's own slurm.conf joins the cluster list once chosen.
    if (!chkSsh->isChecked() && !isSlurmCluster(choice.chosenHost)) {
        QFile conf(defaultSlurmConfigFile());
        const QString own = conf.open(QIODevice::ReadOnly) ? parseSlurmClusterName(conf.read(1 << 20)) : QString();
        if (!own.isEmpty() && own.compare(choice.chosenHost, Qt::CaseInsensitive) == 0) {
            SlurmCluster cluster;
            cluster.name = own;
            markSlurmCluster(cluster);
        }
    }
    setCursor(Qt::WaitCursor);
    repaint();
    // Opened from the wizard's page 2 the browser checks the page's path; from the editor, the
    // program chosen there or the shown task's.
    const CheckRequest request = wizardLocationPageVisible() ? wizardPathCheck(0, choice.chosenHost)
                                 : editor_                   ? editor_->machineCheck(choice.chosenHost)
                                           : browserCheck(editorState().currentTaskNumber, choice.chosenHost);
    startWindowCheck(request);
}

void frmNetworkMachines::showSshChoiceOf(const QString& host)
{
    const QString name = host.trimmed();
    const std::optional<SshMachine> marked = sshMachine(name);
    chkSsh->setChecked(marked.has_value() || (!name.isEmpty() && sshConfigHosts_.contains(name, Qt::CaseInsensitive)));
    txtSshUser->setText(marked ? marked->user : QString());
    txtSshPort->setText(marked && marked->port > 0 ? QString::number(marked->port) : QString());
    enableSshBoxes();
}

void frmNetworkMachines::enableSshBoxes()
{
    for (QWidget* w : {static_cast<QWidget*>(lblSshUser), static_cast<QWidget*>(txtSshUser),
                       static_cast<QWidget*>(lblSshPort), static_cast<QWidget*>(txtSshPort)})
        w->setEnabled(chkSsh->isChecked());
}

bool frmNetworkMachines::sshPortAccepted()
{
    const QString port = txtSshPort->text().trimmed();
    if (!chkSsh->isChecked() || port.isEmpty() || (port.toInt() >= 1 && port.toInt() <= 65535))
        return true;
    tell(PromptIcon::Information, kProgramTitle, tr("The SSH port must be a number from 1 to 65535."));
    txtSshPort->setFocus();
    return false;
}

void frmNetworkMachines::takeSshChoice(const QString& host)
{
    if (sshChangedHost_.isEmpty() || sshChangedHost_.compare(host, Qt::CaseInsensitive) != 0) {
        restoreSshChoice();
        sshChangedHost_ = host;
        sshEntryBefore_ = sshMachine(host);
    }
    if (chkSsh->isChecked())
        markSshMachine({host, txtSshUser->text().trimmed(), txtSshPort->text().trimmed().toInt()});
    else
        unmarkSshMachine(host);
}

void frmNetworkMachines::restoreSshChoice()
{
    if (sshChangedHost_.isEmpty())
        return;
    if (sshEntryBefore_)
        markSshMachine(*sshEntryBefore_);
    else
        unmarkSshMachine(sshChangedHost_);
    sshChangedHost_.clear();
    sshEntryBefore_.reset();
}

void frmNetworkMachines::takeValidatedHost()
{
    machineChoice().hostValidated = true;
    restorePointer();
    close();
}

void frmNetworkMachines::restorePointer()
{
    if (search_)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
    repaint();
}

bool showMachineBrowser(TaskEditor* editor, QWidget* parent)
{
    machineChoice().hostValidated = false;
    frmNetworkMachines browser(editor, parent);
    openBrowser() = &browser;
    browser.exec();
    openBrowser() = nullptr;
    return !browser.cancelled() && !machineChoice().chosenHost.isEmpty();
}

frmNetworkMachines* openMachineBrowser()
{
    return openBrowser().data();
}

} // namespace skedo
