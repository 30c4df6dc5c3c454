// The systemctl stand-in (systemctl_standin.py) first on PATH for the test program and its
// children, with its state, its behaviour and its record of calls in a folder of its own.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

namespace skedo::test {

class SystemctlStandIn {
public:
    SystemctlStandIn()
    {
        const QString script =
            qEnvironmentVariable("SKEDO_SOURCE_DIR") + QStringLiteral("/tests/support/systemctl_standin.py");
        QFile wrapper(bin_.filePath(QStringLiteral("systemctl")));
        wrapper.open(QIODevice::WriteOnly);
        wrapper.write("#!/bin/sh\nexec /usr/bin/python3 \"" + QFile::encodeName(script) + "\" \"$@\"\n");
        wrapper.close();
        wrapper.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        previousPath_ = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(bin_.path()) + ":" + previousPath_);
        qputenv("SKEDO_STANDIN_DIR", QFile::encodeName(state_.path()));
    }
    ~SystemctlStandIn()
    {
        qputenv("PATH", previousPath_);
        qunsetenv("SKEDO_STANDIN_DIR");
    }
    SystemctlStandIn(const SystemctlStandIn&) = delete;
    SystemctlStandIn& operator=(const SystemctlStandIn&) = delete;

    QString folder() const { return state_.path(); }
    QString binFolder() const { return bin_.path(); }

    // The unit as a user manager reports it; an empty ActiveState removes the unit (not found).
    void setState(const QString& activeState, const QString& freezerState = QStringLiteral("running")) const
    {
        QFile f(state_.filePath(QStringLiteral("state")));
        if (activeState.isEmpty()) {
            f.remove();
            return;
        }
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write("LoadState=loaded\nActiveState=" + activeState.toUtf8() + "\nFreezerState=" + freezerState.toUtf8() +
                "\n");
    }
    // "start=inactive", "hang=show", "fail=all", "start-delay=25" ...
    void setBehaviour(const QStringList& rules) const
    {
        QFile f(state_.filePath(QStringLiteral("behaviour")));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(rules.join(QLatin1Char('\n')).toUtf8() + "\n");
    }
    QString activeState() const { return stateValue(QStringLiteral("ActiveState")); }
    QString stateValue(const QString& key) const
    {
        for (const QString& line : lines(QStringLiteral("state"))) {
            if (line.startsWith(key + QLatin1Char('=')))
                return line.mid(key.size() + 1);
        }
        return {};
    }

    // Every call, its arguments joined by blanks ("--user show skedo.service ...").
    QStringList calls() const
    {
        QStringList all;
        for (const QStringList& call : callArguments())
            all << call.join(QLatin1Char(' '));
        return all;
    }
    QList<QStringList> callArguments() const
    {
        QList<QStringList> all;
        for (const QString& line : lines(QStringLiteral("calls"))) {
            QStringList call;
            for (const QJsonValue& v : QJsonDocument::fromJson(line.toUtf8()).array())
                call << v.toString();
            all << call;
        }
        return all;
    }
    QStringList rejected() const { return lines(QStringLiteral("rejected")); }
    void clearCalls() const { QFile::remove(state_.filePath(QStringLiteral("calls"))); }

    // The complaint of the real systemctl about a command line ("" when it accepts the line and only
    // fails to reach a user manager, which there is none of here).
    static QString realSystemctlComplaint(const QStringList& arguments)
    {
        const QString real = QStandardPaths::findExecutable(QStringLiteral("systemctl"),
                                                            {QStringLiteral("/usr/bin"), QStringLiteral("/bin")});
        if (real.isEmpty())
            return QStringLiteral("no real systemctl");
        QTemporaryDir runtime;
        QProcess systemctl;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        systemctl.setProcessEnvironment(env);
        systemctl.start(real, arguments);
        systemctl.waitForFinished(10000);
        const QString errors = QString::fromUtf8(systemctl.readAllStandardError());
        for (const char* complaint :
             {"Unknown command verb", "unrecognized option", "invalid option", "Too few arguments",
              "Too many arguments", "requires an argument", "Unknown assignment", "Failed to parse"}) {
            if (errors.contains(QString::fromLatin1(complaint)))
                return errors.trimmed();
        }
        return {};
    }

private:
    QStringList lines(const QString& name) const
    {
        QFile f(state_.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QTemporaryDir bin_;
    QTemporaryDir state_;
    QByteArray previousPath_;
};

} // namespace skedo::test
