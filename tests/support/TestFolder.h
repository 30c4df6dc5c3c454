// A fresh data folder per test, with the process-wide state reset around it.
#pragma once

#include <QString>
#include <QTemporaryDir>

namespace skedo::test {

// Points SKEDO_DIR at a new temporary folder and empties the task table, the hooks, the pane,
// the process flags and the editor state. Restores the system clock on destruction.
class TestFolder {
public:
    TestFolder();
    ~TestFolder();

    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }

    void write(const QString& name, const QByteArray& content) const;
    QByteArray read(const QString& name) const;
    bool exists(const QString& name) const;

private:
    QTemporaryDir dir_;
};

// Settings go to a private configuration folder for the whole test program; call once in
// initTestCase (before the first QSettings is made).
void isolateSettings();

// A task line of 26 fields: the given fields, the rest empty.
QByteArray taskLine(const QStringList& fields);

// The header line of a task file as writeDefaultTaskFile writes it.
QByteArray defaultSettingsLine();

} // namespace skedo::test
