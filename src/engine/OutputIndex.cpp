// An in-memory index of the output files per task, shared by the launcher and the file thread.
#include "engine/OutputIndex.h"

#include <QFile>
#include <QHash>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <unistd.h>

namespace skedo {
namespace {

struct Index {
    std::mutex mutex;
    QString folder;                       // the output folder the names belong to; another folder starts afresh
    QHash<int, std::set<QString>> byTask; // name order is run order: the start instant follows the prefix
    // The names of runs whose files are still to be made.
    QHash<int, std::set<QString>> reserved;
};

Index& index()
{
    static Index i;
    return i;
}

// The index of the folder, emptied when it was another folder's. Called with the mutex held.
QHash<int, std::set<QString>>& tasksOf(const QString& folder)
{
    Index& i = index();
    if (i.folder != folder) {
        i.folder = folder;
        i.byTask.clear();
        i.reserved.clear();
    }
    return i.byTask;
}

// The task number of "<number>-<start>.log"; -1 for any other name.
int taskOfName(const char* name)
{
    int number = 0;
    const char* p = name;
    if (*p < '0' || *p > '9')
        return -1;
    for (; *p >= '0' && *p <= '9'; ++p) {
        number = number * 10 + (*p - '0');
        if (number > 1'000'000)
            return -1;
    }
    if (*p != '-')
        return -1;
    const size_t length = std::char_traits<char>::length(name);
    if (length < 5 || std::char_traits<char>::compare(name + length - 4, ".log", 4) != 0)
        return -1;
    return number;
}

int openFolder(const QString& folder)
{
    return ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

} // namespace

void indexOutputFolder(const QString& outputFolder)
{
    const int fd = openFolder(outputFolder);
    if (fd < 0)
        return;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return;
    }
    QHash<int, std::set<QString>> found;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_type != DT_REG && entry->d_type != DT_UNKNOWN)
            continue;
        const int task = taskOfName(entry->d_name);
        if (task >= 0)
            found[task].insert(QFile::decodeName(entry->d_name));
    }
    ::closedir(dir);
    std::lock_guard lock(index().mutex);
    QHash<int, std::set<QString>>& tasks = tasksOf(outputFolder);
    for (auto it = found.begin(); it != found.end(); ++it)
        tasks[it.key()].merge(it.value());
}

void noteOutputCreated(const QString& outputFolder, int taskNumber, const QString& name)
{
    std::lock_guard lock(index().mutex);
    tasksOf(outputFolder)[taskNumber].insert(name);
    if (const auto held = index().reserved.find(taskNumber); held != index().reserved.end())
        held->erase(name);
}

bool reserveOutputName(const QString& outputFolder, int taskNumber, const QString& name)
{
    std::lock_guard lock(index().mutex);
    const QHash<int, std::set<QString>>& tasks = tasksOf(outputFolder);
    if (const auto files = tasks.constFind(taskNumber); files != tasks.cend() && files->count(name) > 0)
        return false;
    return index().reserved[taskNumber].insert(name).second;
}

void dropReservedOutputName(const QString& outputFolder, int taskNumber, const QString& name)
{
    std::lock_guard lock(index().mutex);
    tasksOf(outputFolder);
    if (const auto held = index().reserved.find(taskNumber); held != index().reserved.end())
        held->erase(name);
}

int pruneIndexedOutputs(const QString& outputFolder, int taskNumber, int keep)
{
    QStringList doomed;
    {
        std::lock_guard lock(index().mutex);
        std::set<QString>& names = tasksOf(outputFolder)[taskNumber];
        while (names.size() > static_cast<size_t>(qMax(0, keep))) {
            doomed.append(*names.begin());
            names.erase(names.begin());
        }
    }
    if (doomed.isEmpty())
        return 0;
    // Deleted inside the folder itself: a folder that became a link deletes nothing elsewhere.
    const int fd = openFolder(outputFolder);
    if (fd < 0)
        return 0;
    int deleted = 0;
    for (const QString& name : std::as_const(doomed))
        if (::unlinkat(fd, QFile::encodeName(name).constData(), 0) == 0)
            ++deleted;
    ::close(fd);
    return deleted;
}

QStringList indexedOutputs(const QString& outputFolder, int taskNumber)
{
    std::lock_guard lock(index().mutex);
    QStringList names;
    for (const QString& name : tasksOf(outputFolder).value(taskNumber))
        names.append(name);
    return names;
}

QStringList indexedOutputNames(const QString& outputFolder)
{
    std::lock_guard lock(index().mutex);
    QStringList names;
    for (const std::set<QString>& task : std::as_const(tasksOf(outputFolder)))
        for (const QString& name : task)
            names.append(name);
    return names;
}

void resetOutputIndex()
{
    std::lock_guard lock(index().mutex);
    index().folder.clear();
    index().byTask.clear();
    index().reserved.clear();
}

} // namespace skedo
