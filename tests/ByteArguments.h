#pragma once
// Runs a program with arguments that are bytes rather than text: QProcess
// passes its arguments as UTF-8, so a name that is no UTF-8 cannot reach a
// tool through it. A shell turns each octal-escaped argument back into its
// bytes and runs the program with them.
#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QStringList>

inline void StartWithByteArguments(QProcess& Process, const QString& Program, const QList<QByteArray>& Arguments)
{
    QStringList Shell{QStringLiteral("-c"),
                      QStringLiteral("p=$0; n=$#; for a do set -- \"$@\" \"$(printf \"$a\")\"; done; "
                                     "shift $n; exec \"$p\" \"$@\""),
                      Program};
    for (const QByteArray& Argument : Arguments) {
        QString Escaped;
        for (const char C : Argument)
            Escaped += QStringLiteral("\\%1").arg(static_cast<unsigned char>(C), 3, 8, QLatin1Char('0'));
        Shell.append(Escaped);
    }
    Process.start(QStringLiteral("/bin/sh"), Shell);
}
