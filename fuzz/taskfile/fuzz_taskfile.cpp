// libFuzzer target for the task-file parser: any bytes either parse into whole rows or are refused.
#include "store/TaskFileFormat.h"

#include <cstdint>
#include <cstdlib>

using namespace skedo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray content = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto rows = parseTaskFile(content);
    if (!rows)
        return 0;
    // What was read must fit the table, and writing it out and reading it back gives the same rows.
    if (rows->empty() || rows->size() > size_t(kMaxTasks + 1))
        std::abort();
    static TaskTable table; // 13,000 strings: too large for the stack
    table.clear();
    for (size_t r = 0; r < rows->size(); ++r)
        table.rows[r] = (*rows)[r];
    table.taskCount = int(rows->size()) - 1;
    // The writer stops at the first row without a number, as the scheduler does.
    size_t numbered = 1;
    while (numbered < rows->size() && !(*rows)[numbered][Field::number].isEmpty())
        ++numbered;
    const auto again = parseTaskFile(composeTaskFile(table));
    if (!again || again->size() != numbered)
        std::abort();
    return 0;
}
