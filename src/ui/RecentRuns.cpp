// The recent-runs list of the details view and the output viewer.
#include "ui/RecentRuns.h"

#include "core/DateText.h"
#include "engine/OutputCapture.h"
#include "engine/RunHistory.h"
#include "store/TaskTable.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QThreadPool>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace skedo {
namespace {

// The texts of the free functions, found by lupdate under the "RecentRuns" context.
struct RecentRunsText {
    Q_DECLARE_TR_FUNCTIONS(RecentRuns)
};

QString signalName(int sig)
{
    if (const char* abbrev = ::sigabbrev_np(sig))
        return QStringLiteral("SIG") + QString::fromLatin1(abbrev);
    return QString::number(sig);
}

QString startText(const RunRecord& record)
{
    return record.start.isValid() ? datetext::defaultText(record.start.toLocalTime()) : QString();
}

} // namespace

QString runDurationText(qint64 ms)
{
    if (ms < 60'000)
        return RecentRunsText::tr("%1 s").arg(QString::number(static_cast<double>(ms) / 1000.0, 'f', 1));
    const qint64 seconds = ms / 1000;
    if (seconds < 3600)
        return RecentRunsText::tr("%1 min %2 s").arg(seconds / 60).arg(seconds % 60);
    return RecentRunsText::tr("%1 h %2 min").arg(seconds / 3600).arg(seconds / 60 % 60);
}

QString runOutcomeText(const RunRecord& r)
{
    switch (r.outcome) {
    case RunOutcome::Exited:
        return r.exitCode == 0 ? RecentRunsText::tr("Completed")
                               : RecentRunsText::tr("Failed: exit code %1").arg(r.exitCode);
    case RunOutcome::Signalled:
        return RecentRunsText::tr("Failed: ended by signal %1").arg(signalName(r.signal));
    case RunOutcome::StoppedByLimit:
        return RecentRunsText::tr("Stopped by its limit");
    case RunOutcome::StoppedByUser:
        return RecentRunsText::tr("Stopped by the user");
    case RunOutcome::FailedToStart:
        return RecentRunsText::tr("Failed: did not start");
    case RunOutcome::RemoteCompleted:
        return RecentRunsText::tr("Completed on %1").arg(r.machine);
    case RunOutcome::RemoteFailed:
        return RecentRunsText::tr("Failed: did not execute on %1").arg(r.machine);
    case RunOutcome::StoppedForRestart:
        return RecentRunsText::tr("Stopped to start again");
    case RunOutcome::Unknown:
        break;
    }
    return RecentRunsText::tr("Ended, how is not known");
}

RecentRunsBox::RecentRunsBox(int row, QWidget* parent) : QGroupBox(tr("Recent runs"), parent)
{
    setObjectName(QStringLiteral("grpRecentRuns"));
    const TaskTable& t = taskTable();
    runs_ = recentRuns(row, t.at(row, Field::task), kShown);

    auto* layout = new QVBoxLayout(this);
    lstRecentRuns_ = new QTreeWidget;
    lstRecentRuns_->setObjectName(QStringLiteral("lstRecentRuns"));
    lstRecentRuns_->setAccessibleName(tr("Recent runs"));
    lstRecentRuns_->setRootIsDecorated(false);
    lstRecentRuns_->setUniformRowHeights(true);
    lstRecentRuns_->setHeaderLabels({tr("Start"), tr("Duration"), tr("Outcome")});
    const QIcon failedIcon = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    for (const RunRecord& run : std::as_const(runs_)) {
        auto* item = new QTreeWidgetItem(lstRecentRuns_,
                                         {startText(run), runDurationText(run.durationMs()), runOutcomeText(run)});
        if (run.failed()) {
            item->setIcon(2, failedIcon);
            QFont bold = item->font(2);
            bold.setBold(true);
            item->setFont(2, bold);
            item->setData(0, Qt::UserRole, true);
        }
        if (run.output.isEmpty())
            item->setToolTip(0, tr("No output captured"));
    }
    // Every column in full; four runs in view, the rest scroll.
    lstRecentRuns_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    int columns = 0;
    const QAbstractItemView* view = lstRecentRuns_; // its column size hint is public
    for (int c = 0; c < lstRecentRuns_->columnCount(); ++c) {
        const int width = qMax(view->sizeHintForColumn(c), lstRecentRuns_->header()->sectionSizeHint(c));
        lstRecentRuns_->setColumnWidth(c, width);
        columns += width;
    }
    lstRecentRuns_->setMinimumWidth(columns + lstRecentRuns_->verticalScrollBar()->sizeHint().width() +
                                    2 * lstRecentRuns_->frameWidth() + 8);
    lstRecentRuns_->setMinimumHeight(lstRecentRuns_->header()->sizeHint().height() +
                                     qMax(lstRecentRuns_->sizeHintForRow(0), 16) * 4 + 4);
    lstRecentRuns_->setMaximumHeight(lstRecentRuns_->minimumHeight());
    layout->addWidget(lstRecentRuns_);

    lblNoRuns_ = new QLabel(tr("No runs recorded yet."));
    lblNoRuns_->setObjectName(QStringLiteral("lblNoRuns"));
    layout->addWidget(lblNoRuns_);
    lstRecentRuns_->setVisible(!runs_.isEmpty());
    lblNoRuns_->setVisible(runs_.isEmpty());

    cmdViewOutput_ = new QPushButton(tr("&View Output"));
    cmdViewOutput_->setObjectName(QStringLiteral("cmdViewOutput"));
    cmdViewOutput_->setEnabled(false);
    cmdViewOutput_->setVisible(!runs_.isEmpty());
    layout->addWidget(cmdViewOutput_, 0, Qt::AlignRight);

    connect(lstRecentRuns_, &QTreeWidget::itemSelectionChanged, this, &RecentRunsBox::selectionChanged);
    connect(lstRecentRuns_, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { openOutput(lstRecentRuns_->indexOfTopLevelItem(item)); });
    connect(cmdViewOutput_, &QPushButton::clicked, this,
            [this] { openOutput(lstRecentRuns_->indexOfTopLevelItem(lstRecentRuns_->currentItem())); });
}

void RecentRunsBox::selectionChanged()
{
    const int position = lstRecentRuns_->indexOfTopLevelItem(lstRecentRuns_->currentItem());
    cmdViewOutput_->setEnabled(position >= 0 && !runs_.at(position).output.isEmpty());
}

void RecentRunsBox::openOutput(int position)
{
    if (position < 0 || position >= runs_.size() || runs_.at(position).output.isEmpty())
        return;
    auto* viewer = new frmRunOutput(runs_.at(position), window());
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->show();
}

frmRunOutput::frmRunOutput(const RunRecord& record, QWidget* parent) : QDialog(parent), record_(record)
{
    setObjectName(QStringLiteral("frmRunOutput"));
    setWindowTitle(tr("Output of task %1, %2").arg(record.task).arg(startText(record)));
    lblOutputNote_ = new QLabel;
    lblOutputNote_->setObjectName(QStringLiteral("lblOutputNote"));
    lblOutputNote_->setWordWrap(true);
    lblOutputNote_->setText(tr("Reading the output..."));
    txtRunOutput_ = new QPlainTextEdit;
    txtRunOutput_->setObjectName(QStringLiteral("txtRunOutput"));
    txtRunOutput_->setAccessibleName(tr("Output"));
    txtRunOutput_->setReadOnly(true);
    txtRunOutput_->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtRunOutput_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblOutputNote_);
    layout->addWidget(txtRunOutput_);
    layout->addWidget(buttons);
    resize(720, 480);

    // A file on a slow disk must not hold up the window.
    const QString path = outputPathOf(record);
    QPointer<frmRunOutput> self(this);
    QThreadPool::globalInstance()->start([self, path] {
        const bool found = QFile::exists(path);
        const QByteArray content = found ? readOutputTail(path, kRunOutputLimit) : QByteArray();
        QMetaObject::invokeMethod(
            qApp,
            [self, content, found] {
                if (self)
                    self->showContent(content, found);
            },
            Qt::QueuedConnection);
    });
}

void frmRunOutput::showContent(const QByteArray& content, bool found)
{
    loaded_ = true;
    if (!found)
        lblOutputNote_->setText(tr("The output of this run is no longer kept."));
    else if (record_.outputCut > 0)
        lblOutputNote_->setText(
            tr("The run printed more than is kept: the first %1 bytes were dropped.").arg(record_.outputCut));
    else if (content.isEmpty())
        lblOutputNote_->setText(tr("The run printed nothing."));
    else
        lblOutputNote_->hide();
    txtRunOutput_->setPlainText(QString::fromUtf8(content));
}

} // namespace skedo
