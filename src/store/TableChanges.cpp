// The listeners of task-table changes.
#include "store/TableChanges.h"

#include <utility>
#include <vector>

namespace skedo {
namespace {

struct Listener {
    int id = 0;
    std::function<void()> call;
};

std::vector<Listener>& listeners()
{
    static std::vector<Listener> all;
    return all;
}

} // namespace

int watchTableChanges(std::function<void()> listener)
{
    static int lastId = 0;
    listeners().push_back({++lastId, std::move(listener)});
    return lastId;
}

void unwatchTableChanges(int id)
{
    std::erase_if(listeners(), [id](const Listener& l) { return l.id == id; });
}

void notifyTableChanged()
{
    // A copy: a listener may register or remove one while the notice runs.
    const std::vector<Listener> current = listeners();
    for (const Listener& l : current)
        if (l.call)
            l.call();
}

} // namespace skedo
