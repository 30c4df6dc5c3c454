// A watch on the zone file itself (its link and the file it names), armed again after each change.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QVector>

class QSocketNotifier;

namespace skedo {

// Watches one path such as /etc/localtime, never its whole folder, so that other files there
// (password locks, editors' backups) do not wake the program. The path is watched as a link, which
// sees it replaced (a rename over it, a removal), and through the link as the file it names, which
// sees a rewrite in place. A replaced file takes its watch with it, so each notice arms the watch
// again on what the path is now; while the path is missing, the folder is watched for its return
// only, and only until it is back.
class ZoneFileWatch : public QObject {
    Q_OBJECT
public:
    explicit ZoneFileWatch(const QByteArray& path, QObject* parent = nullptr);
    ~ZoneFileWatch() override;

    // Notices read so far, but for the ends of watches dropped when armed again: a change to
    // another file beside the path adds none while the path is there.
    int notices() const { return noticeCount; }

Q_SIGNALS:
    // The path or the file it names may have changed; the watch is already armed on what is there
    // now, so a change after this signal brings another one.
    void touched();

private:
    void arm();
    bool armOnce();
    void readNotices();

    QByteArray path;
    QByteArray folder;
    QByteArray name;
    int fd = -1;
    QSocketNotifier* notifier = nullptr;
    QVector<int> fileWatches;
    int folderWatch = -1;
    int noticeCount = 0;
};

} // namespace skedo
