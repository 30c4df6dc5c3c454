// libFuzzer target for the task-file parser: whatever it reads, a save writes back field for field.
#include "store/TaskFileFormat.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace skedo;

namespace {

[[noreturn]] void fail(const char* what, size_t row = 0, int field = -1)
{
    std::fprintf(stderr, "task file: %s (row %zu, field %d)\n", what, row, field);
    std::abort();
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ');
}

// What every row the parser gives must be: fields as a later load reads them back.
void checkRows(const TaskFileRows& rows, size_t inputSize)
{
    if (rows.empty() || rows.size() > size_t(kMaxTasks + 1) || rows.size() > inputSize)
        fail("row count");
    for (size_t r = 0; r < rows.size(); ++r) {
        const TaskRow& row = rows[r];
        if (r > 0 && row[Field::number] != QString::number(r))
            fail("number is not the position", r, Field::number);
        if (isInProgress(row[Field::status]))
            fail("run-time status kept", r, Field::status);
        if (row[Field::task].isEmpty())
            fail("empty task field", r, Field::task);
        for (int f = 0; f < kFieldCount; ++f) {
            const QString& value = row[size_t(f)];
            if (value.size() > kMaxFieldLength)
                fail("field too long", r, f);
            if (!value.isEmpty() && (isBlank(value.front()) || isBlank(value.back())))
                fail("field not trimmed", r, f);
            if (value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r')))
                fail("line break in a field", r, f);
            // Only the last field takes the rest of the line, separators and all.
            if (f < kFieldCount - 1 && value.contains(kFieldSeparator))
                fail("separator inside a field", r, f);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray content = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto rows = parseTaskFile(content);
    if (!rows)
        return 0;
    checkRows(*rows, size);

    static TaskTable table; // 13,000 strings: too large for the stack
    table.clear();
    for (size_t r = 0; r < rows->size(); ++r)
        table.rows[r] = (*rows)[r];
    table.taskCount = int(rows->size()) - 1;

    // A save and the next load give every row back with every field as it was.
    const QByteArray saved = composeTaskFile(table);
    bool windows1252 = true;
    const auto again = parseTaskFile(saved, &windows1252);
    if (!again)
        fail("saved file refused");
    if (windows1252)
        fail("saved file is not UTF-8");
    if (again->size() != rows->size())
        fail("row count changed", again->size());
    for (size_t r = 0; r < rows->size(); ++r)
        for (int f = 0; f < kFieldCount; ++f)
            if ((*again)[r][size_t(f)] != (*rows)[r][size_t(f)])
                fail("field changed", r, f);

    // A file the program wrote is written again byte for byte.
    for (size_t r = 0; r < again->size(); ++r)
        table.rows[r] = (*again)[r];
    if (composeTaskFile(table) != saved)
        fail("second save differs");
    return 0;
}
