// The terminal's commands, each given its words and switches already checked.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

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
    QVariantMap fields;       // the task settings given (add, edit), under bus/TaskFields' names
    bool dryRun = false;
};

int listTasks(const Request& request);
int showTask(const Request& request);
int exportTasks(const Request& request);
int nextStarts(const Request& request);
int runHistory(const Request& request);
int addTask(const Request& request);
int editTask(const Request& request);
int removeTask(const Request& request);
int enableTask(const Request& request);
int disableTask(const Request& request);
int runTask(const Request& request);
int stopTask(const Request& request);
int runOutput(const Request& request);
int importCrontab(const Request& request);

// Text for standard output and standard error, in the terminal's encoding.
void writeOut(const QString& text);
void refuse(const QString& reason); // "skedo: <reason>" on standard error

// The task number a word names, or nothing (with the refusal written) when no such task exists.
std::optional<int> taskNumber(const QString& word, int taskCount);

} // namespace skedo::cli
