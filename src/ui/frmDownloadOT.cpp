// The agent prompt: its design content, the unreachable forms and the link to the install section.
#include "ui/frmDownloadOT.h"

#include "remote/RemoteCheck.h"
#include "ui/DocumentViewer.h"
#include "ui/MainWindow.h"

#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace skedo {
namespace {

// The design width of the texts, 7215 twips.
constexpr int kTextWidthTwips = 7215;

int twipsToPixels(const QWidget* widget, int twips)
{
    return twips * widget->logicalDpiY() / 1440;
}

QLabel* textLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

QUrl frmDownloadOT::downloadPageAddress()
{
    QUrl address = QUrl::fromLocalFile(frmMain::helpFilePath());
    address.setFragment(QStringLiteral("ostrel"));
    return address;
}

std::function<bool(const QUrl&)>& frmDownloadOT::addressOpener()
{
    static std::function<bool(const QUrl&)> opener = [](const QUrl& address) {
        if (QDesktopServices::openUrl(address))
            return true;
        // No desktop opener: the page in Skedo's own viewer, like the help command.
        openDocument(address.toLocalFile());
        return true;
    };
    return opener;
}

frmDownloadOT::frmDownloadOT(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDownloadOT"));
    setWindowTitle(tr("Download Ostrel?"));
    setModal(true);

    // One picture stands for the design's two, which chose by the system's version.
    imgOstrel = new QLabel(this);
    imgOstrel->setObjectName(QStringLiteral("imgOstrel"));
    imgOstrel->setPixmap(style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(32, 32));
    imgOstrel->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    lblMsg = textLabel(
        this, "lblMsg",
        tr("In order to execute tasks on a remote machine, you will need to install Ostrel on each machine you "
           "wish to execute remote tasks on. For example, if you have a program called \"My Program\" and it is "
           "located in the my_remote_machine:/opt/ directory, you would need to install Ostrel on the computer "
           "named my_remote_machine."));
    lblMsg2 = textLabel(
        this, "lblMsg2",
        tr("Once Ostrel is installed, it will \"listen\" for instructions from Skedo to execute tasks locally on "
           "the machine Ostrel is installed on by using the CPU of that machine and not the machine Skedo is "
           "installed on. By installing Ostrel on several machines, you are able to distribute the processing of "
           "multiple tasks across multiple machines and are only required to have one install of Skedo that "
           "sends instructions to the remote machines that have Ostrel installed on."));
    lblMsg3 = textLabel(this, "lblMsg3", tr("You can download the Ostrel add-on from "));
    lblMsg3->setWordWrap(false);

    const QUrl address = downloadPageAddress();
    const QString shown = address.toLocalFile() + QLatin1Char('#') + address.fragment();
    lblDownLink = new QLabel(this);
    lblDownLink->setObjectName(QStringLiteral("lblDownLink"));
    lblDownLink->setTextFormat(Qt::RichText);
    lblDownLink->setText(QStringLiteral("<a href=\"%1\" style=\"color:#0000ff;\">%2</a>")
                             .arg(address.toString(QUrl::FullyEncoded).toHtmlEscaped(), shown.toHtmlEscaped()));
    lblDownLink->setToolTip(tr("Click here to download Ostrel now."));
    lblDownLink->setAccessibleName(tr("Ostrel download page"));
    lblDownLink->setCursor(Qt::PointingHandCursor);
    lblDownLink->setWordWrap(true);
    lblMsg4 = textLabel(this, "lblMsg4", tr("Would you like to download Ostrel now?"));

    cmdYes = new QPushButton(tr("Yes"), this);
    cmdYes->setObjectName(QStringLiteral("cmdYes"));
    cmdNo = new QPushButton(tr("No"), this);
    cmdNo->setObjectName(QStringLiteral("cmdNo"));
    cmdNo->setDefault(true);

    const int textWidth = twipsToPixels(this, kTextWidthTwips);
    for (QLabel* label : {lblMsg, lblMsg2, lblMsg4})
        label->setFixedWidth(textWidth);

    auto* linkLine = new QHBoxLayout;
    linkLine->setSpacing(0);
    linkLine->addWidget(lblMsg3, 0, Qt::AlignTop);
    linkLine->addWidget(lblDownLink, 1, Qt::AlignTop);
    auto* buttonLine = new QHBoxLayout;
    buttonLine->addStretch();
    buttonLine->addWidget(cmdYes);
    buttonLine->addWidget(cmdNo);
    buttonLine->addStretch();
    auto* texts = new QVBoxLayout;
    texts->addWidget(lblMsg);
    texts->addWidget(lblMsg2);
    texts->addLayout(linkLine);
    texts->addWidget(lblMsg4);
    texts->addSpacing(6);
    texts->addLayout(buttonLine);
    texts->addStretch();
    auto* box = new QHBoxLayout(this);
    box->addWidget(imgOstrel, 0, Qt::AlignTop);
    box->addLayout(texts);
    box->setSizeConstraint(QLayout::SetMinimumSize);

    connect(cmdYes, &QPushButton::clicked, this, &frmDownloadOT::openDownloadPage);
    connect(lblDownLink, &QLabel::linkActivated, this, &frmDownloadOT::openDownloadPage);
    connect(cmdNo, &QPushButton::clicked, this, &QDialog::close);
    adjustSize();
}

void frmDownloadOT::fillUnreachablePrompt(const QString& host, int compactHeight)
{
    setWindowTitle(tr("Unable To Connect To ") + host);
    compact_ = otMarkerExists();
    lblMsg->setText(unreachablePromptText(host, compact_));
    lblMsg2->setVisible(!compact_);
    adjustSize();
    if (compact_)
        resize(width(), qMax(minimumSizeHint().height(), twipsToPixels(this, compactHeight)));
}

void frmDownloadOT::openDownloadPage()
{
    setCursor(Qt::WaitCursor);
    repaint();
    if (addressOpener())
        addressOpener()(downloadPageAddress());
    unsetCursor();
}

void showAddOnPrompt(QWidget* parent)
{
    frmDownloadOT prompt(parent);
    prompt.exec();
}

} // namespace skedo
