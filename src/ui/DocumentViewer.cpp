// The built-in viewer and the opener that falls back to it.
#include "ui/DocumentViewer.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace skedo {

DocumentViewer::DocumentViewer(const QString& path, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("documentViewer"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("%1 - Skedo").arg(QFileInfo(path).fileName()));
    text_ = new QTextBrowser(this);
    text_->setObjectName(QStringLiteral("documentText"));
    text_->setAccessibleName(tr("Document text"));
    text_->setOpenExternalLinks(false);
    text_->setOpenLinks(true);
    const bool html = path.endsWith(QLatin1String(".html"), Qt::CaseInsensitive) ||
                      path.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive);
    if (html) {
        text_->setSource(QUrl::fromLocalFile(path));
    } else {
        // The log keeps growing; the viewer shows it as it was when opened, with the newest line in view.
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            text_->setPlainText(QString::fromUtf8(file.readAll()));
        text_->moveCursor(QTextCursor::End);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("closeBTN"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addWidget(buttons);
    const QSize available = screen() ? screen()->availableSize() : QSize(1280, 720);
    resize(qMin(760, available.width() * 9 / 10), qMin(640, available.height() * 9 / 10));
}

namespace {

void showInViewer(const QString& path)
{
    auto* viewer = new DocumentViewer(path, QApplication::activeWindow());
    viewer->show();
    viewer->raise();
}

} // namespace

void openDocument(const QString& path)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        showInViewer(path);
        return;
    }
    // xdg-open ends with a non-zero code when it finds nothing to open the file with; an opener
    // that keeps running has shown it.
    auto* process = new QProcess(qApp);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    QObject::connect(process, &QProcess::errorOccurred, process, [process, path](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            showInViewer(path);
            process->deleteLater();
        }
    });
    QObject::connect(process, &QProcess::finished, process, [process, path](int code, QProcess::ExitStatus status) {
        if (status != QProcess::NormalExit || code != 0)
            showInViewer(path);
        process->deleteLater();
    });
    process->start(opener, {path});
}

} // namespace skedo
