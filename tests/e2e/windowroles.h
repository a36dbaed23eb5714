#pragma once

// The windows' components by what they do, as the build wrote them into geometry.json
// (tools/render_windows.cpp says each role, where it writes them), for the drivers that run
// inside the program's own process (the Wayland driver, the benchmarks' probe): they reach its
// widgets by name, and cannot ask its windows' classes, which the unchanged binary holds.
// ORVANEL_GEOMETRY_FILE is the file's path, as the build defines it for them.
#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QWidget>

class WindowRoles {
public:
    WindowRoles()
    {
        QFile file(QStringLiteral(ORVANEL_GEOMETRY_FILE));
        if (file.open(QIODevice::ReadOnly))
            m_described = QJsonDocument::fromJson(file.readAll()).object();
        if (m_described.isEmpty())
            qFatal("no windows described in %s", ORVANEL_GEOMETRY_FILE);
    }

    // The button of a window's ("selection", "sheet") command, by its role.
    QString command(const char *window, const char *role) const
    {
        return name(m_described[QLatin1String(window)][u"commands"][QLatin1String(role)], [&] {
            return QStringLiteral("%1's command %2")
                .arg(QLatin1String(window), QLatin1String(role));
        });
    }
    // A label of the sheet's score line, by its role.
    QString scoreLine(const char *role) const
    {
        return name(m_described[u"sheet"][u"scoreLine"][QLatin1String(role)],
                    [&] { return QStringLiteral("the score line's %1").arg(QLatin1String(role)); });
    }
    QString heading() const
    {
        return name(m_described[u"sheet"][u"heading"],
                    [] { return QStringLiteral("the sheet's heading"); });
    }
    // The sheet's check box of choice c of question q.
    QString box(int q, int c) const
    {
        return name(m_described[u"sheet"][u"choiceBoxes"][q - 1][c - 1], [&] {
            return QStringLiteral("the box of question %1, choice %2").arg(q).arg(c);
        });
    }

private:
    // The component's name; where there is none, the program ends, saying what was looked for
    // (`what()`, worked out only then).
    template <typename What> static QString name(const QJsonValue &value, What what)
    {
        if (!value.isString())
            qFatal("%s names no component for %s", ORVANEL_GEOMETRY_FILE, qPrintable(what()));
        return value.toString();
    }

    QJsonObject m_described;
};

// A window of the program by its object name (TForm1, TForm2); null where none is.
inline QWidget *topLevel(QLatin1StringView objectName)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == objectName)
            return w;
    return nullptr;
}
