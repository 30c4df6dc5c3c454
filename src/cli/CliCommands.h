// The terminal's read-only commands, each given its words and switches already checked.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace skedo::cli {

// Exit codes of every terminal command.
inline constexpr int kDone = 0;
inline constexpr int kRefused = 1;
inline constexpr int kUsage = 2;

struct Request {
    QStringList words; // after the command's own name
    bool json = false;
    std::optional<int> count; // --count, already read as a whole number of at least 1
};

int listTasks(const Request& request);
int showTask(const Request& request);
int exportTasks(const Request& request);
int nextStarts(const Request& request);
int runHistory(const Request& request);

// Text for standard output and standard error, in the terminal's encoding.
void writeOut(const QString& text);
void refuse(const QString& reason); // "skedo: <reason>" on standard error

// The task number a word names, or nothing (with the refusal written) when no such task exists.
std::optional<int> taskNumber(const QString& word, int taskCount);

} // namespace skedo::cli
